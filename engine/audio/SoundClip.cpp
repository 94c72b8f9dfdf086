/*
 * Turns the bytes of an .ogg or .wav file into 16-bit interleaved samples, or returns null after
 * one warning. Load reads the file and picks the decoder. Each decoder checks the container first,
 * then channels and rate, then the length, and only then allocates the sample buffer. The Ogg path
 * walks the pages itself to check the comment header before stb_vorbis sees the bytes; the WAV
 * path collects its chunks first and interprets them afterwards, so their order in the file does
 * not matter.
 */
#include "engine/audio/SoundClip.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <optional>
#include <span>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace engine {

namespace {

// The same limit on the file as on the decoded sound: a clip file is never larger than its raw samples.
constexpr std::uintmax_t MAX_FILE_BYTES = 16u * 1024u * 1024u;

// Only logs; each caller returns null right after it, which keeps a failed load to one warning.
void Refuse(const std::string& name, std::string_view what) {
    Log::Warning(fmt::format("Sound clip {}: {}; it plays as silence", name, what));
}

// Builds the value byte by byte, so neither alignment nor the host's byte order matters: 44 AC 00
// 00 (hex) gives 44100. Each byte is widened before its shift, since a high top byte would not fit
// a signed int.
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8u |
           static_cast<std::uint32_t>(p[2]) << 16u | static_cast<std::uint32_t>(p[3]) << 24u;
}

std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8u);
}

// The second packet of an Ogg stream (a Vorbis stream's comment header), gathered across pages; nothing when
// the pages end before it does.
std::optional<std::vector<unsigned char>> SecondPacket(std::span<const unsigned char> bytes) {
    constexpr std::size_t HEADER = 27;
    std::vector<unsigned char> packet;
    int packets = 0;
    std::size_t at = 0;
    while (at + HEADER <= bytes.size() && std::memcmp(bytes.data() + at, "OggS", 4) == 0) {
        const std::size_t segments = bytes[at + 26];
        // The page header is followed by a table of `segments` length bytes, and the page's data
        // starts after that table.
        std::size_t data = at + HEADER + segments;
        if (data > bytes.size()) return std::nullopt;
        for (std::size_t s = 0; s < segments; ++s) {
            const std::size_t length = bytes[at + HEADER + s];
            if (data + length > bytes.size()) return std::nullopt;
            // Only segments after the end of the first packet are gathered; `packets` counts the
            // packets completed so far, across pages.
            if (packets == 1)
                packet.insert(packet.end(), bytes.begin() + static_cast<std::ptrdiff_t>(data),
                              bytes.begin() + static_cast<std::ptrdiff_t>(data + length));
            data += length;
            // A segment of 255 bytes means the packet goes on, and a shorter one ends it. A
            // 300-byte packet is stored as 255 and 45, a 510-byte one as 255, 255 and 0.
            if (length < 255 && ++packets == 2) return packet;
        }
        at = data;
    }
    return std::nullopt;
}

// Whether the comment header's lengths stay inside it. The decoder trusts them and reads past the packet's
// end byte by byte, which on a damaged file takes minutes.
bool CommentsFit(std::span<const unsigned char> bytes) {
    const std::optional<std::vector<unsigned char>> packet = SecondPacket(bytes);
    if (!packet) return false;
    std::size_t at = 7; // the packet type and "vorbis"
    // Steps over one length-prefixed string. `at` never passes the packet's end, which keeps the
    // subtractions from `size()` here and below from wrapping.
    auto skipCounted = [&packet, &at]() {
        if (at + 4 > packet->size()) return false;
        const std::uint32_t length = Le32(packet->data() + at);
        at += 4;
        if (length > packet->size() - at) return false;
        at += length;
        return true;
    };
    if (!skipCounted()) return false; // the vendor
    if (at + 4 > packet->size()) return false;
    const std::uint32_t comments = Le32(packet->data() + at);
    at += 4;
    // Each comment takes at least its 4-byte length, so a count above a quarter of the remaining
    // bytes cannot be true. With 40 bytes left, 10 comments pass and 11 are refused.
    if (comments > (packet->size() - at) / 4) return false;
    for (std::uint32_t i = 0; i < comments; ++i)
        if (!skipCounted()) return false;
    return true;
}

