#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/window/Window.h"
#include "engine/window/WindowInput.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/support/LogCapture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using engine::AudioDevice;
using engine::AudioSource;

// OpenAL Soft ramps a change of gain or a stop over a few milliseconds; the measure starts after it.
constexpr double SETTLE_SECONDS = 0.02;
// The dither of the 16-bit output leaves silence a sample or two away from zero.
constexpr int SILENT = 4;

// Mixes SETTLE_SECONDS and then `seconds` of the loopback device's output; the loudest sample of the latter.
int RenderPeak(AudioDevice& device, double seconds) {
    std::vector<std::int16_t> settle(static_cast<std::size_t>(SETTLE_SECONDS * AudioDevice::LOOPBACK_RATE) *
                                     2);
    EXPECT_TRUE(device.RenderSamples(settle.data(), static_cast<int>(settle.size() / 2)));
    std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * AudioDevice::LOOPBACK_RATE) * 2);
    EXPECT_TRUE(device.RenderSamples(out.data(), static_cast<int>(out.size() / 2)));
    return audiotest::Peak(out);
}

struct Rig {
    explicit Rig(AudioDevice::Output output, bool openAfterFirstFrame = false)
        : device(AudioDevice::Install(engine, output, openAfterFirstFrame)) {}
    AudioSource& Source() {
        auto& source = engine.ActiveScene().CreateObject("Voice").AddComponent<AudioSource>();
        engine.RunFrames(1);
        return source;
    }
    engine::Engine engine{true};
    AudioDevice& device;
};

TEST(AudioDevice, LoopbackRendersAPlayingClipAndSilenceOnceItStops) {
    Rig rig(AudioDevice::Output::Loopback);
    ASSERT_TRUE(rig.device.Live());
    AudioSource& source = rig.Source();
    EXPECT_LE(RenderPeak(rig.device, 0.1), SILENT);

    source.clip = audiotest::Tone(0.5);
    source.volume = 0.8f;
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(RenderPeak(rig.device, 0.2), 4000);
    EXPECT_NEAR(source.Time(), 0.2f + SETTLE_SECONDS, 0.01f);

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_LE(RenderPeak(rig.device, 0.1), SILENT);
}

TEST(AudioDevice, VolumeAndPitchReachTheMix) {
    Rig rig(AudioDevice::Output::Loopback);
    AudioSource& source = rig.Source();
    source.clip = audiotest::Tone(2.0);
    source.volume = 1.0f;
    source.Play();
    const int loud = RenderPeak(rig.device, 0.1);
    source.volume = 0.25f;
    rig.engine.RunFrames(1);
    const int quiet = RenderPeak(rig.device, 0.1);
    EXPECT_NEAR(static_cast<double>(quiet) / loud, 0.25, 0.05);

    // At pitch 2 the clip is used up twice as fast.
    source.pitch = 2.0f;
    rig.engine.RunFrames(1);
    const float before = source.Time();
    RenderPeak(rig.device, 0.25);
    EXPECT_NEAR(source.Time() - before, 2.0f * (0.25f + SETTLE_SECONDS), 0.02f);
}

TEST(AudioDevice, WithoutADeviceSoundsStartAndEndOnTheFrameClock) {
    Rig rig(AudioDevice::Output::None);
    EXPECT_FALSE(rig.device.Live());
    AudioSource& once = rig.Source();
    AudioSource& looped = rig.Source();
    once.clip = audiotest::Tone(0.5);
    looped.clip = audiotest::Tone(0.5);
    looped.loop = true;
    once.Play();
    looped.Play();
    rig.engine.RunFrames(15);
    EXPECT_TRUE(once.IsPlaying());
    EXPECT_NEAR(once.Time(), 0.25f, 0.001f);
    rig.engine.RunFrames(16);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_NEAR(looped.Time(), 31.0f / 60.0f - 0.5f, 0.001f);
}

TEST(AudioDevice, ALostDeviceWarnsOnceAndTheGameGoesOnSilent) {
    Rig rig(AudioDevice::Output::Loopback);
    AudioSource& source = rig.Source();
    source.clip = audiotest::Tone(1.0);
    source.Play();
    EXPECT_GT(RenderPeak(rig.device, 0.05), 4000);

    testsupport::LogCapture log;
    rig.device.Lose("unplugged");
    rig.device.Lose("unplugged again");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << log.Dump();
    EXPECT_EQ(log.Count("is gone (unplugged); the game goes on silent"), 1) << log.Dump();
    EXPECT_FALSE(rig.device.Live());
    EXPECT_LE(RenderPeak(rig.device, 0.05), SILENT);

    // Sources keep their timing without the device: a new play runs its course and ends.
    source.Play();
    rig.engine.RunFrames(30);
    EXPECT_TRUE(source.IsPlaying());
    rig.engine.RunFrames(31);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_LE(RenderPeak(rig.device, 0.05), SILENT);
}

