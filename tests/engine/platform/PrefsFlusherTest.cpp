/*
 * Tests a system that saves a preference store at the end of an engine frame, but only if the
 * store has changed. A component writes values while a frame runs, and the tests then read the
 * file back through a second store, so they see what is on disk rather than in memory. Other tests
 * cover the save at shutdown and the wait after a failed save.
 */
#include "engine/platform/PrefsFlusher.h"
#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using engine::Component;
using engine::Engine;
using engine::Prefs;
using engine::PrefsFlusher;
using testsupport::LogCapture;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// Writes a value every frame and notes whether the file already existed while the frame was running.
class Writer : public Component {
public:
    Writer(Prefs& prefs, const fs::path& file) : prefs(prefs), file(file) {}
    void OnFrame() override {
        sawFileDuringFrame = sawFileDuringFrame || fs::exists(file);
        for (int i = 0; i < 10; ++i)
            prefs.SetInt("value", ++counter);
    }
    Prefs& prefs;
    fs::path file;
    int counter = 0;
    bool sawFileDuringFrame = false;
};

class PrefsFlusherTest : public ::testing::Test {
protected:
    void SetUp() override { prefs.Load(file); }
    int StoredValue() const {
        Prefs reloaded;
        reloaded.Load(file);
        return reloaded.GetInt("value", -1);
    }
    // Members are destroyed in reverse order: the engine first, then the store, which saves
    // pending changes as it dies, and the folder last.
    TempDir dir;
    fs::path file = dir / "prefs.json";
    Prefs prefs; // outlives the engine, as in the game
    Engine engine{true};
};

} // namespace

TEST_F(PrefsFlusherTest, SavesAtTheEndOfAFrameThatChangedSomething) {
    engine.AddSystem(std::make_unique<PrefsFlusher>(prefs));
    auto& writer = engine.ActiveScene().CreateObject("writer").AddComponent<Writer>(prefs, file);
    engine.Frame();
    EXPECT_FALSE(writer.sawFileDuringFrame);
    EXPECT_EQ(StoredValue(), 10);
    EXPECT_FALSE(prefs.IsDirty());
    writer.SetEnabled(false);

    // A frame without changes writes nothing.
    fs::remove(file);
    engine.Frame();
    EXPECT_FALSE(fs::exists(file));

    prefs.SetInt("value", 42);
    engine.Frame();
    EXPECT_EQ(StoredValue(), 42);
}

TEST_F(PrefsFlusherTest, SavesWhenTheEngineShutsDown) {
    engine.AddSystem(std::make_unique<PrefsFlusher>(prefs));
    engine.Frame();
    // Changed after the last frame, so only shutdown can write it before the file is read back.
    prefs.SetInt("value", 3);
    engine.Shutdown();
    EXPECT_EQ(StoredValue(), 3);
}

TEST_F(PrefsFlusherTest, WaitsBeforeRetryingAFailedSave) {
    const fs::path folder = dir / "save";
    const fs::path nestedFile = folder / "prefs.json";
    Prefs nested;
    nested.Load(nestedFile);
    engine.AddSystem(std::make_unique<PrefsFlusher>(nested, 3));
    TempDir::WriteFile(folder, "in the way");
    nested.SetInt("value", 9);

    LogCapture log;
    engine.Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, nestedFile.string()), 1) << log.Dump();
    fs::remove(folder);
    fs::create_directory(folder);
    // The failed frame starts a wait of three frames, as passed to the constructor: the next three
    // do not try, although the path is now usable, and the one after them saves.
    engine.RunFrames(3);
    EXPECT_FALSE(fs::exists(nestedFile));
    engine.Frame();
    EXPECT_TRUE(fs::exists(nestedFile));
    EXPECT_FALSE(nested.IsDirty());
    // The flusher holds `nested`, which dies before the fixture's engine.
    engine.Shutdown();
}