// Both decoders call this before they size a buffer or divide by the channel count; it accepts
// mono and stereo, with both rate limits included.
bool Plausible(int channels, int sampleRate) {
    return channels >= 1 && channels <= 2 && sampleRate >= 8000 && sampleRate <= 192000;
}

} // namespace

// Stores its arguments unchecked. `channels` and `sampleRate` must not be zero, because FrameCount
// and Duration divide by them.
SoundClip::SoundClip(std::string clipName, int channelCount, int rate, std::vector<std::int16_t> data)
    : name(std::move(clipName)), channels(channelCount), sampleRate(rate), samples(std::move(data)) {}

std::shared_ptr<const SoundClip> SoundClip::Load(const std::filesystem::path& path,
                                                 const FileSource& source) {
    const std::string name = path.generic_string();
    const FileRead read = source.Read(name, MAX_FILE_BYTES);
    if (read.problem == FileRead::Problem::TooLarge) {
        Refuse(name, fmt::format("the file is {} bytes, more than a game sound", read.size));
        return nullptr;
    }
    if (!read.Ok()) {
        Refuse(name, "the file cannot be read (" + read.Describe(MAX_FILE_BYTES) + ")");
        return nullptr;
    }
    const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(read.bytes.data()),
                                               read.bytes.size());
    // The extension alone chooses the decoder, and the comparison is case-sensitive; the decoder
    // then checks that the content matches.
    const std::string extension = path.extension().string();
    if (extension == ".ogg") return DecodeOgg(bytes, name);
    if (extension == ".wav") return DecodeWav(bytes, name);
    Refuse(name, "not an .ogg or .wav file");
    return nullptr;
}

std::shared_ptr<const SoundClip> SoundClip::DecodeOgg(std::span<const unsigned char> bytes,
                                                      const std::string& name) {
    if (!CommentsFit(bytes)) {
        Refuse(name, "not a readable Ogg Vorbis stream (its comment header is damaged or missing)");
        return nullptr;
    }
    int error = 0;
    // The decoder reads straight from `bytes` without copying them, so they must stay valid until
    // it is closed. Every return after a successful open closes it first.
    stb_vorbis* vorbis =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!vorbis) {
        Refuse(name, fmt::format("not a readable Ogg Vorbis stream (decoder error {})", error));
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const int channels = info.channels;
    const int rate = static_cast<int>(info.sample_rate);
    if (!Plausible(channels, rate)) {
        stb_vorbis_close(vorbis);
        Refuse(name, fmt::format("{} channels at {} Hz is not a game sound", channels, rate));
        return nullptr;
    }
    // Counted per channel, so the limit at 44100 Hz is 5292000 frames for mono and stereo alike. A
    // length of 0 leaves the buffer empty, and the stream is refused below as holding no samples.
    const unsigned frames = stb_vorbis_stream_length_in_samples(vorbis);
    if (frames > MAX_SECONDS * rate) {
        stb_vorbis_close(vorbis);
        Refuse(name, fmt::format("it lasts more than {} s", MAX_SECONDS));
        return nullptr;
    }
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    std::size_t done = 0;
    while (done < samples.size()) {
        const int got = stb_vorbis_get_samples_short_interleaved(vorbis, channels, samples.data() + done,
                                                                 static_cast<int>(samples.size() - done));
        // The stream may end before its stated length; what was decoded until then is kept.
        if (got <= 0) break;
        // The call takes its room in single samples but returns frames per channel: 1024 stereo
        // frames fill 2048 entries.
        done += static_cast<std::size_t>(got) * static_cast<std::size_t>(channels);
    }
    stb_vorbis_close(vorbis);
    if (done == 0) {
        Refuse(name, "the Ogg Vorbis stream holds no samples");
        return nullptr;
    }
    // Cuts off the part that was never filled, which would otherwise play as silence and lengthen
    // Duration.
    samples.resize(done);
    return std::make_shared<const SoundClip>(name, channels, rate, std::move(samples));
}

