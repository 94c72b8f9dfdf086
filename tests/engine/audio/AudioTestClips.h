// Clips made in memory for the audio tests: a steady tone, and WAV files built byte by byte.
#pragma once

#include "engine/audio/SoundClip.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audiotest {

inline std::shared_ptr<const engine::SoundClip> Tone(double seconds, double hz = 440.0, int rate = 22050,
                                                     std::string name = "tone") {
    // The count is cut to a whole number: 0.5 seconds at 22050 gives 11025 mono samples. The
    // amplitude of 12000 stays well inside the 16-bit limit of 32767.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(
            12000.0 * std::sin(6.283185307179586 * hz * static_cast<double>(i) / rate));
    return std::make_shared<const engine::SoundClip>(std::move(name), 1, rate, std::move(samples));
}

// Expects `bits` to be 8 or 16 and the samples of all channels interleaved in one list. Format 1
// is plain PCM.
inline std::vector<unsigned char> WavBytes(int channels, int rate, int bits, const std::vector<int>& samples,
                                           int format = 1) {
    std::vector<unsigned char> out;
    auto u32 = [&](std::uint32_t v) {
        // WAV numbers are little-endian, so the lowest byte goes first.
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](int v) {
        out.push_back(static_cast<unsigned char>(v & 0xFF));
        out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * static_cast<std::size_t>(bits / 8));
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. Two 16-bit samples give 40, in a file of 48 bytes.
    u32(36 + bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(channels * bits / 8);
    u16(bits);
    tag("data");
    u32(bytes);
    for (int v : samples) {
        if (bits == 16)
            u16(v);
        else
            out.push_back(static_cast<unsigned char>(v));
    }
    return out;
}

// The loudest absolute sample.
inline int Peak(const std::vector<std::int16_t>& samples) {
    // Starting at 0 makes an empty list silent. Widening to int first lets -32768 become 32768,
    // which 16 bits cannot hold.
    int peak = 0;
    for (std::int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

} // namespace audiotest
