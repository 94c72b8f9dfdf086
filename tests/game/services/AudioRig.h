// A headless engine with the registry pointing at it, a memory-only preference store and, on request,
// OpenAL Soft's loopback device, for the tests of the sound effects and the audio manager.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "game/core/StaticHelper.h"
#include "game/services/AudioManager.h"
#include "game/services/PersistentData.h"
#include "game/services/SoundEffect.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace audiotest {

class AudioRig {
public:
    explicit AudioRig(bool loopback = false) {
        game::AudioManager::ResetForTests();
        game::StaticHelper::Clear();
        game::StaticHelper::Init(engine);
        game::PersistentData::SetStore(&store);
        game::PersistentData::ClearStateChangedReferences();
        if (loopback) device = &engine::AudioDevice::Install(engine, engine::AudioDevice::Output::Loopback);
    }
    ~AudioRig() {
        engine.Shutdown();
        game::AudioManager::ResetForTests();
        game::StaticHelper::Clear();
        game::PersistentData::ClearStateChangedReferences();
        game::PersistentData::SetStore(nullptr);
    }
    AudioRig(const AudioRig&) = delete;
    AudioRig& operator=(const AudioRig&) = delete;

    static std::shared_ptr<const engine::SoundClip> Tone(double seconds, std::string name = "tone") {
        const int rate = 22050;
        std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(12000.0 * std::sin(0.12 * static_cast<double>(i)));
        return std::make_shared<const engine::SoundClip>(std::move(name), 1, rate, std::move(samples));
    }
    // An effect of `clipCount` tones, each `seconds` long and named "clip<i>".
    static std::unique_ptr<game::SoundEffect> Effect(int clipCount, double seconds = 1.0) {
        auto effect = std::make_unique<game::SoundEffect>();
        effect->name = "test_effect";
        for (int i = 0; i < clipCount; ++i)
            effect->clips.push_back(Tone(seconds, "clip" + std::to_string(i)));
        return effect;
    }
    game::AudioManager& Manager() { return *game::AudioManager::Instance(); }
    // Runs whole frames until the game time has advanced by `seconds`.
    void Advance(double seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds * 60.0))); }
    // The loudest sample of the next `seconds` the loopback device mixes, after 20 ms for ramps to settle.
    int RenderPeak(double seconds) {
        std::vector<std::int16_t> out(
            static_cast<std::size_t>((seconds + 0.02) * engine::AudioDevice::LOOPBACK_RATE) * 2);
        device->RenderSamples(out.data(), static_cast<int>(out.size() / 2));
        int peak = 0;
        for (std::size_t i = static_cast<std::size_t>(0.02 * engine::AudioDevice::LOOPBACK_RATE) * 2;
             i < out.size(); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(out[i])));
        return peak;
    }

    engine::Engine engine{true};
    engine::Prefs store;
    engine::AudioDevice* device = nullptr;
};

} // namespace audiotest
