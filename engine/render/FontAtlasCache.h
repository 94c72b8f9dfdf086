// The baked atlas of a Font (glyph metrics, kerning and the distance-field pixels) kept in a file, so a
// start after the first reads it instead of baking the TTF again. The file's header holds what the bake
// depended on: a format version, the font file's FNV-1a 64 hash and length, the bake settings and the glyph
// ranges; a file whose header differs, or whose trailing checksum does not match its bytes, is not used.
// Files are written to a temporary beside the cache and renamed over it, so a cut write never leaves a
// half file under the cache's name. Peers: Font::Load reads and writes it when handed a cache file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Font;
struct FontBakeSettings;

class FontAtlasCache {
public:
    // Raised whenever the layout of the file changes; older files are baked again.
    static constexpr std::uint32_t FORMAT_VERSION = 1;
    // Larger than any atlas of ours (1024 x 8192 alpha bytes and the metrics); a bigger file is not a cache.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 16u * 1024u * 1024u;

    struct ReadResult {
        enum class Status { Loaded, Missing, Rejected };
        Status status = Status::Missing;
        std::string reason; // why a Rejected file was not used
    };

    // FNV-1a 64 of `bytes`.
    static std::uint64_t Hash(std::string_view bytes);

    // Fills `font`'s glyphs, metrics and atlas from `file` when its header matches `fontBytes` and
    // `settings`; `font` is left as it was otherwise.
    static ReadResult Read(const std::filesystem::path& file, std::string_view fontBytes,
                           const FontBakeSettings& settings, Font& font);
    // Writes `font`'s baked atlas to `file`; false with `failure` filled when it cannot.
    static bool Write(const std::filesystem::path& file, std::string_view fontBytes,
                      const FontBakeSettings& settings, const Font& font, std::string& failure);
};

} // namespace engine
