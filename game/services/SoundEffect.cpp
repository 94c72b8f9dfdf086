/*
 * Turns a request to play into a started audio source, or into nothing when the effect has no
 * clips, was played too recently, has reached its limit or gets no source. Flat plays choose a
 * clip and hand its index to Play(int), which does the checks and fills in the source; Play3D does
 * both in one pass. The methods share lastIndex, lastPlayTime and nextResetTime, so plays of one
 * effect influence each other wherever they come from.
 */
#include "game/services/SoundEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/core/StaticHelper.h"
#include "game/services/AudioManager.h"

#include <algorithm>

namespace game {

bool SoundEffect::Running() {
    return StaticHelper::engine != nullptr && !AudioManager::IsShuttingDown();
}

float SoundEffect::GameTime() {
    return StaticHelper::engine ? StaticHelper::engine->GetClock().Time() : 0.0f;
}

bool SoundEffect::WarnIfNoClips() const {
    if (!clips.empty()) return false;
    engine::Log::Warning("Trying to play sound effect " + name + ", but no clips are assigned");
    return true;
}

int SoundEffect::ChooseIndex() {
    const int count = static_cast<int>(clips.size());
    AudioManager* manager = Running() ? AudioManager::Instance() : nullptr;
    auto draw = [&] { return manager ? manager->RandomIndex(count) : 0; };
    int i = draw();
    if (mode == Mode::RandomNonLast && count >= 2)
        while (i == lastIndex)
            i = draw();
    // Each choice pushes the reset time on, so the sequence restarts only after a pause. With
    // three clips and a reset time of 1, choices at 0.0, 0.5 and 1.2 seconds give 0, 1 and 2 when
    // each one plays; the next at 3.0 is past 2.2 and gives 0 again.
    if (mode == Mode::SequentialAutoReset) {
        const float now = GameTime();
        if (now >= nextResetTime) {
            lastIndex = -1;
            i = 0;
        } else {
            i = lastIndex + 1;
        }
        // Past the end the sequence stays on the last clip instead of wrapping round.
        if (i >= count) i = count - 1;
        nextResetTime = now + sequentialResetTime;
    }
    return i;
}

engine::AudioSource* SoundEffect::Play() {
    // Without an engine GameTime is 0, so this makes the delay test in Play(int) compare 0 with 0
    // and pass.
    if (!Running()) lastPlayTime = -minDelay;
    if (WarnIfNoClips()) return nullptr;
    return Play(ChooseIndex());
}

engine::AudioSource* SoundEffect::Play(int index) {
    if (WarnIfNoClips()) return nullptr;
    const int count = static_cast<int>(clips.size());
    index = std::clamp(index, 0, count - 1);
    const float now = GameTime();
    if (now < lastPlayTime + minDelay) return nullptr;
    // Set before the limit check, so a play refused by the limit still starts the delay; Play3D
    // sets it after that check.
    lastPlayTime = now;
    AudioManager* manager = Running() ? AudioManager::Instance() : nullptr;
    if (manager && concurrentLimit == ConcurrentLimit::DontPlay && !manager->IsBelowConcurrentLimit(*this))
        return nullptr;
    lastIndex = index;
    if (!manager) return nullptr;
    engine::AudioSource* source = manager->GetFreeAudioSource(*this);
    if (!source) return nullptr;
    source->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    source->clip = clips[static_cast<std::size_t>(index)];
    source->volume = volume * manager->GetSoundVolume();
    source->outputGroup = mixerAttach;
    source->loop = looping;
    source->pitch = std::clamp(pitch, MIN_PITCH, MAX_PITCH);
    source->spatialBlend = 0.0f;
    source->Play();
    return source;
}

void SoundEffect::Play3D(glm::vec3 position, float playPitch) {
    if (WarnIfNoClips()) return;
    AudioManager* manager = Running() ? AudioManager::Instance() : nullptr;
    const float now = GameTime();
    if (now < lastPlayTime + minDelay) return;
    if (manager && concurrentLimit == ConcurrentLimit::DontPlay && !manager->IsBelowConcurrentLimit(*this))
        return;
    lastPlayTime = now;
    // Chosen only after the delay and limit checks, so a refused 3D play does not move the
    // sequence on.
    const int i = ChooseIndex();
    lastIndex = i;
    if (!manager) return;
    engine::AudioSource* source = manager->GetFreeAudioSource3D(*this);
    if (!source) return;
    source->GetTransform().SetPosition(position);
    source->clip = clips[static_cast<std::size_t>(i)];
    source->volume = volume * manager->GetSoundVolume();
    source->pitch = playPitch;
    source->Play();
}

void SoundEffect::StopAll() {
    if (!Running()) return;
    if (AudioManager* manager = AudioManager::Instance()) manager->StopAllSourcesOfEffect(*this);
}

} // namespace game
