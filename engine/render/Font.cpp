/*
 * Turns font bytes into a packed distance-field atlas with glyph, metric and kerning tables, then
 * answers layout lookups from those tables alone. Loading opens the bytes with stb_truetype, then
 * fills the tables from a cache file or by baking. Baking gives each character a slot, and that
 * number ties together its glyph, font glyph index, bitmap and pack rectangle, so those lists must
 * keep the same order.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/render/FontAtlasCache.h"
#include "engine/render/GlyphDistanceField.h"
#include "engine/render/Texture.h"

// stb_rect_pack must come first: without it stb_truetype declares its own stand-in packer types.
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <fmt/format.h>
#include <iterator>

namespace engine {

namespace {

constexpr int ON_EDGE = Font::EDGE_BYTE;

// Order matters: the left character fills the high 32 bits, so A before V (0x41, 0x56) gives
// 0x0000004100000056, a different key from V before A.
std::uint64_t PairKey(char32_t a, char32_t b) {
    return (static_cast<std::uint64_t>(a) << 32u) | static_cast<std::uint64_t>(b);
}

} // namespace

struct Font::Face {
    // stb_truetype keeps a pointer to the font bytes here, not a copy, so Font::data must stay
    // alive and unmoved while this is used.
    stbtt_fontinfo info{};
    std::vector<int> glyphIndex; // the font's own glyph index per baked glyph
};

// Defaulted here because destroying the unique_ptr needs the complete Face, which the header only
// declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, const FontBakeSettings& settings,
                                 const FileSource& source, const std::filesystem::path& cacheFile) {
    const FileRead read = source.Read(path, MAX_FONT_FILE_BYTES);
    if (!read.Ok()) {
        Log::Error(
            fmt::format("Font '{}': the file cannot be read ({})", path, read.Describe(MAX_FONT_FILE_BYTES)));
        return nullptr;
    }
    // A copy, because the font takes over its bytes while read.bytes is still needed to key the
    // cache.
    std::vector<unsigned char> bytes(read.bytes.begin(), read.bytes.end());
    if (cacheFile.empty()) return FromMemory(std::move(bytes), path, settings);

    // Opening comes before the cache, so bytes that stb_truetype refuses give null whatever the
    // cache holds.
    std::shared_ptr<Font> font = Open(std::move(bytes), path);
    if (!font) return nullptr;
    const FontAtlasCache::ReadResult cached = FontAtlasCache::Read(cacheFile, read.bytes, settings, *font);
    if (cached.status == FontAtlasCache::ReadResult::Status::Loaded) {
        Log::Info(fmt::format("Font '{}': atlas read from {}", path, cacheFile.string()));
        return font;
    }
    if (cached.status == FontAtlasCache::ReadResult::Status::Rejected)
        Log::Warning(
            fmt::format("Font atlas cache {}: {}; baking the font again", cacheFile.string(), cached.reason));
    // Read changes the font only when it succeeds, so after a missing or rejected cache the glyph
    // tables are still empty, as Bake needs.
    if (!font->Bake(settings)) return nullptr;
    std::string failure;
    if (FontAtlasCache::Write(cacheFile, read.bytes, settings, *font, failure))
        Log::Info(fmt::format("Font '{}': atlas baked and kept in {}", path, cacheFile.string()));
    else
        Log::Info(fmt::format("Font '{}': atlas baked, not kept ({})", path, failure));
    return font;
}

std::shared_ptr<Font> Font::FromMemory(std::vector<unsigned char> bytes, std::string fontName,
                                       const FontBakeSettings& settings) {
    std::shared_ptr<Font> font = Open(std::move(bytes), std::move(fontName));
    if (!font || !font->Bake(settings)) return nullptr;
    return font;
}

std::shared_ptr<Font> Font::Open(std::vector<unsigned char> bytes, std::string fontName) {
    std::shared_ptr<Font> font(new Font());
    font->name = std::move(fontName);
    font->data = std::move(bytes);
    font->face = std::make_unique<Face>();
    // The bytes are already in their final place, since info will point into them. Empty data
    // becomes -1 without being read; otherwise index 0 picks the first font of a collection.
    const int offset = font->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->face->info, font->data.data(), offset)) {
        Log::Error(fmt::format("Font '{}': not a TrueType or OpenType font", font->name));
        return nullptr;
    }
    return font;
}

// Needs a freshly opened font, because glyphs are appended without clearing. After false the font
// may be half filled, so callers drop it.
bool Font::Bake(const FontBakeSettings& settings) {
    stbtt_fontinfo& info = face->info;
    bakeSize = std::max(settings.bakeSize, 4.0f);
    // At least 1, since perPixel divides by it. With the default 8, one pixel is worth 16 steps;
    // maxOutline is then 7.2 pixels, or 0.15 em at size 48, where the value is still about 13.
    const int padding = std::max(settings.padding, 1);
    // The scale for an em of one pixel, so it turns font units into em units: with 2048 units per
    // em, an advance of 1024 becomes 0.5.
    const float perUnit = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    const float bakeScale = stbtt_ScaleForMappingEmToPixels(&info, bakeSize);
    int fontAscent = 0, fontDescent = 0, fontGap = 0;
    stbtt_GetFontVMetrics(&info, &fontAscent, &fontDescent, &fontGap);
    ascent = static_cast<float>(fontAscent) * perUnit;
    descent = -static_cast<float>(fontDescent) * perUnit;
    lineGap = static_cast<float>(fontGap) * perUnit;
    // One pixel of distance changes the value by ON_EDGE / padding out of 255.
    const float perPixel = static_cast<float>(ON_EDGE) / static_cast<float>(padding);
    // Stop a little short of the padding so the outline never reaches the atlas value 0.
    maxOutline = static_cast<float>(padding) * 0.9f / bakeSize;

    struct Bitmap {
        unsigned char* pixels = nullptr;
        int width = 0, height = 0, x = 0, y = 0;
    };
    std::vector<Bitmap> bitmaps;
    // The array starts as zeros, which would read as slot 0 for each character, so -1 must be in
    // place before HasGlyph is asked below.
    latin.fill(-1);
    // The c >= first test ends the loop if c wraps to 0 after a range that ends at 0xFFFFFFFF.
    for (const auto& [first, last] : settings.ranges)
        for (char32_t c = first; c <= last && c >= first; ++c) {
            if (HasGlyph(c)) continue;
            const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
            if (index == 0) continue;
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
            Glyph g;
            g.advance = static_cast<float>(advance) * perUnit;
            Bitmap b;
            b.pixels = GlyphDistanceField::Make(info, bakeScale, index, padding, ON_EDGE, perPixel, &b.width,
                                                &b.height, &b.x, &b.y);
            // Packing and copying go by the size, so a glyph without pixels must have none.
            if (!b.pixels) b.width = b.height = 0;
            g.offset = glm::vec2(static_cast<float>(b.x), static_cast<float>(b.y)) / bakeSize;
            g.size = glm::vec2(static_cast<float>(b.width), static_cast<float>(b.height)) / bakeSize;
            const int slot = static_cast<int>(glyphs.size());
            glyphs.push_back(g);
            face->glyphIndex.push_back(index);
            bitmaps.push_back(b);
            if (c < 256)
                latin[c] = slot;
            else
                others[c] = slot;
        }
    auto freeBitmaps = [&] {
        for (Bitmap& b : bitmaps)
            if (b.pixels) stbtt_FreeSDF(b.pixels, nullptr);
        bitmaps.clear();
    };
    if (glyphs.empty()) {
        Log::Error(fmt::format("Font '{}': none of the asked-for characters is in the font", name));
        freeBitmaps();
        return false;
    }
    fallback = Index(U'?') >= 0 ? Index(U'?') : 0;

    // Pack with a one-pixel gap so bilinear sampling never reads a neighbour.
    const int width = std::max(settings.atlasWidth, 64);
    std::vector<stbrp_rect> rects(glyphs.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = bitmaps[i].width > 0 ? bitmaps[i].width + 1 : 0;
        rects[i].h = bitmaps[i].height > 0 ? bitmaps[i].height + 1 : 0;
    }
    int height = 64;
    bool packed = false;
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
    // The break skips the doubling step, so height stays at the value that fitted.
    for (; height <= 8192 && !packed; height *= 2) {
        stbrp_context context;
        stbrp_init_target(&context, width, height, nodes.data(), static_cast<int>(nodes.size()));
        // stb_rect_pack sorts while it packs but restores the order afterwards, so rects[i] still
        // belongs to slot i.
        packed = stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
        if (packed) break;
    }
    if (!packed) {
        Log::Error(fmt::format("Font '{}': the glyphs do not fit an atlas {} pixels wide", name, width));
        freeBitmaps();
        return false;
    }

    // Alpha 0 means farthest outside, so the gaps between glyphs draw nothing.
    PixelImage image(width, height, {255, 255, 255, 0});
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        if (b.width <= 0) continue;
        const int x0 = rects[i].x, y0 = rects[i].y;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                image.Data()[(static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x0 + x)) *
                                 4 +
                             3] = b.pixels[y * b.width + x];
        // Image rows run down from the top; texture coordinates run up from the bottom.
        glyphs[i].uvMin = {static_cast<float>(x0) / w, 1.0f - static_cast<float>(y0 + b.height) / h};
        // In an atlas 256 high, a 32-row bitmap at y0 = 64 spans v from 0.625 to 0.75.
        glyphs[i].uvMax = {static_cast<float>(x0 + b.width) / w, 1.0f - static_cast<float>(y0) / h};
    }
    freeBitmaps();
    atlas = std::make_shared<Texture>(std::move(image), "Font atlas " + name);
    atlas->SetFilter(Texture::Filter::Linear);

    // Pair kerning among the baked glyphs, read once so layout never walks the font's tables.
    std::vector<char32_t> codes(glyphs.size());
    for (int c = 0; c < 256; ++c)
        if (latin[static_cast<std::size_t>(c)] >= 0)
            codes[static_cast<std::size_t>(latin[static_cast<std::size_t>(c)])] = static_cast<char32_t>(c);
    for (const auto& [c, slot] : others)
        codes[static_cast<std::size_t>(slot)] = c;
    // Both orders of each pair are asked for, so the cost grows with the square of the glyph
    // count. Zero results are left out, and Kerning reads an absent pair as 0.
    for (std::size_t a = 0; a < glyphs.size(); ++a)
        for (std::size_t b = 0; b < glyphs.size(); ++b) {
            const int k = stbtt_GetGlyphKernAdvance(&info, face->glyphIndex[a], face->glyphIndex[b]);
            if (k != 0) kerning[PairKey(codes[a], codes[b])] = static_cast<float>(k) * perUnit;
        }
    return true;
}

int Font::Index(char32_t codepoint) const {
    if (codepoint < 256) return latin[codepoint];
    auto it = others.find(codepoint);
    return it == others.end() ? -1 : it->second;
}

const Font::Glyph* Font::FindGlyph(char32_t codepoint) const {
    const int i = Index(codepoint);
    if (i >= 0) return &glyphs[static_cast<std::size_t>(i)];
    return fallback >= 0 ? &glyphs[static_cast<std::size_t>(fallback)] : nullptr;
}

float Font::Advance(char32_t codepoint) const {
    const Glyph* g = FindGlyph(codepoint);
    return g ? g->advance : 0.0f;
}

float Font::Kerning(char32_t left, char32_t right) const {
    if (kerning.empty()) return 0.0f;
    auto it = kerning.find(PairKey(left, right));
    return it == kerning.end() ? 0.0f : it->second;
}

} // namespace engine
