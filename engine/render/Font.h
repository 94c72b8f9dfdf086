// A TrueType font baked once into a signed-distance-field atlas: every glyph of the chosen ranges is drawn
// at `bakeSize` pixels per em with `padding` pixels of distance around it, so one atlas serves every text
// size with crisp edges (the UI canvas shader reads the distance with a one-pixel soft edge) and outlines
// come for free up to the padding. Also the font's metrics (advances, pair kerning, line metrics in em
// units), so layout needs no GL. Loading is CPU only; the atlas is an ordinary Texture the renderer uploads
// on first use. Baking takes most of a start's CPU, so Load can keep the result in a cache file
// (FontAtlasCache) and read it back on later starts. Peers: UIFontMetrics measures the UI's text with it and
// hands out its atlas.
#pragma once

#include "engine/data/FileSource.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Texture;

struct FontBakeSettings {
    float bakeSize = 48.0f; // pixels per em in the atlas
    int padding = 8;        // pixels of distance baked around each glyph
    // Inclusive codepoint ranges to bake; codepoints the font lacks are skipped.
    std::vector<std::pair<char32_t, char32_t>> ranges = {{0x20, 0x7E},     {0xA0, 0xFF},     {0x2013, 0x2014},
                                                         {0x2018, 0x201E}, {0x2022, 0x2022}, {0x2026, 0x2026},
                                                         {0x20AC, 0x20AC}};
    int atlasWidth = 1024; // the height grows in powers of two until every glyph fits
};

class Font {
public:
    struct Glyph {
        glm::vec2 uvMin{0.0f}; // atlas texture coordinates of the quad's lower-left corner
        glm::vec2 uvMax{0.0f};
        glm::vec2 offset{0.0f}; // quad's top left from the pen on the baseline, em units, y down
        glm::vec2 size{0.0f};   // quad size, em units (0 for blank glyphs such as the space)
        float advance = 0.0f;   // em units
    };

    // Null (logged: "Font '<path>': ...") when the file cannot be read or is not a usable font.
    // Font files are a few hundred kilobytes; one this large is not a font of ours.
    static constexpr std::uintmax_t MAX_FONT_FILE_BYTES = 32u * 1024u * 1024u;

    // With a `cacheFile`, the atlas is read from it when it was baked from these bytes with these settings;
    // otherwise it is baked and the file written for the next start. A missing cache is baked quietly, a
    // damaged or outdated one with a warning, and one that cannot be written just means no cache (logged).
    static std::shared_ptr<Font> Load(const std::string& path, const FontBakeSettings& settings = {},
                                      const FileSource& source = FileSource::Platform(),
                                      const std::filesystem::path& cacheFile = {});
    static std::shared_ptr<Font> FromMemory(std::vector<unsigned char> data, std::string name,
                                            const FontBakeSettings& settings = {});
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The atlas value (0..1, in the alpha channel) on a glyph's outline; more inside, less outside.
    static constexpr int EDGE_BYTE = 128;
    static constexpr float EDGE_VALUE = static_cast<float>(EDGE_BYTE) / 255.0f;

    const std::string& Name() const { return name; }
    // The glyph drawn for `codepoint`: its own, else the font's stand-in ('?'); null only for a font with
    // no glyphs at all.
    const Glyph* FindGlyph(char32_t codepoint) const;
    const std::shared_ptr<Texture>& Atlas() const { return atlas; }
    float BakeSize() const { return bakeSize; }
    // The widest outline the baked padding allows, in em units.
    float MaxOutline() const { return maxOutline; }
    // Pairs with a kerning adjustment among the baked glyphs.
    std::size_t KerningPairs() const { return kerning.size(); }

    // Metrics in em units (multiply by the size in pixels). The pen's step from this glyph to the next; a
    // codepoint the font lacks answers for its stand-in.
    float Advance(char32_t codepoint) const;
    // Extra distance between `left` and `right` side by side (usually negative or 0).
    float Kerning(char32_t left, char32_t right) const;
    // Height of the tallest glyphs above the baseline, and depth of the lowest below it (positive).
    float Ascent() const { return ascent; }
    float Descent() const { return descent; }
    // Extra space between one line's descent and the next line's ascent.
    float LineGap() const { return lineGap; }
    // Baseline to baseline.
    float LineHeight() const { return ascent + descent + lineGap; }
    bool HasGlyph(char32_t codepoint) const { return Index(codepoint) >= 0; }

private:
    friend class FontAtlasCache;
    Font() = default;
    static std::shared_ptr<Font> Open(std::vector<unsigned char> bytes, std::string fontName);
    bool Bake(const FontBakeSettings& settings);
    int Index(char32_t codepoint) const;

    struct Face;
    std::string name;
    std::vector<unsigned char> data;
    std::unique_ptr<Face> face;
    std::vector<Glyph> glyphs;
    std::array<int, 256> latin{}; // glyph index of codepoints below 256, -1 when not baked
    std::unordered_map<char32_t, int> others;
    std::unordered_map<std::uint64_t, float> kerning;
    int fallback = -1;
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;
    float bakeSize = 0.0f;
    float maxOutline = 0.0f;
    std::shared_ptr<Texture> atlas;
};

} // namespace engine
