/*
 * Saves a baked font's tables and atlas alpha to one binary file and restores them. The file holds
 * a header that identifies the font bytes and settings, then metrics, glyph records, kerning
 * pairs, alpha bytes and a closing checksum. Both directions build the header with the same
 * function, and the fields after it must be read in exactly the order they are written. Reading
 * parses into local variables and fills the font only once each check has passed, so a rejected
 * file leaves it ready for baking.
 */
#include "engine/render/FontAtlasCache.h"

#include "engine/data/AtomicFile.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

constexpr char MAGIC[8] = {'R', 'S', 'F', 'A', 'T', 'L', 'A', 'S'};
// Written in the machine's order; a file from a machine of the other order reads this swapped.
constexpr std::uint32_t BYTE_ORDER_MARK = 0x01020304u;
// Also the greatest height Font::Bake tries, so a taller atlas cannot come from a bake.
constexpr int MAX_ATLAS_SIDE = 8192;
constexpr std::size_t CHECKSUM_BYTES = sizeof(std::uint64_t);

// Appends each value as its raw bytes in machine order. Fields go in one at a time, so no struct
// padding reaches the file.
class ByteWriter {
public:
    template <typename T> void Put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const char*>(&value);
        bytes.append(p, sizeof(T));
    }
    void PutBytes(const void* data, std::size_t size) { bytes.append(static_cast<const char*>(data), size); }
    std::string bytes;
};

// Walks a byte range it does not own, which must outlive it. A read that does not fit returns
// false and leaves both the position and the output unchanged.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes(bytes) {}
    template <typename T> bool Get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        // The position moves only after this test, so it never passes the end and the subtraction
        // cannot wrap below zero.
        if (bytes.size() - at < sizeof(T)) return false;
        // Copied rather than cast, because a field may start at an address not aligned for its
        // type.
        std::memcpy(&value, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    bool GetBytes(void* out, std::size_t size) {
        if (bytes.size() - at < size) return false;
        std::memcpy(out, bytes.data() + at, size);
        at += size;
        return true;
    }
    std::size_t Left() const { return bytes.size() - at; }

private:
    std::string_view bytes;
    std::size_t at = 0;
};

// Everything the bake depends on, in the order the file keeps it.
std::string Header(std::string_view fontBytes, const FontBakeSettings& settings) {
    ByteWriter w;
    w.PutBytes(MAGIC, sizeof(MAGIC));
    w.Put(FontAtlasCache::FORMAT_VERSION);
    w.Put(BYTE_ORDER_MARK);
    w.Put(FontAtlasCache::Hash(fontBytes));
    w.Put(static_cast<std::uint64_t>(fontBytes.size()));
    w.Put(settings.bakeSize);
    w.Put(static_cast<std::int32_t>(settings.padding));
    w.Put(static_cast<std::int32_t>(settings.atlasWidth));
    // The count comes before the ranges, each of which adds eight bytes; the seven default ranges
    // add 56. Reordering the ranges changes the header and so causes a new bake.
    w.Put(static_cast<std::uint32_t>(settings.ranges.size()));
    for (const auto& [first, last] : settings.ranges) {
        w.Put(static_cast<std::uint32_t>(first));
        w.Put(static_cast<std::uint32_t>(last));
    }
    return w.bytes;
}

// A power of two shares no bit with the number below it: 64 & 63 is 0, but 96 & 95 is 64. The
// first test keeps out 0 and negatives.
bool IsPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

} // namespace

