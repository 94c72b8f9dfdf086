// The boat's sounds in the real game scene, started the way the executable starts it (GameApp, headless: no
// sound card, sources keep their timing on the frame clock), driven by fingers on the screen: the skin's
// start and stop one-shots, its crash, and one engine loop from a start to the next stop.
#include "game/boat/BoatAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/TouchInput.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatVisualData.h"
#include "game/campaign/LevelController.h"
#include "game/core/StaticHelper.h"
#include "game/customize/UnlockSystem.h"
#include "game/services/AudioManager.h"
#include "game/services/SoundEffect.h"
#include "game/startup/GameApp.h"
#include "game/view/VisualController.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::AudioManager;
using game::BoatAudio;
using game::SoundEffect;
using game::StaticHelper;

// The source folder is compiled in as a macro, so the real data is found whatever folder the tests
// are run from.
const std::filesystem::path DATA = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data";
// A point of the river, clear of the screens' buttons.
constexpr glm::vec2 RIVER{360.0f, 700.0f};

// Takes the effect's name without its extension and throws when it is missing, so a misspelt name
// fails the test with that name instead of dereferencing null.
SoundEffect& Effect(const std::string& name) {
    SoundEffect* effect = BoatAudio::FindSkinEffect(name + ".json");
    if (!effect) throw std::runtime_error("no sound effect " + name);
    return *effect;
}

// The pooled sources that play `effect` now.
int Playing(const SoundEffect& effect) {
    // Effects are matched by address, so the effect passed in must be the very object the boat
    // plays. An entry whose source has gone quiet is not counted, and without a manager the answer
    // is zero.
    int count = 0;
    if (const AudioManager* manager = AudioManager::Instance())
        for (const AudioManager::SourceEffect& entry : manager->sourceEffectMap)
            if (entry.effect == &effect && entry.source->IsPlaying()) ++count;
    return count;
}

// Runs the whole game headless for one test. Start() has to succeed before the other helpers are
// used, because they reach the boat and the unlock system through static pointers without a null
// check.
struct SoundingGame {
    explicit SoundingGame(const std::filesystem::path& saveDir) : app(Options(saveDir)) {
        AudioManager::ResetForTests();
    }
    // Static, because the constructor calls it to build app before the object itself is complete.
    // The fixed seed keeps the runs alike.
    static game::LaunchOptions Options(const std::filesystem::path& saveDir) {
        game::LaunchOptions options;
        options.headless = true;
        options.saveDir = saveDir.string();
        options.dataDir = DATA.string();
        options.seed = 1;
        return options;
    }
    // Counts frames at 60 a second. Adding a half rounds to the nearest frame, so 0.3 seconds
    // gives 18 frames even if the float product lands just under 18.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            app.Frame();
    }
    bool Start() {
        if (!app.Start()) return false;
        // Five seconds, or 300 frames, let the scene come up before the static pointers are
        // checked. A false result stops the test at its ASSERT_TRUE.
        Seconds(5.0f);
        return StaticHelper::boat && StaticHelper::visualController && StaticHelper::unlockSystem;
    }
    // A finger put down on the river, or lifted, and the frame that hands it to the game.
    void Down(int finger, glm::vec2 at = RIVER) {
        app.GetEngine().GetSystem<engine::TouchInput>()->Hold(finger, at);
        app.Frame();
    }
    void Up(int finger, glm::vec2 at = RIVER) {
        app.GetEngine().GetSystem<engine::TouchInput>()->Release(finger, at);
        app.Frame();
    }
    BoatAudio& Audio() { return *StaticHelper::boat->Object().GetComponent<BoatAudio>(); }
    // Selects the skin as the customize screen does, so the visual controller dresses the boat.
    void Select(const std::string& skin) {
        // Both calls run at once with no frame between them or after them, so a test that needs
        // time to pass has to add it.
        StaticHelper::unlockSystem->SetItemUnlocked(skin, false);
        StaticHelper::unlockSystem->SetItemSelected(skin, true);
    }
    game::GameApp app;
};

} // namespace