// The app going to the background and back, as the window reports it.
void Send(engine::Engine& engine, engine::WindowInput& input, engine::WindowEventType type) {
    engine::WindowEvent event;
    event.type = type;
    input.Handle(engine, event, engine::PixelRect{0, 0, 720, 1280});
}

TEST(AudioDevice, InTheBackgroundNothingIsHeardAndSoundsGoOnFromWhereTheyWere) {
    Rig rig(AudioDevice::Output::Loopback);
    engine::WindowInput input;
    rig.device.Follow(input.OnPause, input.OnResume);
    AudioSource& music = rig.Source();
    AudioSource& late = rig.Source();
    music.clip = audiotest::Tone(2.0);
    music.loop = true;
    late.clip = audiotest::Tone(2.0, 660.0);
    music.Play();
    EXPECT_GT(RenderPeak(rig.device, 0.1), 4000);

    Send(rig.engine, input, engine::WindowEventType::Pause);
    EXPECT_TRUE(rig.device.Paused());
    const float heldAt = music.Time();
    EXPECT_LE(RenderPeak(rig.device, 0.3), SILENT);
    // A sound started while away waits for the return too.
    late.Play();
    rig.engine.RunFrames(2);
    EXPECT_LE(RenderPeak(rig.device, 0.3), SILENT);
    EXPECT_TRUE(music.IsPlaying()) << "a paused sound has not ended";
    EXPECT_TRUE(late.IsPlaying());
    EXPECT_FLOAT_EQ(music.Time(), heldAt);
    EXPECT_FLOAT_EQ(late.Time(), 0.0f);

    Send(rig.engine, input, engine::WindowEventType::Resume);
    EXPECT_FALSE(rig.device.Paused());
    EXPECT_GT(RenderPeak(rig.device, 0.1), 4000);
    EXPECT_NEAR(music.Time(), heldAt + 0.1f + SETTLE_SECONDS, 0.01f);
    EXPECT_NEAR(late.Time(), 0.1f + SETTLE_SECONDS, 0.01f);
}

// The playhead of `source` once it has moved past `from`, waiting at most a few seconds of real time.
float TimeAfter(const AudioSource& source, float from) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (source.Time() <= from && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return source.Time();
}

TEST(AudioDevice, APlaybackDeviceIsPausedWholeAndItsSoundsHoldTheirPlace) {
    Rig rig(AudioDevice::Output::Default); // OpenAL Soft's null output in the tests, mixing in real time
    if (!rig.device.Live()) GTEST_SKIP() << "no playback device";
    AudioSource& source = rig.Source();
    source.clip = audiotest::Tone(30.0);
    source.Play();
    ASSERT_GT(TimeAfter(source, 0.0f), 0.0f) << "the device mixes";

    rig.device.Pause();
    const float heldAt = source.Time();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FLOAT_EQ(source.Time(), heldAt) << "no time passes for a sound while the app is away";
    EXPECT_TRUE(source.IsPlaying());

    rig.device.Resume();
    EXPECT_GT(TimeAfter(source, heldAt), heldAt);
    EXPECT_LT(source.Time(), heldAt + 5.0f);
}

// A window's start opens the sound device after its first frame, so that frame is on screen sooner; a pause
// that came first still holds the device once it opens.
TEST(AudioDevice, ADeviceOpenedAfterTheFirstFrameIsLiveFromTheSecondAndKeepsAnEarlierPause) {
    {
        Rig rig(AudioDevice::Output::Default, true);
        EXPECT_FALSE(rig.device.Live());
        rig.engine.RunFrames(1);
        EXPECT_FALSE(rig.device.Live()) << "nothing is opened during the first frame";
        rig.engine.RunFrames(1);
        if (!rig.device.Live()) GTEST_SKIP() << "no playback device";
        EXPECT_FALSE(rig.device.Paused());
    }
    Rig rig(AudioDevice::Output::Default, true);
    rig.device.Pause();
    rig.engine.RunFrames(2);
    ASSERT_TRUE(rig.device.Live());
    EXPECT_TRUE(rig.device.Paused());
    AudioSource& source = rig.Source();
    source.clip = audiotest::Tone(30.0);
    source.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FLOAT_EQ(source.Time(), 0.0f) << "a sound started while paused waits for the return";
    rig.device.Resume();
    EXPECT_GT(TimeAfter(source, 0.0f), 0.0f);
}

TEST(AudioDevice, ASourceWithNoClipPlaysNothing) {
    Rig rig(AudioDevice::Output::Loopback);
    AudioSource& source = rig.Source();
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    rig.engine.RunFrames(2);
    EXPECT_LE(RenderPeak(rig.device, 0.05), SILENT);
}

} // namespace
