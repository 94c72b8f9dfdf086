// The boat's sounds, from the skin it wears: the start and stop one-shots as the boat starts and stops
// moving, the crash one-shot, and the engine loop from a start until the next stop, crash, win or reset. A
// skin changed while the loop runs leaves that loop running until the next stop; the next one-shots already
// come from the new skin. The skin names its sounds by their files in data/sounds/; a skin without a sound,
// or with one the sound library cannot find, is silent at that event. Hooks: OnCreate (Init with the
// registry's boat). Peers: BoatVisual::ApplyVisual hands it each skin; the effects come from the registry's
// audio component (Audio::FindEffect) and play through the AudioManager.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
}

namespace game {

class Boat;
class BoatVisualData;
class SoundEffect;

class BoatAudio : public engine::Component {
public:
    // The skin whose sounds play; the scene's skins outlive the boat. Null: silent.
    const BoatVisualData* visualData = nullptr;
    Boat* boat = nullptr;
    // The source playing the engine loop, null while none runs.
    engine::AudioSource* swimLoopSfx = nullptr;

    // Subscribes to the boat's start, stop, crash, win and reset events.
    void Init(Boat& t);
    void ApplyVisual(const BoatVisualData& data);
    // Stops the engine loop, if one runs, and forgets it.
    void StopDriveLoop();

    // The effect a skin's sound member names ("boat_tug_loop.json" or "boat_tug_loop"), or null for an
    // empty name or one the registry's sound library does not have.
    static SoundEffect* FindSkinEffect(std::string_view file);

    void OnCreate() override;

private:
    void Boat_OnStartedMoving();
    void Boat_OnStoppedMoving();
    void Boat_OnCrashed();
    void Boat_OnWin();
    // Plays the skin's sound of that member once, if it has one.
    static void PlayOnce(std::string_view file);

    // The loop's effect, so a source the manager has since handed to another effect is not stopped.
    const SoundEffect* swimLoopEffect = nullptr;
    std::vector<engine::Subscription> subscriptions;
};

} // namespace game
