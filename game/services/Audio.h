// The game scene's named sound effects (registered as StaticHelper::audio), and the link between the
// stored sound and music switches and the audio manager. Hooks: OnFirstFrame (drops every earlier listener
// of the switches, subscribes the manager's handlers, music first, and has PersistentData announce the
// stored states). The named effects come from the scene's sound library (its builder hands it over) by the
// file names in EFFECT_FILES; a slot whose file is missing or broken stays empty and plays nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

namespace engine {
class AudioSource;
class SceneObject;
} // namespace engine

namespace game {

class SoundEffect;
class SoundLibrary;

class Audio : public engine::Component {
public:
    static constexpr std::string_view MUSIC_FILE = "sounds/clips/music_loop.ogg";
    // The music's volume in the scene; the manager takes it as the default music volume.
    static constexpr float MUSIC_VOLUME = 0.55f;

    SoundEffect* uiClick = nullptr;
    SoundEffect* continueProgressBar = nullptr;
    SoundEffect* levelComplete = nullptr;
    SoundEffect* continueBoatJump = nullptr;
    SoundEffect* coinCounter = nullptr;
    SoundEffect* peepEnter = nullptr;
    SoundEffect* peepSplash = nullptr;
    SoundEffect* boatIllegalMove = nullptr;
    SoundEffect* boatCrash = nullptr;
    SoundEffect* boatClean = nullptr;

    // Which effect file fills which slot; an empty file name leaves the slot empty.
    static const std::array<std::pair<SoundEffect * Audio::*, std::string_view>, 10> EFFECT_FILES;

    // The scene's effects; set by the scene's builder before the creation step. Boat skins find their
    // sounds here by name too.
    std::shared_ptr<SoundLibrary> sounds;

    // Plays the effect in slot `effect` of the registry's audio component; nothing without one or with the
    // slot empty. Lets a caller say what it plays in one line.
    static void PlayNamed(SoundEffect* Audio::*effect);
    // Stops every source playing the effect in slot `effect`, as PlayNamed finds it.
    static void StopNamed(SoundEffect* Audio::*effect);
    // The effect named `name` in the registry's audio component's library, or nullptr.
    static SoundEffect* FindEffect(std::string_view name);

    // Puts the listener and the music source on `camera`: the looping music clip at MUSIC_VOLUME, which the
    // audio manager takes as the default music volume and starts once it has set the volume from the switch.
    static engine::AudioSource& AddMusicSource(engine::SceneObject& camera,
                                               const std::filesystem::path& dataFolder);

    void OnCreate() override;
    void OnFirstFrame() override;
};

} // namespace game
