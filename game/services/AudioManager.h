// The one audio manager of a run (a Singleton: created on first use, kept across scene loads). It owns two
// growing pools of audio sources, flat ones on the main camera's child "AUDIO_SOURCES" and positional ones
// on objects of their own below the manager, remembers which effect each source was last handed out for,
// applies the global sound and music volumes and enforces the effects' concurrency limits. Hooks: OnCreate
// (Init, then listens for scene loads, which empty the pools and set up the new scene's camera),
// OnFirstFrame (takes the music source from the main camera, sets its volume and starts it), OnFrame (the
// music's temporary fade, on real time). Peers: SoundEffect asks it for sources; Audio subscribes its volume
// handlers to PersistentData.
#pragma once

#include "engine/core/Event.h"
#include "game/core/Singleton.h"

#include <memory>
#include <random>
#include <vector>

namespace engine {
class AudioSource;
class Scene;
class SceneObject;
} // namespace engine

namespace game {

class SoundEffect;

class AudioManager : public Singleton<AudioManager> {
public:
    static constexpr const char* SOURCES_NAME = "AUDIO_SOURCES";
    // Seconds the music takes to fade out and back in around FadeOutMusicTemporarily.
    static constexpr float MUSIC_FADE_SECONDS = 0.2f;

    // A pooled source with the flag that turns false once its object is destroyed (the flat sources go with
    // the scene's camera), so the manager never reaches a source that is gone.
    struct Pooled {
        engine::AudioSource* source = nullptr;
        std::shared_ptr<const bool> alive;
    };
    struct SourceEffect {
        engine::AudioSource* source = nullptr;
        const SoundEffect* effect = nullptr;
        std::shared_ptr<const bool> alive;
    };

    engine::AudioSource* music = nullptr;
    engine::SceneObject* sourcesGO = nullptr;
    std::vector<Pooled> audioSources;
    std::vector<Pooled> audioSources3D;
    // In hand-out order; a source appears once, with the effect it was last handed out for.
    std::vector<SourceEffect> sourceEffectMap;
    float soundVolume = 1.0f;
    float musicVolume = 1.0f;
    float defaultMusicVolume = 1.0f;
    float musicFadeVolume = 1.0f; // 0..1

    float FinalMusicVolume() const { return musicVolume * musicFadeVolume; }

    engine::AudioSource* GetFreeAudioSource(const SoundEffect& effect);
    engine::AudioSource* GetFreeAudioSource3D(const SoundEffect& effect);
    bool IsBelowConcurrentLimit(const SoundEffect& effect);
    engine::AudioSource* GetOldestSource(const SoundEffect& effect);
    void StopAllSourcesOfEffect(const SoundEffect& effect);
    float GetSoundVolume() const { return soundVolume; }
    void UpdateMusicVolume();
    void OnSoundStateChanged(bool state);
    void OnMusicStateChanged(bool state);
    void FadeOutMusicTemporarily(float duration);
    void Init();
    void ClearReferences();
    void OnSceneLoaded(engine::Scene& scene);

    // A uniform index in 0..count-1 for the effects' clip choice; seeded runs draw it from the seed.
    int RandomIndex(int count);
    void Seed(unsigned seed) { random.seed(seed); }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    enum class Fade { None, Out, Hold, In };

    engine::AudioSource* FreeSource(const SoundEffect& effect, std::vector<Pooled>& pool, bool positional);
    // Drops the pooled sources and map entries whose objects are gone.
    void Prune();
    void Remember(engine::AudioSource* source, const SoundEffect& effect);
    engine::SceneObject* MainCamera() const;

    engine::Subscription sceneLoaded;
    std::shared_ptr<const bool> musicAlive;   // the music source's, once the manager has found it
    std::shared_ptr<const bool> sourcesAlive; // that of `sourcesGO`, once set
    std::mt19937 random{0x5eedu};
    Fade fade = Fade::None;
    float fadeHold = 0.0f; // real seconds the music stays faded out
};

} // namespace game
