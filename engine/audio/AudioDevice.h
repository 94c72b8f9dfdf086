// The sound output: an OpenAL device and context opened at start-up, or none. It hands out the sources
// that AudioSource components play through, uploads each clip once, places the listener, and checks once
// a second that the device is still there. With no device (headless runs, a failed open, a device lost
// mid-game) every source goes on without sound: it still starts, ends and reports its playback position on
// the frame clock, so the game's logic runs the same with and without a sound card. Single-threaded: OpenAL
// Soft mixes on its own thread, but every call here comes from the frame loop.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;
class SoundClip;

class AudioDevice : public EngineSystem {
public:
    enum class Output {
        // No sound card is touched (headless runs).
        None,
        // The system's default device; silent with one warning when it cannot be opened.
        Default,
        // OpenAL Soft's loopback device: nothing is heard and RenderSamples mixes on request (tests).
        Loopback,
    };

    static constexpr int LOOPBACK_RATE = 44100;
    // Frames between two checks that the device is still connected.
    static constexpr int CONNECTION_CHECK_FRAMES = 60;

    // With `openAfterFirstFrame`, the default device is opened as the second frame begins rather than now:
    // opening it can take a while, and the first frame is better on screen sooner. Until then the device is
    // not live, so a sound started in the first frame is silent.
    explicit AudioDevice(Output output, bool openAfterFirstFrame = false);
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    static AudioDevice& Install(Engine& engine, Output output, bool openAfterFirstFrame = false);

    // Whether sound is actually produced; false with no device and after a loss.
    bool Live() const { return context != nullptr && !lost; }
    Output GetOutput() const { return output; }
    // The name the driver gives the open device, empty with none.
    const std::string& DeviceName() const { return deviceName; }

    // A new OpenAL source, or 0 while the device is not live.
    unsigned NewSource();
    void DeleteSource(unsigned source);
    // The OpenAL buffer holding `clip`, uploaded on first use; 0 while not live or when the upload fails.
    unsigned BufferFor(const std::shared_ptr<const SoundClip>& clip);

    void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
    // Stops every sound from here on (the device went away); one warning saying why.
    void Lose(std::string_view why);

    // Silences the game while the app is in the background: the whole device is paused where the driver can
    // (ALC_SOFT_pause_device), else every playing source is paused. Sources keep their place and still
    // count as playing; Resume carries on from there. A source played while paused waits for Resume too.
    void Pause();
    void Resume();
    bool Paused() const { return paused; }
    // Called by a source that has just started playing, so that it waits while the device is paused.
    void HoldIfPaused(unsigned source);
    // Pauses on `onPause` and resumes on `onResume` (the app going to the background and coming back).
    void Follow(Event<>& onPause, Event<>& onResume);

    // Loopback only: mixes the next `frames` stereo frames of what the sources play into `out` (2 × frames
    // samples). False, with `out` untouched, on any other output.
    bool RenderSamples(std::int16_t* out, int frames);

    void BeginFrame(Engine& engine) override;
    void Shutdown(Engine& engine) override;

private:
    void OpenDefault();
    void OpenLoopback();
    void Close();

    Output output;
    void* device = nullptr;        // ALCdevice*
    void* context = nullptr;       // ALCcontext*
    void* renderSamples = nullptr; // LPALCRENDERSAMPLESSOFT of the loopback device
    bool canCheckConnection = false;
    bool lost = false;
    bool paused = false;
    bool pausesDevice = false;         // ALC_SOFT_pause_device on a playback device
    void* pauseDevice = nullptr;       // LPALCDEVICEPAUSESOFT
    void* resumeDevice = nullptr;      // LPALCDEVICERESUMESOFT
    std::vector<unsigned> heldSources; // paused one by one, played again on Resume
    Subscription pauseOn;
    Subscription resumeOn;
    int framesToCheck = CONNECTION_CHECK_FRAMES;
    int framesUntilOpen = 0; // frames still to begin before the default device opens; 0: not waiting
    std::string deviceName;
    // Clips stay alive while their buffer does; the device frees both when it closes.
    std::unordered_map<const SoundClip*, unsigned> buffers;
    std::vector<std::shared_ptr<const SoundClip>> uploaded;
    std::vector<unsigned> sources;
};

} // namespace engine