// 64-bit FNV-1a, used both to identify the font bytes and as the file's checksum. Changing it
// makes existing files fail to match.
std::uint64_t FontAtlasCache::Hash(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
        // would change the upper bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

FontAtlasCache::ReadResult FontAtlasCache::Read(const std::filesystem::path& file, std::string_view fontBytes,
                                                const FontBakeSettings& settings, Font& font) {
    using Status = ReadResult::Status;
    const auto rejected = [](std::string reason) { return ReadResult{Status::Rejected, std::move(reason)}; };
    std::error_code error;
    const auto fileStatus = std::filesystem::status(file, error);
    // A failed status query also counts as missing, so Font::Load bakes without a warning.
    if (error || !std::filesystem::exists(fileStatus)) return {Status::Missing, {}};
    if (!std::filesystem::is_regular_file(fileStatus)) return rejected("not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return rejected("its size cannot be read");
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > MAX_FILE_BYTES) return rejected(fmt::format("{} bytes is too large for a font atlas", size));
    std::string bytes(static_cast<std::size_t>(size), '\0');
    {
        std::ifstream in(file, std::ios::binary);
        // Reading fewer bytes than asked sets the stream's fail state, so a file that shrank after
        // it was measured is rejected here.
        if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            return rejected("it cannot be read");
    }

    const std::string expected = Header(fontBytes, settings);
    constexpr std::size_t VERSION_END = sizeof(MAGIC) + sizeof(std::uint32_t);
    if (bytes.size() < VERSION_END || std::memcmp(bytes.data(), MAGIC, sizeof(MAGIC)) != 0)
        return rejected("field 'magic': not a font atlas");
    std::uint32_t version = 0;
    std::memcpy(&version, bytes.data() + sizeof(MAGIC), sizeof(version));
    // Tested ahead of the checksum and header, so a file in another format is reported as that and
    // not as damage.
    if (version != FORMAT_VERSION)
        return rejected(fmt::format("field 'version': format {}, not {}", version, FORMAT_VERSION));
    // Also keeps the subtractions of CHECKSUM_BYTES below from wrapping.
    if (bytes.size() < expected.size() + CHECKSUM_BYTES) return rejected("the file is truncated");
    std::uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - CHECKSUM_BYTES, CHECKSUM_BYTES);
    const std::string_view content(bytes.data(), bytes.size() - CHECKSUM_BYTES);
    if (stored != Hash(content)) return rejected("field 'checksum': the file is damaged or truncated");
    // One byte comparison covers the font's hash and size, the byte order and the bake settings.
    if (content.substr(0, expected.size()) != expected)
        return rejected("field 'header': baked from another font file or other bake settings");

    // The checksum holds, so what follows was written by Write; the checks below keep a file that merely
    // looks whole from indexing out of bounds.
    ByteReader r(content.substr(expected.size()));
    float ascent = 0, descent = 0, lineGap = 0, bakeSize = 0, maxOutline = 0;
    std::int32_t fallback = -1;
    std::uint32_t glyphCount = 0;
    if (!r.Get(ascent) || !r.Get(descent) || !r.Get(lineGap) || !r.Get(bakeSize) || !r.Get(maxOutline) ||
        !r.Get(fallback) || !r.Get(glyphCount))
        return rejected("field 'metrics': cut short");
    // Each record takes 40 bytes, a codepoint and nine floats, so 4000 bytes left allow at most
    // 100 glyphs. Dividing avoids an overflowing product, and the test comes before the vector is
    // sized from the count.
    if (glyphCount == 0 || glyphCount > r.Left() / (sizeof(std::uint32_t) + 9 * sizeof(float)))
        return rejected(fmt::format("field 'glyphs': {} glyphs do not fit the file", glyphCount));
    if (fallback < 0 || static_cast<std::uint32_t>(fallback) >= glyphCount)
        return rejected(fmt::format("field 'fallback': {} is not a glyph", fallback));
    std::vector<Font::Glyph> glyphs(glyphCount);
    std::array<int, 256> latin{};
    latin.fill(-1);
    std::unordered_map<char32_t, int> others;
    for (std::uint32_t i = 0; i < glyphCount; ++i) {
        std::uint32_t codepoint = 0;
        Font::Glyph& g = glyphs[i];
        if (!r.Get(codepoint) || !r.Get(g.uvMin.x) || !r.Get(g.uvMin.y) || !r.Get(g.uvMax.x) ||
            !r.Get(g.uvMax.y) || !r.Get(g.offset.x) || !r.Get(g.offset.y) || !r.Get(g.size.x) ||
            !r.Get(g.size.y) || !r.Get(g.advance))
            return rejected("field 'glyphs': cut short");
        const int slot = static_cast<int>(i);
        // A second slot for the same codepoint would replace the first in the lookup and leave
        // that glyph unreachable.
        const bool taken = codepoint < 256 ? latin[codepoint] >= 0 : others.count(codepoint) > 0;
        if (taken) return rejected(fmt::format("field 'glyphs': U+{:04X} appears twice", codepoint));
        if (codepoint < 256)
            latin[codepoint] = slot;
        else
            others[static_cast<char32_t>(codepoint)] = slot;
    }
    std::uint32_t pairCount = 0;
    // Twelve bytes a pair, bounded before reserve allocates for the count.
    if (!r.Get(pairCount) || pairCount > r.Left() / (sizeof(std::uint64_t) + sizeof(float)))
        return rejected("field 'kerning': cut short");
    std::unordered_map<std::uint64_t, float> kerning;
    kerning.reserve(pairCount);
    for (std::uint32_t i = 0; i < pairCount; ++i) {
        std::uint64_t key = 0;
        float value = 0;
        if (!r.Get(key) || !r.Get(value)) return rejected("field 'kerning': cut short");
        kerning[key] = value;
    }
    std::int32_t width = 0, height = 0;
    if (!r.Get(width) || !r.Get(height)) return rejected("field 'atlas': cut short");
    // Only the height must be a power of two: Bake doubles it from 64, while the width comes from
    // the settings unrounded.
    if (width <= 0 || width > MAX_ATLAS_SIDE || !IsPowerOfTwo(height) || height > MAX_ATLAS_SIDE)
        return rejected(fmt::format("field 'atlas': {} x {} is not an atlas size", width, height));
    const std::size_t texels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The alpha bytes must fill the rest exactly, so surplus bytes are rejected too, and the
    // GetBytes below cannot run short.
    if (r.Left() != texels)
        return rejected(
            fmt::format("field 'atlas': {} bytes where {} x {} needs {}", r.Left(), width, height, texels));
    PixelImage image(width, height, {255, 255, 255, 0});
    std::vector<std::uint8_t> alpha(texels);
    r.GetBytes(alpha.data(), alpha.size());
    for (std::size_t i = 0; i < texels; ++i)
        image.Data()[i * 4 + 3] = alpha[i];

    // No check remains from here on, so the font is never left with part of a rejected file.
    font.ascent = ascent;
    font.descent = descent;
    font.lineGap = lineGap;
    font.bakeSize = bakeSize;
    font.maxOutline = maxOutline;
    font.fallback = fallback;
    font.glyphs = std::move(glyphs);
    font.latin = latin;
    font.others = std::move(others);
    font.kerning = std::move(kerning);
    font.atlas = std::make_shared<Texture>(std::move(image), "Font atlas " + font.name);
    // The filter is not stored in the file, so it is set here to match what Bake sets.
    font.atlas->SetFilter(Texture::Filter::Linear);
    return {Status::Loaded, {}};
}

