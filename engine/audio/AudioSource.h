// One playing voice on a scene object: a clip with volume, pitch and loop flag, played flat (spatial blend
// 0) or from the object's world position (1). Uses OnCreate (takes an OpenAL source from the AudioDevice,
// when the engine has a live one), OnLateFrame (moves a positional source with its object and keeps the
// playhead) and OnDestroy (returns the source). Whether it plays and how far it has got are known without
// a sound card too: the playhead then advances with the frame's real time times the pitch, so a silent
// run starts and ends its sounds as a loud one does.
#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace engine {

class AudioDevice;
class SoundClip;

class AudioSource : public Component {
public:
    std::shared_ptr<const SoundClip> clip;
    float volume = 1.0f; // 0..1, applied at once
    float pitch = 1.0f;  // playback speed; OpenAL takes only positive pitches, so a value at or below zero
                         // plays at the smallest it takes
    bool loop = false;
    float spatialBlend = 0.0f; // 0: flat, beside the listener; 1: at the object's world position
    std::string outputGroup;   // the mixer group the sound belongs to (a label; every group mixes alike)
    bool playOnStart = false;  // starts playing when created

    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip.
    float Time() const;

    void OnCreate() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    // Pushes volume, pitch, loop and placement to the OpenAL source.
    void Apply();
    bool Audible() const;

    AudioDevice* device = nullptr;
    unsigned source = 0;
    bool playing = false;
    double playhead = 0.0; // seconds into the clip, on the frame clock
};

} // namespace engine
