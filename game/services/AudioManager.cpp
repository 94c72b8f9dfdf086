/*
 * Hands out audio sources for effects and keeps the music volume in step with its switch and fade.
 * A request passes through FreeSource, which prunes dead sources, picks or creates one and records
 * its effect in sourceEffectMap; the limit, oldest and stop calls read that map. Raw source
 * pointers are paired with alive flags, so Prune has to run before pooled ones are used.
 */
#include "game/services/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/services/SoundEffect.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

void AudioManager::OnCreate() {
    Singleton<AudioManager>::OnCreate();
    Init();
    sceneLoaded = GetEngine().OnSceneLoaded.Subscribe([this](engine::Scene& scene) { OnSceneLoaded(scene); });
}

// Searches depth-first from each root in turn. The stack visits the last child first, so with
// several tagged objects below one root the later branch wins. Nullptr when none is tagged.
engine::SceneObject* AudioManager::MainCamera() const {
    engine::Scene& scene = GetEngine().ActiveScene();
    for (engine::SceneObject* object : scene.Roots()) {
        if (object->tag == StaticHelper::MAIN_CAMERA_TAG) return object;
        std::vector<engine::SceneObject*> stack(object->Children().begin(), object->Children().end());
        while (!stack.empty()) {
            engine::SceneObject* next = stack.back();
            stack.pop_back();
            if (next->tag == StaticHelper::MAIN_CAMERA_TAG) return next;
            stack.insert(stack.end(), next->Children().begin(), next->Children().end());
        }
    }
    return nullptr;
}

void AudioManager::Init() {
    // A destroyed holder leaves a dangling pointer, which the early return below would take for a
    // usable one.
    if (sourcesGO && sourcesAlive && !*sourcesAlive) sourcesGO = nullptr;
    if (sourcesGO) return;
    engine::SceneObject* camera = MainCamera();
    if (camera) sourcesGO = camera->Find(SOURCES_NAME);
    if (!sourcesGO) {
        engine::SceneObject& created = GetEngine().ActiveScene().CreateObject(SOURCES_NAME);
        if (camera) created.SetParent(camera, true);
        sourcesGO = &created;
    }
    sourcesAlive = sourcesGO->AliveFlag();
}

void AudioManager::OnFirstFrame() {
    if (!music) {
        if (engine::SceneObject* camera = MainCamera()) music = camera->GetComponent<engine::AudioSource>();
    }
    if (!music) return;
    musicAlive = music->AliveFlag();
    defaultMusicVolume = music->volume;
    // A switch announced before this ran used the initial default of 1.0: with a source at 0.55
    // the gap is 0.45, so the volume becomes 0.55. Zero means the switch is off and stays zero.
    if (musicVolume > 0.0f && std::fabs(musicVolume - defaultMusicVolume) > 0.01f)
        musicVolume = defaultMusicVolume;
    music->volume = FinalMusicVolume();
    // Started only now, so a music switch that is off never lets a first frame of music through.
    if (!music->IsPlaying()) music->Play();
}

void AudioManager::ClearReferences() {
    // The positional sources live below the manager, which outlives the scene; without this they would pile
    // up with every load.
    for (const Pooled& pooled : audioSources3D)
        if (*pooled.alive) pooled.source->Object().Destroy();
    audioSources.clear();
    audioSources3D.clear();
    sourceEffectMap.clear();
    sourcesGO = nullptr;
    music = nullptr;
    musicAlive.reset();
    sourcesAlive.reset();
}

void AudioManager::OnSceneLoaded(engine::Scene&) {
    // Must precede Init, which returns early while sourcesGO still points at a living object. The
    // fade state is kept, so a running fade carries over to the new music.
    ClearReferences();
    Init();
    // The new scene's camera brings its own music source.
    if (engine::SceneObject* camera = MainCamera()) {
        music = camera->GetComponent<engine::AudioSource>();
        if (music) {
            musicAlive = music->AliveFlag();
            defaultMusicVolume = music->volume;
            if (musicVolume > 0.0f) musicVolume = defaultMusicVolume;
            UpdateMusicVolume();
            if (!music->IsPlaying()) music->Play();
        }
    }
}

void AudioManager::Prune() {
    auto gone = [](const auto& entry) { return !*entry.alive; };
    std::erase_if(audioSources, gone);
    std::erase_if(audioSources3D, gone);
    std::erase_if(sourceEffectMap, gone);
}

void AudioManager::Remember(engine::AudioSource* source, const SoundEffect& effect) {
    for (SourceEffect& entry : sourceEffectMap) {
        if (entry.source != source) continue;
        // Updated in place, so a source never counts for two effects; it keeps its position in the
        // map.
        entry.effect = &effect;
        return;
    }
    sourceEffectMap.push_back({source, &effect, source->AliveFlag()});
}