// Follows one press and release on the starter skin. The swimLoopSfx pointer doubles as the state:
// null while no loop runs, otherwise the source that plays it.
TEST(BoatAudio, TheBoatWearsTheStarterSoundsAndAStopEndsTheLoopWithTheStopSound) {
    // Declared before the game, so it is destroyed after it and the save folder outlives the app
    // that uses it. The log capture also comes first, so errors during start-up count in the last
    // check.
    testsupport::TempDir save;
    testsupport::LogCapture log;
    SoundingGame game(save.Path());
    ASSERT_TRUE(game.Start());
    BoatAudio& audio = game.Audio();
    ASSERT_NE(audio.visualData, nullptr);
    EXPECT_EQ(audio.visualData->name, "tug");
    EXPECT_EQ(audio.swimLoopSfx, nullptr);

    game.Down(0);
    game.Seconds(0.5f);
    EXPECT_EQ(Playing(Effect("boat_tug_loop")), 1);
    ASSERT_NE(audio.swimLoopSfx, nullptr);
    EXPECT_TRUE(audio.swimLoopSfx->IsPlaying());
    // Up() runs a single frame, so the loop has to be gone and the stop sound playing by the end
    // of that same frame.
    game.Up(0);
    EXPECT_EQ(audio.swimLoopSfx, nullptr);
    EXPECT_EQ(Playing(Effect("boat_tug_loop")), 0);
    EXPECT_EQ(Playing(Effect("boat_tug_stop")), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

TEST(BoatAudio, TwoFingerDownsPlayTheStartSoundTwiceButStartOneLoop) {
    testsupport::TempDir save;
    SoundingGame game(save.Path());
    ASSERT_TRUE(game.Start());
    BoatAudio& audio = game.Audio();
    SoundEffect& start = Effect("boat_tug_start");
    SoundEffect& loop = Effect("boat_tug_loop");

    game.Down(0);
    // The play time is kept because Playing(start) reads 1 after the first press and after the
    // second, and so cannot show that the sound was played again.
    const float firstStart = start.lastPlayTime;
    EXPECT_GT(firstStart, 0.0f);
    EXPECT_EQ(Playing(start), 1);
    engine::AudioSource* loopSource = audio.swimLoopSfx;
    ASSERT_NE(loopSource, nullptr);
    game.Seconds(0.5f);
    game.Down(1, RIVER + glm::vec2(120.0f, 0.0f));
    // The two presses are about 0.5 seconds apart. The limit of 0.4 leaves room for frame rounding
    // and still fails if the second press played nothing.
    EXPECT_GT(start.lastPlayTime, firstStart + 0.4f) << "the second finger plays the start again";
    EXPECT_EQ(Playing(start), 1);
    EXPECT_EQ(audio.swimLoopSfx, loopSource);
    EXPECT_EQ(Playing(loop), 1);
    // A restarted loop would be back near zero here, while one left alone has run through the half
    // second of waiting.
    EXPECT_GT(loopSource->Time(), 0.4f) << "the running loop is not restarted";
}

TEST(BoatAudio, ASkinChangedWhileMovingKeepsTheOldLoopUntilTheStopWhileOneShotsFollowTheNewSkin) {
    testsupport::TempDir save;
    SoundingGame game(save.Path());
    ASSERT_TRUE(game.Start());
    BoatAudio& audio = game.Audio();

    game.Down(0);
    game.Seconds(0.5f);
    // Kept to prove that the same source goes on playing after the skin change, not just some
    // source with the same sound.
    engine::AudioSource* tugLoop = audio.swimLoopSfx;
    ASSERT_NE(tugLoop, nullptr);
    game.Select("duck");
    ASSERT_NE(audio.visualData, nullptr);
    EXPECT_EQ(audio.visualData->name, "duck");
    // Twelve frames give a wrong switch of the loop time to show before the checks.
    game.Seconds(0.2f);
    EXPECT_EQ(audio.swimLoopSfx, tugLoop);
    EXPECT_EQ(Playing(Effect("boat_tug_loop")), 1);
    EXPECT_EQ(Playing(Effect("boat_duck_loop")), 0);

    game.Up(0);
    EXPECT_EQ(Playing(Effect("boat_tug_loop")), 0) << "the stop ends the old skin's loop";
    // The loop that ends belongs to the old skin, but the stop sound comes from the visual data in
    // force at the release, which is now the duck's.
    EXPECT_EQ(Playing(Effect("boat_duck_stop")), 1);
    EXPECT_EQ(Playing(Effect("boat_tug_stop")), 0);

    game.Seconds(0.3f);
    // A fresh press is what brings in the new skin's loop, since the old one ended with the
    // release.
    game.Down(0);
    EXPECT_EQ(Playing(Effect("boat_duck_start")), 1);
    EXPECT_EQ(Playing(Effect("boat_duck_loop")), 1);
    EXPECT_EQ(Playing(Effect("boat_tug_loop")), 0);
}

TEST(BoatAudio, ACrashPlaysTheSkinsCrashAndEndsTheLoop) {
    testsupport::TempDir save;
    SoundingGame game(save.Path());
    ASSERT_TRUE(game.Start());
    BoatAudio& audio = game.Audio();
    game.Down(0);
    game.Seconds(0.5f);
    ASSERT_NE(audio.swimLoopSfx, nullptr);
    // The crash is raised directly, with no obstacle. No frame runs before the checks, so the loop
    // has to end inside this call.
    StaticHelper::boat->OnBoatCrashed(nullptr);
    EXPECT_EQ(audio.swimLoopSfx, nullptr);
    EXPECT_EQ(Playing(Effect("boat_tug_loop")), 0);
    EXPECT_EQ(Playing(Effect("boat_crash")), 1);
}

TEST(BoatAudio, AFingerHeldPastTheFinishLineDoesNotKeepTheEngineRunningOverTheNextLevel) {
    testsupport::TempDir save;
    SoundingGame game(save.Path());
    ASSERT_TRUE(game.Start());
    BoatAudio& audio = game.Audio();
    game.Down(0);
    game.Seconds(0.5f);
    ASSERT_NE(audio.swimLoopSfx, nullptr);
    // Past the finish line the boat no longer hears the finger; the next level resets it.
    StaticHelper::boat->finished = true;
    game.Up(0);
    // The release went unheard, so the loop is still running with no finger down. From here no
    // later release can end it, which leaves that to the level load.
    EXPECT_EQ(Playing(Effect("boat_tug_loop")), 1);
    StaticHelper::levelController->LoadLevelFromIndex();
    game.Seconds(0.2f);
    EXPECT_EQ(audio.swimLoopSfx, nullptr);
    EXPECT_EQ(Playing(Effect("boat_tug_loop")), 0);
}
