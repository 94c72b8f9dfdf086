#include "game/boat/BoatAudio.h"

#include "engine/audio/AudioSource.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatVisualData.h"
#include "game/core/StaticHelper.h"
#include "game/services/Audio.h"
#include "game/services/AudioManager.h"
#include "game/services/SoundEffect.h"

#include <algorithm>

namespace game {

namespace {

constexpr std::string_view EFFECT_EXTENSION = ".json";

} // namespace

void BoatAudio::OnCreate() {
    if (Boat* registered = StaticHelper::boat) Init(*registered);
}

void BoatAudio::Init(Boat& t) {
    boat = &t;
    subscriptions.clear();
    subscriptions.push_back(t.OnStoppedMoving.Subscribe([this] { Boat_OnStoppedMoving(); }));
    subscriptions.push_back(t.OnStartedMoving.Subscribe([this] { Boat_OnStartedMoving(); }));
    subscriptions.push_back(t.OnCrashed.Subscribe([this] { Boat_OnCrashed(); }));
    subscriptions.push_back(t.OnWin.Subscribe([this] { Boat_OnWin(); }));
    // A reset leaves the boat idle (a level loaded, a respawn) without a stop: a finger held past the finish
    // line is not heard lifting, and the engine must not run on over the next level's start.
    subscriptions.push_back(t.OnReset.Subscribe([this] { StopDriveLoop(); }));
}

void BoatAudio::ApplyVisual(const BoatVisualData& data) {
    visualData = &data;
}

SoundEffect* BoatAudio::FindSkinEffect(std::string_view file) {
    if (file.ends_with(EFFECT_EXTENSION)) file.remove_suffix(EFFECT_EXTENSION.size());
    if (file.empty()) return nullptr;
    return Audio::FindEffect(file);
}

void BoatAudio::PlayOnce(std::string_view file) {
    if (SoundEffect* effect = FindSkinEffect(file)) effect->Play();
}

void BoatAudio::Boat_OnStartedMoving() {
    if (!visualData) return;
    PlayOnce(visualData->startSwiming);
    if (swimLoopSfx) return;
    if (SoundEffect* loop = FindSkinEffect(visualData->swimLoop)) {
        swimLoopSfx = loop->Play();
        swimLoopEffect = swimLoopSfx ? loop : nullptr;
    }
}

void BoatAudio::Boat_OnStoppedMoving() {
    if (visualData && boat && boat->swiming) PlayOnce(visualData->stopSwiming);
    StopDriveLoop();
}

void BoatAudio::Boat_OnCrashed() {
    if (visualData) PlayOnce(visualData->crash);
    StopDriveLoop();
}

void BoatAudio::Boat_OnWin() {
    StopDriveLoop();
}

void BoatAudio::StopDriveLoop() {
    engine::AudioSource* source = swimLoopSfx;
    const SoundEffect* effect = swimLoopEffect;
    swimLoopSfx = nullptr;
    swimLoopEffect = nullptr;
    if (!source || AudioManager::IsShuttingDown()) return;
    // The pool may have dropped the source with its camera, or handed it out again after something else
    // stopped it; only a source still ours is stopped.
    const AudioManager* manager = AudioManager::Instance();
    if (!manager) return;
    const auto entry = std::find_if(
        manager->sourceEffectMap.begin(), manager->sourceEffectMap.end(),
        [source](const AudioManager::SourceEffect& candidate) { return candidate.source == source; });
    if (entry == manager->sourceEffectMap.end() || entry->effect != effect || !entry->alive || !*entry->alive)
        return;
    source->Stop();
}

} // namespace game
