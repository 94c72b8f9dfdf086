// One game sound, a stored asset read from data/sounds/<name>.json: its clips and how one is chosen, volume,
// pitch, looping, the shortest time between two plays and how many copies may sound at once. Every game
// sound plays through one: it asks the AudioManager for a pooled source and starts it there. The play state
// (last clip, last play, sequence reset) lives in memory only and starts afresh each time the file is read.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class SoundClip;
} // namespace engine

namespace game {

class SoundEffect {
public:
    enum class Mode { Random = 0, RandomNonLast = 1, SequentialAutoReset = 2 };
    enum class ConcurrentLimit { None = 0, DontPlay = 1, RestartOldest = 2 };

    static constexpr float MIN_PITCH = -3.0f;
    static constexpr float MAX_PITCH = 3.0f;

    std::string name; // the asset's name: its file name without ".json"
    float volume = 1.0f;
    float minDelay = 0.0f; // seconds
    ConcurrentLimit concurrentLimit = ConcurrentLimit::None;
    int maxConcurrentSounds = 1;      // 0: no limit
    float sequentialResetTime = 1.0f; // seconds
    Mode mode = Mode::Random;
    // A clip that could not be read is kept as an empty slot, so the choice of clips stays as authored and
    // that variant plays as silence.
    std::vector<std::shared_ptr<const engine::SoundClip>> clips;
    std::string mixerAttach;
    bool looping = false;
    float pitch = 1.0f;
    int lastIndex = -1;
    float nextResetTime = 0.0f; // seconds of game time
    float lastPlayTime = 0.0f;  // seconds of game time

    // Chooses a clip by `mode` and plays it flat; the source that plays, or nullptr.
    engine::AudioSource* Play();
    // Plays clip `index` (the last clip when it is beyond them) flat; the source, or nullptr.
    engine::AudioSource* Play(int index);
    void Play3D(glm::vec3 position, float pitch);
    void StopAll();

private:
    // Whether a game is running: the registry has an engine and the audio manager exists.
    static bool Running();
    static float GameTime();
    int ChooseIndex();
    bool WarnIfNoClips() const;
};

} // namespace game
