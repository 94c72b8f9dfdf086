/*
 * Plays one clip either through an OpenAL source or, with no live device, as a playhead that only
 * counts time. Audible picks between the two on every call, so a device lost mid-sound moves the
 * source to the silent path. OnLateFrame keeps `playing` and `playhead` current on both.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

#include <AL/al.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The smallest pitch OpenAL accepts; zero and negative pitches are refused by the library.
constexpr float MIN_AL_PITCH = 0.01f;

} // namespace

bool AudioSource::Audible() const {
    return source != 0 && device && device->Live();
}

void AudioSource::OnCreate() {
    device = GetEngine().GetSystem<AudioDevice>();
    if (device) source = device->NewSource();
    if (playOnStart) Play();
}

void AudioSource::OnDestroy() {
    if (device) device->DeleteSource(source);
    source = 0;
    playing = false;
}

void AudioSource::Apply() {
    alSourcef(source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcef(source, AL_PITCH, std::max(pitch, MIN_AL_PITCH));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // There is no partial blend: 0.49 plays flat and 0.5 plays fully positional.
    if (spatialBlend >= 0.5f) {
        const glm::vec3 at = GetTransform().Position();
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        // z is negated because OpenAL's axes are right-handed, with negative z ahead by default.
        alSource3f(source, AL_POSITION, at.x, at.y, -at.z);
    } else {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
}

void AudioSource::Play() {
    playing = clip != nullptr;
    playhead = 0.0;
    if (!Audible()) return;
    // OpenAL refuses a new buffer on a source that is playing or paused, so it is stopped first.
    alSourceStop(source);
    const unsigned buffer = device->BufferFor(clip);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    if (buffer == 0) return;
    Apply();
    alSourcePlay(source);
    device->HoldIfPaused(source);
}

void AudioSource::Stop() {
    playing = false;
    playhead = 0.0;
    if (Audible()) alSourceStop(source);
}

bool AudioSource::IsPlaying() const {
    if (!Audible()) return playing;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // A paused source counts as playing, or a pause of the device would end the sound.
    return state == AL_PLAYING || state == AL_PAUSED;
}

float AudioSource::Time() const {
    if (!Audible() || !IsPlaying()) return static_cast<float>(playhead);
    ALfloat seconds = 0.0f;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioSource::OnLateFrame() {
    if (!playing) return;
    if (Audible()) {
        // Volume, pitch and placement may change while the sound plays.
        Apply();
        playing = IsPlaying();
        // Copied every frame so that the silent path carries on from here if the device is lost.
        if (playing) playhead = Time();
        return;
    }
    const double length = clip ? clip->Duration() : 0.0;
    playhead += GetEngine().GetClock().UnscaledDeltaTime() * std::max(pitch, MIN_AL_PITCH);
    if (playhead < length) return;
    if (loop && length > 0.0) {
        // The overshoot is kept: a 2 s loop at 2.1 s goes on from 0.1 s.
        playhead = std::fmod(playhead, length);
    } else {
        playing = false;
        playhead = 0.0;
    }
}

} // namespace engine
