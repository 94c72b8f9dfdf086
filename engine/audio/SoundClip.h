// A decoded sound: 16-bit samples, interleaved when there is more than one channel. Clips are decoded once
// when loaded (Ogg Vorbis or RIFF WAV) and shared by every source that plays them; the audio device uploads
// a clip to the sound card the first time one of its sources plays it.
#pragma once

#include "engine/data/FileSource.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class SoundClip {
public:
    // Anything longer is not a game sound and is refused rather than decoded into memory.
    static constexpr double MAX_SECONDS = 120.0;

    SoundClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    // The clip in the file, chosen by its extension (.ogg or .wav); nothing after one warning naming the
    // file and what is wrong with it (missing, unreadable, not a sound, an unsupported kind of WAV).
    static std::shared_ptr<const SoundClip> Load(const std::filesystem::path& path,
                                                 const FileSource& source = FileSource::Platform());
    // Decodes bytes already in memory; `name` only labels the warnings.
    static std::shared_ptr<const SoundClip> DecodeOgg(std::span<const unsigned char> bytes,
                                                      const std::string& name);
    static std::shared_ptr<const SoundClip> DecodeWav(std::span<const unsigned char> bytes,
                                                      const std::string& name);

    const std::string& Name() const { return name; }
    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    const std::vector<std::int16_t>& Samples() const { return samples; }
    std::size_t FrameCount() const { return samples.size() / static_cast<std::size_t>(channels); }
    double Duration() const { return static_cast<double>(FrameCount()) / sampleRate; }

private:
    std::string name;
    int channels;
    int sampleRate;
    std::vector<std::int16_t> samples;
};

} // namespace engine
