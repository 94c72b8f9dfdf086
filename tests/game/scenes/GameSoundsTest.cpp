// The sounds and pulses of the real game scene, started the way the executable starts it (GameApp, headless:
// no sound card, sources keep their timing on the frame clock): the named effects are loaded from the
// shipped files, the music waits behind its switch, and a crash and the game-over screen's buttons give the
// click and the pulses they should.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HapticBridge.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/UIRect.h"
#include "game/boat/Boat.h"
#include "game/core/StaticHelper.h"
#include "game/services/Audio.h"
#include "game/services/AudioManager.h"
#include "game/services/HapticFeedback.h"
#include "game/services/SoundEffect.h"
#include "game/startup/GameApp.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/GameOver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using engine::HapticBridge;
using game::Audio;
using game::AudioManager;
using game::StaticHelper;

const std::filesystem::path DATA = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data";

// Whether a source of the manager's pool was last handed out for `effect` and plays now.
bool Playing(const game::SoundEffect* effect) {
    const AudioManager* manager = AudioManager::Instance();
    if (!manager || !effect) return false;
    for (const AudioManager::SourceEffect& entry : manager->sourceEffectMap)
        if (entry.effect == effect && entry.source->IsPlaying()) return true;
    return false;
}

struct HeadlessGame {
    // A game run has one audio manager, gone for good once the run quits; each test is a run of its own.
    explicit HeadlessGame(const std::filesystem::path& saveDir) : app(Options(saveDir)) {
        AudioManager::ResetForTests();
        HapticBridge::ClearRecorded();
        game::HapticFeedback::ResetForTests();
    }
    ~HeadlessGame() { HapticBridge::ClearRecorded(); }
    static game::LaunchOptions Options(const std::filesystem::path& saveDir) {
        game::LaunchOptions options;
        options.headless = true;
        options.saveDir = saveDir.string();
        options.dataDir = DATA.string();
        options.seed = 1;
        return options;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            app.Frame();
    }
    game::GameApp app;
};

TEST(GameSounds, TheSceneLoadsItsEffectsAndHoldsTheMusicBehindItsSwitch) {
    testsupport::TempDir save;
    testsupport::LogCapture log;
    HeadlessGame game(save.Path());
    ASSERT_TRUE(game.app.Start());
    game.Frames(300);
    Audio* audio = StaticHelper::audio;
    ASSERT_NE(audio, nullptr);
    for (const auto& [slot, file] : Audio::EFFECT_FILES) {
        SCOPED_TRACE(std::string(file));
        EXPECT_EQ(audio->*slot != nullptr, !file.empty());
    }
    EXPECT_NE(Audio::FindEffect("boat_paddle_steamer_loop"), nullptr);
    AudioManager* manager = AudioManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->music, nullptr);
    EXPECT_TRUE(manager->music->IsPlaying());
    EXPECT_TRUE(manager->music->loop);
    EXPECT_EQ(manager->music->volume, 0.0f) << "music starts off on a fresh install";
    EXPECT_FLOAT_EQ(manager->defaultMusicVolume, Audio::MUSIC_VOLUME);
    EXPECT_EQ(manager->soundVolume, 1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << log.Dump();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

TEST(GameSounds, ACrashPulsesAndTheGameOverButtonsClickAndTap) {
    testsupport::TempDir save;
    HeadlessGame game(save.Path());
    ASSERT_TRUE(game.app.Start());
    game.Frames(300);
    game::Boat* boat = StaticHelper::boat;
    ASSERT_NE(boat, nullptr);
    const HapticBridge::Constants android = HapticBridge::ReadConstants();

    boat->OnBoatCrashed(nullptr);
    ASSERT_EQ(HapticBridge::Recorded().size(), 1u);
    EXPECT_EQ(HapticBridge::Recorded()[0].feedbackConstant, android.virtualKey);

    game.Frames(90);
    auto* gameOver = StaticHelper::uiDirector->GetPanel<game::GameOver>();
    ASSERT_NE(gameOver, nullptr);
    ASSERT_NE(gameOver->restartButton, nullptr);
    engine::Button* restart = gameOver->restartButton->Object().GetComponentInChildren<engine::Button>(true);
    ASSERT_NE(restart, nullptr);
    EXPECT_FALSE(Playing(StaticHelper::audio->uiClick));
    restart->OnClick.Raise();
    EXPECT_TRUE(Playing(StaticHelper::audio->uiClick));
    ASSERT_EQ(HapticBridge::Recorded().size(), 2u);
    EXPECT_EQ(HapticBridge::Recorded()[1].feedbackConstant, android.virtualKey);
}

TEST(GameSounds, TheContinueOfferTicksUntilAButtonAnswersIt) {
    testsupport::TempDir save;
    HeadlessGame game(save.Path());
    ASSERT_TRUE(game.app.Start());
    game.Frames(300);
    game::Boat* boat = StaticHelper::boat;
    ASSERT_NE(boat, nullptr);
    // Far enough along the river for a continue to be offered.
    boat->progressOnPath = 0.5f;
    boat->OnBoatCrashed(nullptr);
    game.Frames(90);
    auto* gameOver = StaticHelper::uiDirector->GetPanel<game::GameOver>();
    ASSERT_NE(gameOver, nullptr);
    ASSERT_NE(gameOver->noThanksButton, nullptr);
    EXPECT_TRUE(Playing(StaticHelper::audio->continueProgressBar));
    engine::Button* noThanks =
        gameOver->noThanksButton->Object().GetComponentInChildren<engine::Button>(true);
    ASSERT_NE(noThanks, nullptr);
    noThanks->OnClick.Raise();
    EXPECT_FALSE(Playing(StaticHelper::audio->continueProgressBar));
    EXPECT_TRUE(Playing(StaticHelper::audio->uiClick));
}

} // namespace