engine::AudioSource* AudioManager::FreeSource(const SoundEffect& effect, std::vector<Pooled>& pool,
                                              bool positional) {
    Prune();
    // At the limit the longest-playing source is handed out again; the map already ties it to this
    // effect. Other modes get a source here even at the limit.
    if (effect.concurrentLimit == SoundEffect::ConcurrentLimit::RestartOldest &&
        !IsBelowConcurrentLimit(effect))
        if (engine::AudioSource* oldest = GetOldestSource(effect)) return oldest;
    engine::AudioSource* chosen = nullptr;
    for (const Pooled& pooled : pool) {
        // Idle is judged by playback alone: a source handed out but not yet started is still free,
        // and a second request before it plays gets the same one.
        if (pooled.source->IsPlaying()) continue;
        chosen = pooled.source;
        break;
    }
    if (!chosen) {
        // The holder of the flat sources may have gone with its camera; Init finds or makes another.
        if (!positional) Init();
        engine::SceneObject* holder = positional ? &Object() : sourcesGO;
        engine::SceneObject& object =
            positional ? holder->CreateChild("AudioSource3D " + std::to_string(pool.size())) : *holder;
        chosen = &object.AddComponent<engine::AudioSource>();
        chosen->spatialBlend = positional ? 1.0f : 0.0f;
        pool.push_back({chosen, chosen->AliveFlag()});
    }
    chosen->volume = soundVolume;
    Remember(chosen, effect);
    return chosen;
}

engine::AudioSource* AudioManager::GetFreeAudioSource(const SoundEffect& effect) {
    return FreeSource(effect, audioSources, false);
}

engine::AudioSource* AudioManager::GetFreeAudioSource3D(const SoundEffect& effect) {
    return FreeSource(effect, audioSources3D, true);
}

bool AudioManager::IsBelowConcurrentLimit(const SoundEffect& effect) {
    if (effect.maxConcurrentSounds == 0) return true;
    Prune();
    int count = 0;
    for (const SourceEffect& entry : sourceEffectMap) {
        if (entry.effect != &effect || !entry.source->IsPlaying()) continue;
        // With a limit of 2, one playing source leaves room and the second makes this false.
        // Effects are told apart by address.
        if (++count >= effect.maxConcurrentSounds) return false;
    }
    return true;
}

engine::AudioSource* AudioManager::GetOldestSource(const SoundEffect& effect) {
    Prune();
    engine::AudioSource* oldest = nullptr;
    float longest = -1.0f;
    for (const SourceEffect& entry : sourceEffectMap) {
        if (entry.effect != &effect) continue;
        // An idle source beats a playing one, as reusing it cuts nothing off.
        if (!entry.source->IsPlaying()) return entry.source;
        if (const float time = entry.source->Time(); time > longest) {
            longest = time;
            oldest = entry.source;
        }
    }
    return oldest;
}

void AudioManager::StopAllSourcesOfEffect(const SoundEffect& effect) {
    Prune();
    for (const SourceEffect& entry : sourceEffectMap)
        if (entry.effect == &effect && entry.source->IsPlaying()) entry.source->Stop();
}

void AudioManager::UpdateMusicVolume() {
    if (music && musicAlive && !*musicAlive) music = nullptr;
    if (music) music->volume = FinalMusicVolume();
}

void AudioManager::OnSoundStateChanged(bool state) {
    // Takes effect at the next hand-out in FreeSource; sources already playing keep their volume.
    soundVolume = state ? 1.0f : 0.0f;
}

void AudioManager::OnMusicStateChanged(bool state) {
    musicVolume = state ? defaultMusicVolume : 0.0f;
    UpdateMusicVolume();
}

void AudioManager::FadeOutMusicTemporarily(float duration) {
    fade = Fade::Out;
    // Counted from the call, fade-out included: with 1.0 the music fades for 0.2 seconds, stays
    // silent for about 0.8, then returns over 0.2. A second call restarts the fade-out from the
    // current level with its own duration.
    fadeHold = std::max(duration, 0.0f);
}

void AudioManager::OnFrame() {
    if (fade == Fade::None) return;
    const float delta = GetEngine().GetClock().UnscaledDeltaTime();
    const float step = delta / MUSIC_FADE_SECONDS;
    if (fade == Fade::Out) {
        musicFadeVolume = std::max(musicFadeVolume - step, 0.0f);
        fadeHold -= delta;
        if (musicFadeVolume <= 0.0f) fade = Fade::Hold;
    } else if (fade == Fade::Hold) {
        fadeHold -= delta;
        if (fadeHold <= 0.0f) fade = Fade::In;
    } else {
        musicFadeVolume = std::min(musicFadeVolume + step, 1.0f);
        if (musicFadeVolume >= 1.0f) fade = Fade::None;
    }
    UpdateMusicVolume();
}

int AudioManager::RandomIndex(int count) {
    // The distribution is undefined for an empty range. A count of 0 still gives 0, so the caller
    // must check that it has an element to index.
    if (count <= 1) return 0;
    return std::uniform_int_distribution<int>(0, count - 1)(random);
}

} // namespace game
