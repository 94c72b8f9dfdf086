// Cost of saving: one small record written through PersistentData plus the end-of-frame flush to a real
// file, against a baseline that writes the same bytes with the bare write, sync and rename and nothing else.
#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/PrefsFlusher.h"
#include "game/services/PersistentData.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct CoinsRecord {
    int coins = 0;
    float trashFill = 0.0f;
    GAME_JSON_RECORD(CoinsRecord, coins, trashFill)
};

// A folder of its own under the system temp folder, removed at the end.
using BenchFolder = testsupport::TempDir;

// The keys a played game holds, so the file has its real size.
void FillLikeAPlayedGame(engine::Prefs& prefs) {
    prefs.SetInt("SOUND", 1);
    prefs.SetInt("MUSIC", 0);
    prefs.SetInt("HAPTIC", 1);
    prefs.SetInt("__FIRST__LAUNCH__", 0);
    prefs.SetString("PLAYER_NAME", "Player");
    prefs.SetString("LEVEL_DATA", R"({"levelIndex":42,"offsetLevelIndex":3,"offsetVersion":1})");
    prefs.SetString("VISUAL_DATA", R"({"levelsWithoutEnvironmentChange":2,"environmentIndex":1})");
    prefs.SetString("UNLOCK_SYSTEM_UNLOCKLIST", R"(["Starter","Tug","Canoe","Raft","Barge"])");
    prefs.SetString("UNLOCK_SYSTEM_SELECTED_ITEM", "Canoe");
}

void RecordWriteOnly(benchmark::State& state) {
    engine::Prefs prefs;
    FillLikeAPlayedGame(prefs);
    game::PersistentData::SetStore(&prefs);
    int coins = 0;
    for (auto _ : state) {
        game::PersistentData::SaveJsonData(CoinsRecord{++coins, 0.25f}, "GAMECONTROLLER_DATA_KEY");
        benchmark::DoNotOptimize(prefs.IsDirty());
    }
    game::PersistentData::SetStore(nullptr);
}

void RecordWriteAndEndOfFrameFlush(benchmark::State& state) {
    BenchFolder folder;
    engine::Prefs prefs;
    prefs.Load(folder.Path() / "prefs.json");
    FillLikeAPlayedGame(prefs);
    game::PersistentData::SetStore(&prefs);
    engine::Engine engine(true);
    engine::PrefsFlusher flusher(prefs);
    int coins = 0;
    for (auto _ : state) {
        game::PersistentData::SaveJsonData(CoinsRecord{++coins, 0.25f}, "GAMECONTROLLER_DATA_KEY");
        flusher.EndFrame(engine);
        if (prefs.IsDirty()) state.SkipWithError("the save failed");
    }
    game::PersistentData::SetStore(nullptr);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * prefs.Serialise().size()));
}

// Baseline: the same bytes, written to a temporary, synced and renamed with no store around them.
void BaselineWriteSyncRename(benchmark::State& state) {
    BenchFolder folder;
    engine::Prefs prefs;
    FillLikeAPlayedGame(prefs);
    prefs.SetString("GAMECONTROLLER_DATA_KEY", R"({"coins":12345,"trashFill":0.25})");
    const std::string text = prefs.Serialise();
    const fs::path file = folder.Path() / "prefs.json";
    const fs::path temporary = folder.Path() / "prefs.json.tmp";
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), file.c_str()) != 0)
            state.SkipWithError("the baseline write failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

} // namespace

BENCHMARK(RecordWriteOnly);
BENCHMARK(BaselineWriteSyncRename)->UseRealTime();
BENCHMARK(RecordWriteAndEndOfFrameFlush)->UseRealTime();

BENCHMARK_MAIN();
