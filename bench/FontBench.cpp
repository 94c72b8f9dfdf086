// Loading the shipped UI font as a start does: baking the distance-field atlas from the TTF, against reading
// the atlas a previous start kept in the save folder. Both include reading the font file; the ratio after
// the table is bake time over cached-load time, measured in the same run.
#include "bench/support/RecordedTimes.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/uirender/UIFontMetrics.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const std::string FONT_FILE =
    std::string(RIVERSWEEP_SOURCE_DIR) + "/data/" + engine::UIFontMetrics::DEFAULT_FONT_FILE;

void BM_FontBake(benchmark::State& state) {
    for (auto _ : state) {
        auto font = engine::Font::Load(FONT_FILE);
        if (!font) state.SkipWithError("the font did not load");
        benchmark::DoNotOptimize(font);
    }
}
BENCHMARK(BM_FontBake)->Unit(benchmark::kMillisecond);

void BM_FontCachedLoad(benchmark::State& state) {
    testsupport::TempDir dir;
    const std::filesystem::path cache = dir / "font-atlas.bin";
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

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    return benchsupport::RunWithTimes(argc, argv, [](const benchsupport::RecordedTimes& times) {
        const double bake = times.Time("BM_FontBake");
        const double cached = times.Time("BM_FontCachedLoad");
        if (bake > 0.0 && cached > 0.0)
            std::printf("\nbake / cached load (same run): %.1f (%.2f ms against %.2f ms)\n", bake / cached,
                        bake, cached);
    });
}