std::shared_ptr<const SoundClip> SoundClip::DecodeWav(std::span<const unsigned char> bytes,
                                                      const std::string& name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        Refuse(name, "not a RIFF WAVE file");
        return nullptr;
    }
    std::optional<std::span<const unsigned char>> format;
    std::optional<std::span<const unsigned char>> data;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t length = Le32(bytes.data() + at + 4);
        const std::size_t body = at + 8;
        // Compares with the bytes left rather than adding `length` to `body`, a sum that could
        // wrap where size_t has 32 bits.
        if (length > bytes.size() - body) {
            // A data chunk cut short by a truncated file keeps what arrived; any other torn chunk is fatal.
            if (std::memcmp(bytes.data() + at, "data", 4) != 0) break;
            data = bytes.subspan(body);
            break;
        }
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) format = bytes.subspan(body, length);
        if (std::memcmp(bytes.data() + at, "data", 4) == 0) data = bytes.subspan(body, length);
        // Chunks start at even offsets, so an odd length is followed by a padding byte: a 5-byte
        // body moves on by 6.
        at = body + length + (length & 1u);
    }
    // The fields read below end at byte 16, the bit depth being the last of them.
    if (!format || format->size() < 16) {
        Refuse(name, "the WAVE file has no format chunk");
        return nullptr;
    }
    if (!data) {
        Refuse(name, "the WAVE file has no data chunk");
        return nullptr;
    }
    const unsigned char* f = format->data();
    const int kind = Le16(f);
    const int channels = Le16(f + 2);
    // A rate too large for an int turns negative here and fails the lower limit in Plausible.
    const int rate = static_cast<int>(Le32(f + 4));
    const int bits = Le16(f + 14);
    // 1 is integer PCM; 0xFFFE (extensible) is accepted when its samples are plain integers too.
    if ((kind != 1 && kind != 0xFFFE) || (bits != 8 && bits != 16)) {
        Refuse(name, fmt::format("WAVE format {} with {} bits is not 8- or 16-bit PCM", kind, bits));
        return nullptr;
    }
    // Has to come before the sample count, which divides by `channels`.
    if (!Plausible(channels, rate)) {
        Refuse(name, fmt::format("{} channels at {} Hz is not a game sound", channels, rate));
        return nullptr;
    }
    const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
    // Rounds down to whole frames: 7 bytes of 16-bit stereo hold 3 samples, which make 1 frame, so
    // `count` is 2.
    const std::size_t count = data->size() / bytesPerSample / static_cast<std::size_t>(channels) *
                              static_cast<std::size_t>(channels);
    if (count == 0) {
        Refuse(name, "the WAVE file holds no samples");
        return nullptr;
    }
    if (static_cast<double>(count) / channels > MAX_SECONDS * rate) {
        Refuse(name, fmt::format("it lasts more than {} s", MAX_SECONDS));
        return nullptr;
    }
    std::vector<std::int16_t> samples(count);
    const unsigned char* d = data->data();
    // 8-bit WAV samples are unsigned with silence at 128, so they are centred and scaled: 0
    // becomes -32768, 128 becomes 0 and 255 becomes 32512.
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = bits == 16 ? static_cast<std::int16_t>(Le16(d + 2 * i))
                                : static_cast<std::int16_t>((static_cast<int>(d[i]) - 128) * 256);
    return std::make_shared<const SoundClip>(name, channels, rate, std::move(samples));
}

} // namespace engine
