// The audio layer's cost in the frame loop, on OpenAL Soft's loopback device (real OpenAL calls, no sound
// card): a frame with 16 sources playing against the same frame with none (time, and heap allocations per
// steady-state frame, goal 0); a sound effect's play call through the pooled manager against starting a
// bare source; and how many frames pass from a finger landing on a button to its click sound coming out of
// the mixer, with 1/60 s of samples mixed after every frame as a real device would.
#include "bench/support/AllocationsPerFrame.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIScreen.h"
#include "game/core/DataFolder.h"
#include "game/core/StaticHelper.h"
#include "game/services/Audio.h"
#include "game/services/AudioManager.h"
#include "game/services/PersistentData.h"
#include "game/services/SoundEffect.h"
#include "game/services/SoundLibrary.h"
#include "game/ui/UIBuilder.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/SceneFixture.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int SOURCES = 16;
constexpr int FRAME_SAMPLES = engine::AudioDevice::LOOPBACK_RATE / 60;

std::shared_ptr<const engine::SoundClip> Tone(double seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 22050));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(9000.0 * std::sin(0.1 * static_cast<double>(i)));
    return std::make_shared<const engine::SoundClip>("tone", 1, 22050, std::move(samples));
}

// A headless engine on the loopback device with the registry pointing at it.
class AudioScene {
public:
    AudioScene() : device(engine::AudioDevice::Install(engine, engine::AudioDevice::Output::Loopback)) {
        engine::Log::SetConsoleEnabled(false);
        game::AudioManager::ResetForTests();
        game::StaticHelper::Init(engine);
        game::PersistentData::SetStore(&prefs);
    }
    ~AudioScene() {
        engine.Shutdown();
        game::AudioManager::ResetForTests();
        game::StaticHelper::Clear();
        game::PersistentData::SetStore(nullptr);
    }
    AudioScene(const AudioScene&) = delete;
    AudioScene& operator=(const AudioScene&) = delete;

    engine::Prefs prefs;
    engine::Engine engine{true};
    engine::AudioDevice& device;
};

void StartSources(AudioScene& scene, int count, bool positional) {
    const auto clip = Tone(1.0);
    for (int i = 0; i < count; ++i) {
        auto& source = scene.engine.ActiveScene().CreateObject("Source").AddComponent<engine::AudioSource>();
        source.clip = clip;
        source.loop = true;
        source.spatialBlend = positional && i % 2 == 0 ? 1.0f : 0.0f;
        source.Play();
    }
    scene.engine.RunFrames(5);
}

void BM_FrameWith16PlayingSources(benchmark::State& state) {
    AudioScene scene;
    StartSources(scene, SOURCES, true);
    benchsupport::RunCountingAllocations(state, [&] { scene.engine.Frame(); });
    state.counters["sources"] = SOURCES;
}
BENCHMARK(BM_FrameWith16PlayingSources)->Unit(benchmark::kMicrosecond);

void BM_FrameWithNoSources(benchmark::State& state) {
    AudioScene scene;
    StartSources(scene, 0, false);
    benchsupport::RunCountingAllocations(state, [&] { scene.engine.Frame(); });
}
BENCHMARK(BM_FrameWithNoSources)->Unit(benchmark::kMicrosecond);

// The steady state of a busy effect: its one source is restarted with a chosen clip on every call.
void BM_SoundEffectPlay(benchmark::State& state) {
    AudioScene scene;
    game::SoundEffect effect;
    effect.name = "bench";
    effect.clips = {Tone(0.5), Tone(0.5), Tone(0.5)};
    effect.mode = game::SoundEffect::Mode::RandomNonLast;
    effect.concurrentLimit = game::SoundEffect::ConcurrentLimit::RestartOldest;
    effect.maxConcurrentSounds = 1;
    effect.Play();
    benchsupport::RunCountingAllocations(state, [&] { benchmark::DoNotOptimize(effect.Play()); });
}
BENCHMARK(BM_SoundEffectPlay)->Unit(benchmark::kMicrosecond);

void BM_BareSourcePlay(benchmark::State& state) {
    AudioScene scene;
    auto& source = scene.engine.ActiveScene().CreateObject("Source").AddComponent<engine::AudioSource>();
    source.clip = Tone(0.5);
    source.Play();
    benchsupport::RunCountingAllocations(state, [&] { source.Play(); });
}
BENCHMARK(BM_BareSourcePlay)->Unit(benchmark::kMicrosecond);

// A finger lands on a button whose click plays the shipped click sound and lifts a frame later; frames are
// counted from the one that delivers the press until the mixed output carries the click.
void BM_FingerToSoundFrames(benchmark::State& state) {
    double frames = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::SceneFixture fixture;
        engine::AudioDevice& device =
            engine::AudioDevice::Install(fixture.engine, engine::AudioDevice::Output::Loopback);
        engine::PointerRouter& router = engine::PointerRouter::Install(fixture.engine);
        router.Screen().SetSize({1080.0f, 1920.0f});
        engine::Prefs prefs;
        engine::Log::SetConsoleEnabled(false);
        game::AudioManager::ResetForTests();
        game::StaticHelper::Init(fixture.engine);
        game::PersistentData::SetStore(&prefs);
        // Held back so the library is in place before the component's creation step, as the scene builder
        // does.
        fixture.engine.BeginBatch();
        auto& audio = fixture.Scene().CreateObject("Audio").AddComponent<game::Audio>();
        audio.sounds = std::make_shared<game::SoundLibrary>(game::DataFolder::Resolve());
        game::StaticHelper::audio = &audio;
        fixture.engine.EndBatch();
        engine::Canvas& canvas = game::UIBuilder::Canvas(fixture.Scene(), "Canvas");
        engine::Button& button = game::UIBuilder::RoundedButton(canvas.Object(), "Button", "OK", {400, 200});
        const engine::Subscription click =
            button.OnClick.Subscribe([] { game::Audio::PlayNamed(&game::Audio::uiClick); });
        fixture.Frames(3);
        std::vector<std::int16_t> mix(static_cast<std::size_t>(FRAME_SAMPLES) * 2);
        state.ResumeTiming();
        int count = 0;
        bool heard = false;
        fixture.Down({540, 960});
        for (; count < 60 && !heard; ++count) {
            if (count == 1)
                fixture.Up({540, 960});
            else if (count > 0)
                fixture.engine.Frame();
            device.RenderSamples(mix.data(), FRAME_SAMPLES);
            for (std::int16_t s : mix)
                heard = heard || std::abs(static_cast<int>(s)) > 64;
        }
        frames += count;
        state.PauseTiming();
        fixture.engine.Shutdown();
        game::AudioManager::ResetForTests();
        game::StaticHelper::Clear();
        game::PersistentData::SetStore(nullptr);
        state.ResumeTiming();
    }
    state.counters["frames_to_sound"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FingerToSoundFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
