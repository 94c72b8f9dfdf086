// Loading the shipped UI font as a start does: baking the distance-field atlas from the TTF, against reading
// the atlas a previous start kept in the save folder. Both include reading the font file; the ratio after
// the table is bake time over cached-load time, measured in the same run. Then the glyph fields alone, every
// baked character at the bake's settings: the engine's against stb_truetype's own, whose bytes it matches.
#include "bench/support/RecordedTimes.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphDistanceField.h"
#include "engine/uirender/UIFontMetrics.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#include <string>
#include <vector>

namespace {

const std::string FONT_FILE =
    std::string(RIVERSWEEP_SOURCE_DIR) + "/data/" + engine::UIFontMetrics::DEFAULT_FONT_FILE;

// Gives Load the font path alone, where BM_FontCachedLoad also names a cache file; that argument
// is what separates the two measurements.
void BM_FontBake(benchmark::State& state) {
    for (auto _ : state) {
        auto font = engine::Font::Load(FONT_FILE);
        if (!font) state.SkipWithError("the font did not load");
        // Nothing else uses the font, so this keeps the compiler from dropping the work being
        // timed.
        benchmark::DoNotOptimize(font);
    }
}
BENCHMARK(BM_FontBake)->Unit(benchmark::kMillisecond);

void BM_FontCachedLoad(benchmark::State& state) {
    testsupport::TempDir dir;
    const std::filesystem::path cache = dir / "font-atlas.bin";
    // An untimed first load fills the cache. The file is checked as well as the font, because a
    // font that loaded without leaving a cache would have the loop below time something other than
    // cached loads.
    if (!engine::Font::Load(FONT_FILE, {}, engine::FileSource::Platform(), cache) ||
        !std::filesystem::exists(cache)) {
        state.SkipWithError("no cache was written");
        return;
    }
    for (auto _ : state) {
        auto font = engine::Font::Load(FONT_FILE, {}, engine::FileSource::Platform(), cache);
        if (!font) state.SkipWithError("the font did not load");
        benchmark::DoNotOptimize(font);
    }
    state.counters["cache_bytes"] = static_cast<double>(std::filesystem::file_size(cache));
}
BENCHMARK(BM_FontCachedLoad)->Unit(benchmark::kMillisecond);

using FieldMaker = unsigned char* (*)(const stbtt_fontinfo&, float, int, int, unsigned char, float, int*,
                                      int*, int*, int*);

// Shared body of both glyph benchmarks: only the maker differs, so font, glyph list and settings
// are the same on both sides of the ratio.
void GlyphFields(benchmark::State& state, FieldMaker make) {
    std::ifstream file(FONT_FILE, std::ios::binary);
    // The extra parentheses around the first iterator stop this from being parsed as a function
    // declaration. The bytes must outlive info, which keeps a pointer into them.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    stbtt_fontinfo info{};
    // The empty test has to come first: a file that could not be read gives an empty vector, and
    // stb would read its header regardless.
    if (bytes.empty() || !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        state.SkipWithError("the font did not open");
        return;
    }
    const engine::FontBakeSettings settings;
    std::vector<int> glyphs;
    // Ranges include their last character. Glyph index 0 means the font lacks the character, so it
    // is left out, while characters sharing one glyph add it once each.
    for (const auto& [first, last] : settings.ranges)
        for (char32_t c = first; c <= last; ++c)
            if (const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(c))) glyphs.push_back(glyph);
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, settings.bakeSize);
    // Byte steps per pixel of distance, so the value falls from EDGE_BYTE on the outline to 0 at
    // padding pixels outside; an edge of 120 with padding 6 would give 20.
    const float perPixel = static_cast<float>(engine::Font::EDGE_BYTE) / static_cast<float>(settings.padding);
    for (auto _ : state)
        for (const int glyph : glyphs) {
            int w = 0, h = 0, x = 0, y = 0;
            unsigned char* field =
                make(info, scale, glyph, settings.padding, engine::Font::EDGE_BYTE, perPixel, &w, &h, &x, &y);
            benchmark::DoNotOptimize(field);
            // Freed inside the timed loop, so both makers pay for it, and both must return memory
            // that stbtt_FreeSDF can release.
            stbtt_FreeSDF(field, nullptr);
        }
    // One iteration covers the whole list, so divide the time by this count for the cost per
    // glyph.
    state.counters["glyphs"] = static_cast<double>(glyphs.size());
}

void BM_GlyphFieldsStb(benchmark::State& state) {
    GlyphFields(state, &engine::GlyphDistanceField::MakeWithStb);
}
BENCHMARK(BM_GlyphFieldsStb)->Unit(benchmark::kMillisecond);

void BM_GlyphFields(benchmark::State& state) {
    GlyphFields(state, &engine::GlyphDistanceField::Make);
}
BENCHMARK(BM_GlyphFields)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    return benchsupport::RunWithTimes(argc, argv, [](const benchsupport::RecordedTimes& times) {
        // These strings must match the registered function names, and the ms printed below relies
        // on their millisecond unit.
        const double bake = times.Time("BM_FontBake");
        const double cached = times.Time("BM_FontCachedLoad");
        // Guards the division and skips the line unless both have a time; 300 ms against 20 ms
        // prints 15.0.
        if (bake > 0.0 && cached > 0.0)
            std::printf("\nbake / cached load (same run): %.1f (%.2f ms against %.2f ms)\n", bake / cached,
                        bake, cached);
        const double stb = times.Time("BM_GlyphFieldsStb");
        const double ours = times.Time("BM_GlyphFields");
        if (stb > 0.0 && ours > 0.0)
            std::printf("stb's glyph fields / the engine's (same run): %.1f (%.2f ms against %.2f ms)\n",
                        stb / ours, stb, ours);
    });
}