bool FontAtlasCache::Write(const std::filesystem::path& file, std::string_view fontBytes,
                           const FontBakeSettings& settings, const Font& font, std::string& failure) {
    if (!font.atlas || font.glyphs.empty()) {
        failure = "the font has no baked atlas";
        return false;
    }
    ByteWriter w;
    w.bytes = Header(fontBytes, settings);
    w.Put(font.ascent);
    w.Put(font.descent);
    w.Put(font.lineGap);
    w.Put(font.bakeSize);
    w.Put(font.maxOutline);
    w.Put(static_cast<std::int32_t>(font.fallback));
    w.Put(static_cast<std::uint32_t>(font.glyphs.size()));
    // Turns the lookups round to get the codepoint of each slot. Bake gives a codepoint one slot
    // only, so each entry is filled once, and the map's iteration order does not matter.
    std::vector<std::uint32_t> codes(font.glyphs.size());
    for (std::size_t c = 0; c < font.latin.size(); ++c)
        if (font.latin[c] >= 0)
            codes[static_cast<std::size_t>(font.latin[c])] = static_cast<std::uint32_t>(c);
    for (const auto& [c, slot] : font.others)
        codes[static_cast<std::size_t>(slot)] = static_cast<std::uint32_t>(c);
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        const Font::Glyph& g = font.glyphs[i];
        w.Put(codes[i]);
        // Read takes these nine floats back in this same order, so a change here needs the same
        // change there and a new FORMAT_VERSION.
        for (const float v : {g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y, g.offset.x, g.offset.y, g.size.x,
                              g.size.y, g.advance})
            w.Put(v);
    }
    // Sorted, so the same bake always writes the same bytes.
    std::vector<std::pair<std::uint64_t, float>> pairs(font.kerning.begin(), font.kerning.end());
    std::sort(pairs.begin(), pairs.end());
    w.Put(static_cast<std::uint32_t>(pairs.size()));
    for (const auto& [key, value] : pairs) {
        w.Put(key);
        w.Put(value);
    }
    const PixelImage& image = font.atlas->Image();
    w.Put(static_cast<std::int32_t>(image.Width()));
    w.Put(static_cast<std::int32_t>(image.Height()));
    const std::size_t texels =
        static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height());
    std::string alpha(texels, '\0');
    // Only alpha is kept, a quarter of the image; the colour is white throughout and Read fills it
    // in again.
    for (std::size_t i = 0; i < texels; ++i)
        alpha[i] = static_cast<char>(image.Data()[i * 4 + 3]);
    w.bytes += alpha;
    // The hash is computed before Put appends it, so it covers all the bytes except its own.
    // Anything added later would break the check in Read.
    w.Put(Hash(w.bytes));

    // A temporary only matters until its rename; one still there belongs to a write that was cut short.
    AtomicFile::RemoveTemporaries(file);
    return AtomicFile::Replace(file, w.bytes, failure, false);
}

} // namespace engine
