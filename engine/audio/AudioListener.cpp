/*
 * Reads the object's transform after tweens have moved it and hands it to the audio device,
 * skipping frames without a live device.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

void AudioListener::OnLateFrame() {
    AudioDevice* device = GetEngine().GetSystem<AudioDevice>();
    if (!device || !device->Live()) return;
    const Transform& transform = GetTransform();
    device->SetListener(transform.Position(), transform.Forward(), transform.Up());
}

} // namespace engine
