/*
 * Plays the engine's sound through OpenAL, on the default device or on a loopback device that
 * renders samples on request. An open stores its device and context only once both work, and
 * playback calls do nothing while there is no usable device, so a failed open or a lost device
 * leaves the game silent. Clips are uploaded once and shared by sources. BeginFrame performs a
 * delayed open and polls the connection. Pausing halts the whole device where the driver can,
 * otherwise the playing sources one by one, and Resume must undo it the same way.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/SoundClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <algorithm>
#include <fmt/format.h>

namespace engine {

namespace {

ALCdevice* Dev(void* device) {
    return static_cast<ALCdevice*>(device);
}

// OpenAL's frame is right-handed with Z towards the viewer; the engine's is left-handed with Z forward.
glm::vec3 ToAl(const glm::vec3& v) {
    return {v.x, v.y, -v.z};
}

} // namespace

AudioDevice::AudioDevice(Output chosen, bool openAfterFirstFrame) : output(chosen) {
    // BeginFrame counts this down before testing it, so with 2 the first frame passes and the
    // device opens at the start of the second. A loopback device ignores the delay and opens at
    // once.
    if (output == Output::Default && openAfterFirstFrame) framesUntilOpen = 2;
    if (output == Output::Default && !openAfterFirstFrame) OpenDefault();
    if (output == Output::Loopback) OpenLoopback();
}

AudioDevice::~AudioDevice() {
    Close();
}

AudioDevice& AudioDevice::Install(Engine& engine, Output output, bool openAfterFirstFrame) {
    return engine.AddSystem(std::make_unique<AudioDevice>(output, openAfterFirstFrame));
}

void AudioDevice::OpenDefault() {
    ALCdevice* opened = alcOpenDevice(nullptr);
    if (!opened) {
        Log::Warning(
            fmt::format("[Audio] No sound device could be opened (OpenAL error 0x{:X}); the game runs "
                        "silent. ALSOFT_DRIVERS=null picks OpenAL Soft's silent output.",
                        static_cast<unsigned>(alcGetError(nullptr))));
        return;
    }
    ALCcontext* created = alcCreateContext(opened, nullptr);
    if (!created || alcMakeContextCurrent(created) != ALC_TRUE) {
        // The context has to go first, because OpenAL refuses to close a device that still has
        // one. The members are still unset here, so Close will not release these handles again.
        if (created) alcDestroyContext(created);
        alcCloseDevice(opened);
        Log::Warning("[Audio] The sound device opened but took no mixing context; the game runs silent.");
        return;
    }
    device = opened;
    context = created;
    canCheckConnection = alcIsExtensionPresent(opened, "ALC_EXT_disconnect") == ALC_TRUE;
    // A loopback device cannot be paused this way; it is only ever a playback device's own.
    if (alcIsExtensionPresent(opened, "ALC_SOFT_pause_device") == ALC_TRUE) {
        pauseDevice = alcGetProcAddress(opened, "alcDevicePauseSOFT");
        resumeDevice = alcGetProcAddress(opened, "alcDeviceResumeSOFT");
        // Both entry points are required, since a device paused without a way to resume it would
        // stay silent.
        pausesDevice = pauseDevice != nullptr && resumeDevice != nullptr;
    }
    if (const ALCchar* name = alcGetString(opened, ALC_DEVICE_SPECIFIER)) deviceName = name;
    Log::Info(fmt::format("[Audio] Sound through \"{}\"", deviceName));
}

void AudioDevice::OpenLoopback() {
    // Looked up on a null device because these functions are needed before any device exists.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* opened = open ? open(nullptr) : nullptr;
    if (!opened || !render) {
        if (opened) alcCloseDevice(opened);
        Log::Warning("[Audio] OpenAL Soft's loopback device is not available; nothing is rendered.");
        return;
    }
    // Key and value pairs ended by a zero. They fix the output of RenderSamples at interleaved
    // stereo with 16 bits per sample.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 LOOPBACK_RATE,
                                 0};
    ALCcontext* created = alcCreateContext(opened, attributes);
    if (!created || alcMakeContextCurrent(created) != ALC_TRUE) {
        if (created) alcDestroyContext(created);
        alcCloseDevice(opened);
        Log::Warning("[Audio] The loopback device took no mixing context; nothing is rendered.");
        return;
    }
    device = opened;
    context = created;
    renderSamples = reinterpret_cast<void*>(render);
    deviceName = "loopback";
}

void AudioDevice::Close() {
    // Makes a second call harmless, as when Shutdown is followed by the destructor.
    if (!context) return;
    alcMakeContextCurrent(static_cast<ALCcontext*>(context));
    // Sources are deleted before the buffers, because OpenAL will not delete a buffer still
    // attached to a source. Both need the context current, so it is released and destroyed after
    // them.
    for (unsigned source : sources) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    sources.clear();
    heldSources.clear();
    for (const auto& [clip, buffer] : buffers)
        alDeleteBuffers(1, &buffer);
    buffers.clear();
    uploaded.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context));
    alcCloseDevice(Dev(device));
    context = nullptr;
    device = nullptr;
    renderSamples = nullptr;
}

unsigned AudioDevice::NewSource() {
    if (!Live()) return 0;
    // OpenAL keeps the first error until it is read, so an old one is cleared here to keep it from
    // being blamed on alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    sources.push_back(source);
    return source;
}

void AudioDevice::DeleteSource(unsigned source) {
    // Tests the context and not Live(), so sources can still be deleted after the device is lost.
    // Names not found in sources are ignored.
    if (!context || source == 0) return;
    for (auto it = sources.begin(); it != sources.end(); ++it) {
        if (*it != source) continue;
        alSourceStop(source);
        alDeleteSources(1, &source);
        sources.erase(it);
        std::erase(heldSources, source);
        return;
    }
}

// Returns the clip's buffer, uploading it on first use, or 0 when there is nothing to play. The
// map is keyed by the clip's address, so an entry holds good only as long as that clip is alive;
// each entry is therefore added together with the clip itself in uploaded.
unsigned AudioDevice::BufferFor(const std::shared_ptr<const SoundClip>& clip) {
    if (!Live() || !clip) return 0;
    if (const auto found = buffers.find(clip.get()); found != buffers.end()) return found->second;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes: 88200 samples of 16 bits give 176400.
    alBufferData(buffer, format, clip->Samples().data(),
                 static_cast<ALsizei>(clip->Samples().size() * sizeof(std::int16_t)), clip->SampleRate());
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Warning(
            fmt::format("[Audio] Sound clip {} could not be handed to the sound device (OpenAL error "
                        "0x{:X}); it plays as silence",
                        clip->Name(), static_cast<unsigned>(error)));
        // The failure is remembered as buffer 0, so later calls return silence without another
        // upload or warning.
        buffers.emplace(clip.get(), 0u);
        uploaded.push_back(clip);
        return 0;
    }
    buffers.emplace(clip.get(), buffer);
    uploaded.push_back(clip);
    return buffer;
}

void AudioDevice::SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    if (!Live()) return;
    const glm::vec3 at = ToAl(position);
    // Directions are mirrored like positions: forward (0, 0, 1) becomes (0, 0, -1), which is
    // straight ahead in OpenAL.
    const glm::vec3 f = ToAl(forward);
    const glm::vec3 u = ToAl(up);
    const ALfloat orientation[] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListener3f(AL_POSITION, at.x, at.y, at.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

// Runs once per device, so the warning is not repeated. The context is kept so that Close can
// still release everything.
void AudioDevice::Lose(std::string_view why) {
    if (lost || !context) return;
    lost = true;
    Log::Warning(fmt::format("[Audio] The sound device \"{}\" is gone ({}); the game goes on silent.",
                             deviceName, why));
    for (unsigned source : sources)
        alSourceStop(source);
}

void AudioDevice::Pause() {
    if (paused) return;
    // Set before the Live() test, so a pause asked for while no device is open is remembered and
    // applied by BeginFrame after the open.
    paused = true;
    if (!Live()) return;
    if (pausesDevice) {
        // Clears any earlier error, so the check after the call reports on the pause alone.
        alcGetError(Dev(device));
        reinterpret_cast<LPALCDEVICEPAUSESOFT>(pauseDevice)(Dev(device));
        if (alcGetError(Dev(device)) == ALC_NO_ERROR) return;
        // The driver named the extension but refused the pause: the sources are paused instead.
        pausesDevice = false;
    }
    for (unsigned source : sources)
        HoldIfPaused(source);
}

void AudioDevice::Resume() {
    if (!paused) return;
    paused = false;
    if (!Live()) {
        heldSources.clear();
        return;
    }
    if (pausesDevice) {
        reinterpret_cast<LPALCDEVICERESUMESOFT>(resumeDevice)(Dev(device));
        return;
    }
    // Restarts just the sources this pause stopped; one that was already paused or finished stays
    // as it was.
    for (unsigned source : heldSources)
        alSourcePlay(source);
    heldSources.clear();
}

void AudioDevice::Follow(Event<>& onPause, Event<>& onResume) {
    pauseOn = onPause.Subscribe([this] { Pause(); });
    resumeOn = onResume.Subscribe([this] { Resume(); });
}

// Pauses a source that is playing during a pause and notes it for Resume. The search keeps a
// source from being listed twice if it is started again before the resume.
void AudioDevice::HoldIfPaused(unsigned source) {
    if (!paused || pausesDevice || !Live() || source == 0) return;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) return;
    alSourcePause(source);
    if (std::find(heldSources.begin(), heldSources.end(), source) == heldSources.end())
        heldSources.push_back(source);
}

// Here a frame is one sample per channel, so 512 stereo frames write 1024 values and out must have
// room for them. On false, out is left untouched.
bool AudioDevice::RenderSamples(std::int16_t* out, int frames) {
    if (!renderSamples || !context || frames <= 0) return false;
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples)(Dev(device), out, frames);
    return true;
}

void AudioDevice::BeginFrame(Engine&) {
    if (framesUntilOpen > 0 && --framesUntilOpen == 0) {
        OpenDefault();
        // A pause asked for before the device was there holds it from the start.
        if (paused && Live()) {
            // Pause returns at once when the flag is already set, so it is cleared to let the call
            // reach the new device.
            paused = false;
            Pause();
        }
    }
    // The countdown comes last in the test, so it runs only while a connection can be checked, and
    // the driver is asked once every CONNECTION_CHECK_FRAMES frames.
    if (!canCheckConnection || lost || --framesToCheck > 0) return;
    framesToCheck = CONNECTION_CHECK_FRAMES;
    // Starts as connected, so a query that fails without writing a value does not count as a loss.
    ALCint connected = 1;
    alcGetIntegerv(Dev(device), ALC_CONNECTED, 1, &connected);
    if (connected == 0) Lose("disconnected");
}

void AudioDevice::Shutdown(Engine&) {
    Close();
}

} // namespace engine
