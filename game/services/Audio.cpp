/*
 * Connects the named effect slots and the stored audio switches to the code that plays sound. The
 * static calls reach the current component through StaticHelper::audio and do nothing, or return
 * nullptr, without one. OnCreate fills the slots from `sounds`, which must be set by then, or they
 * keep their null. OnFirstFrame then ties the switches to the manager.
 */
#include "game/services/Audio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/SceneObject.h"
#include "game/core/StaticHelper.h"
#include "game/services/AudioManager.h"
#include "game/services/PersistentData.h"
#include "game/services/SoundEffect.h"
#include "game/services/SoundLibrary.h"

namespace game {

// OnCreate skips a row with an empty name, so peepEnter, peepSplash and boatIllegalMove are not
// looked up there.
const std::array<std::pair<SoundEffect * Audio::*, std::string_view>, 10> Audio::EFFECT_FILES{{
    {&Audio::uiClick, "ui_click"},
    {&Audio::continueProgressBar, "continue_countdown"},
    {&Audio::levelComplete, "level_complete"},
    {&Audio::continueBoatJump, "boat_splash"},
    {&Audio::coinCounter, "coin_counter"},
    {&Audio::peepEnter, ""},
    {&Audio::peepSplash, ""},
    {&Audio::boatIllegalMove, ""},
    {&Audio::boatCrash, "boat_crash"},
    {&Audio::boatClean, "bin_bags"},
}};

void Audio::PlayNamed(SoundEffect* Audio::*effect) {
    Audio* audio = StaticHelper::audio;
    if (audio && audio->*effect) (audio->*effect)->Play();
}

void Audio::StopNamed(SoundEffect* Audio::*effect) {
    Audio* audio = StaticHelper::audio;
    if (audio && audio->*effect) (audio->*effect)->StopAll();
}

SoundEffect* Audio::FindEffect(std::string_view name) {
    Audio* audio = StaticHelper::audio;
    return audio && audio->sounds ? audio->sounds->Find(name) : nullptr;
}

engine::AudioSource& Audio::AddMusicSource(engine::SceneObject& camera,
                                           const std::filesystem::path& dataFolder) {
    camera.AddComponent<engine::AudioListener>();
    auto& music = camera.AddComponent<engine::AudioSource>();
    music.clip = engine::SoundClip::Load(dataFolder / MUSIC_FILE);
    music.loop = true;
    music.volume = MUSIC_VOLUME;
    music.outputGroup = "Music";
    return music;
}

void Audio::OnCreate() {
    if (!sounds) return;
    for (const auto& [slot, file] : EFFECT_FILES)
        if (!file.empty()) this->*slot = sounds->Find(file);
}

void Audio::OnFirstFrame() {
    // The switches are static, so handlers subscribed forever by an earlier scene's component
    // would still be attached; without this, one change would call the manager once more after
    // each return to the scene.
    PersistentData::ClearStateChangedReferences();
    if (AudioManager* manager = AudioManager::Instance()) {
        // The switches' events are static and outlive the manager at quit; a handler then does nothing.
        const std::shared_ptr<const bool> alive = manager->AliveFlag();
        PersistentData::OnMusicStateChanged.SubscribeForever([manager, alive](bool state) {
            if (*alive) manager->OnMusicStateChanged(state);
        });
        PersistentData::OnSoundStateChanged.SubscribeForever([manager, alive](bool state) {
            if (*alive) manager->OnSoundStateChanged(state);
        });
    }
    // Comes after the subscriptions, since the announcement reaches just the handlers already
    // attached; the manager then starts from the stored switches.
    PersistentData::LoadInitialStates();
}

} // namespace game
