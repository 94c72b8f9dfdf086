#include "game/services/ObrikStandIn.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikApp.h"
#include "game/services/ObrikSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using engine::LogLevel;
using game::Obrik;
using game::ObrikAdKind;
using game::ObrikApp;
using game::ObrikStandIn;
using game::ObrikStandInSettings;

namespace {

class ObrikStandInTest : public ::testing::Test {
protected:
    void SetUp() override { Obrik::Reset(); }
    void TearDown() override { Obrik::Reset(); }

    void Install(ObrikStandInSettings settings) {
        Obrik::Install(std::make_unique<ObrikStandIn>(std::move(settings), &clock));
    }
    // Steps the virtual clock by 1/60 s; the 0 passed in does not hold it still, as the delay
    // tests show.
    void Frame() { clock.BeginFrame(0); }

    engine::Clock clock{true};
    testsupport::LogCapture log;
};

// Records what it was asked to show and hands the close callback to the test.
class RecordingPresenter : public game::ObrikAdPresenter {
public:
    void Present(ObrikAdKind kind, const std::string& place, std::function<void(bool)> closed) override {
        kinds.push_back(kind);
        places.push_back(place);
        // Each new ad replaces the callback of the one before, so a test can close just the latest
        // ad.
        close = std::move(closed);
    }
    std::vector<ObrikAdKind> kinds;
    std::vector<std::string> places;
    std::function<void(bool)> close;
};

} // namespace

TEST_F(ObrikStandInTest, ReportsInitialisedOnceTheDelayHasPassedOnTheClock) {
    ObrikStandInSettings settings;
    settings.initDelay = 0.5;
    Install(settings);
    EXPECT_FALSE(Obrik::isInitialized()) << "not started yet";
    ObrikApp::init();
    // 0.5 s is 30 frames of the virtual clock.
    for (int frame = 1; frame < 30; ++frame) {
        Frame();
        ASSERT_FALSE(Obrik::isInitialized()) << "frame " << frame;
    }
    // The 30th frame reaches 0.5 s exactly, so a delay counts as over when the time equals it.
    Frame();
    EXPECT_TRUE(Obrik::isInitialized());
    EXPECT_EQ(log.Count("[Obrik] initialised"), 1);
    Frame();
    EXPECT_TRUE(Obrik::isInitialized());
    EXPECT_EQ(log.Count("[Obrik] initialised"), 1) << "logged once, not at every poll";
}

TEST_F(ObrikStandInTest, DelayCountsFromInitNotFromTheStartOfTheRun) {
    ObrikStandInSettings settings;
    settings.initDelay = 0.1;
    Install(settings);
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    // A full second has passed by now. Were the 0.1 s measured from the start of the run, the next
    // check would already find it initialised; measured from here it takes 6 more frames.
    ObrikApp::init();
    EXPECT_FALSE(Obrik::isInitialized());
    for (int frame = 0; frame < 6; ++frame)
        Frame();
    EXPECT_TRUE(Obrik::isInitialized());
}

TEST_F(ObrikStandInTest, NegativeDelayNeverInitialises) {
    ObrikStandInSettings settings;
    settings.initDelay = -1.0;
    Install(settings);
    ObrikApp::init();
    // 6000 frames are 100 s of virtual time; a negative delay must not be read as one that is
    // already over.
    for (int frame = 0; frame < 6000; ++frame)
        Frame();
    EXPECT_FALSE(Obrik::isInitialized());
}

TEST_F(ObrikStandInTest, DefaultStandInInitialisesAsSoonAsStarted) {
    EXPECT_FALSE(Obrik::isInitialized());
    ObrikApp::init();
    EXPECT_TRUE(Obrik::isInitialized());
}

TEST_F(ObrikStandInTest, SecondInitIsIgnoredWithAWarning) {
    Install({});
    ObrikApp::init();
    // A value that differs from the default of 1, so that a second init which rebuilt the
    // configuration would show.
    Obrik::gameConfig().continue_count = 3;
    ObrikApp::init();
    EXPECT_EQ(log.Count(LogLevel::Warning, "[Obrik] init called again"), 1);
    EXPECT_EQ(Obrik::gameConfig().continue_count, 3) << "the configuration is not reset by a stray init";
}

TEST_F(ObrikStandInTest, GameConfigIsTheDefaultsOverlaidByTheConfigFile) {
    testsupport::TempDir dir;
    const auto file = dir / "remote.json";
    // One valid key, one unknown and one of the wrong type: the first is applied and each of the
    // others gives its own warning without spoiling it.
    testsupport::TempDir::WriteFile(file, R"({"continue_count": 2, "mystery": 1, "camera_index": "one"})");
    ObrikStandInSettings settings;
    settings.configFile = file.string();
    Install(settings);
    ObrikApp::init();
    EXPECT_EQ(Obrik::gameConfig().continue_count, 2);
    EXPECT_EQ(Obrik::gameConfig().camera_index, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "mystery: unknown remote key"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "camera_index: expected a 32-bit whole number"), 1);
}

TEST_F(ObrikStandInTest, MalformedConfigFileGivesOneErrorAndTheDefaults) {
    testsupport::TempDir dir;
    const auto file = dir / "remote.json";
    // The key has no quotes, so this is not valid JSON and the 2 must not reach the record.
    testsupport::TempDir::WriteFile(file, "{ continue_count: 2 }");
    ObrikStandInSettings settings;
    settings.configFile = file.string();
    Install(settings);
    ObrikApp::init();
    EXPECT_EQ(Obrik::gameConfig(), game::ObrikGameConfig{});
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error, file.string()), 1);
}

TEST_F(ObrikStandInTest, RewardedCallbackComesExactlyOnceAndOnlyWhenTheQueueIsDrained) {
    struct Case {
        bool earned;
        const char* logLine;
    };
    const Case cases[] = {
        {true, "[Obrik] showRewarded ad_rewarded_revive_1 -> earned"},
        {false, "[Obrik] showRewarded ad_rewarded_revive_1 -> declined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logLine);
        ObrikStandInSettings settings;
        settings.rewardEarned = c.earned;
        Install(settings);
        // Drops what the previous case and Install logged, so the count below covers this case
        // alone.
        log.Clear();
        std::vector<bool> answers;
        EXPECT_TRUE(Obrik::isRewardedAvailable(ObrikApp::AD_VIDEO_REVIVE_1));
        // The callback holds a reference to answers, so it has to be drained before the vector
        // goes out of scope at the end of the iteration.
        Obrik::showRewarded(ObrikApp::AD_VIDEO_REVIVE_1, [&](bool earned) { answers.push_back(earned); });
        EXPECT_TRUE(answers.empty()) << "never inside showRewarded";
        EXPECT_EQ(log.Count(c.logLine), 1) << log.Dump();
        Obrik::Update();
        EXPECT_EQ(answers, std::vector<bool>{c.earned});
        // Further drains find the queue empty; a callback left in it would add a second answer.
        Obrik::Update();
        Obrik::Update();
        EXPECT_EQ(answers, std::vector<bool>{c.earned});
    }
}

TEST_F(ObrikStandInTest, UnavailableAdsAnswerFalseLater) {
    ObrikStandInSettings settings;
    settings.adsAvailable = false;
    Install(settings);
    EXPECT_FALSE(Obrik::isRewardedAvailable(ObrikApp::AD_VIDEO_WIN_COIN_MULTIPLY));
    std::vector<bool> answers;
    Obrik::showRewarded(ObrikApp::AD_VIDEO_WIN_COIN_MULTIPLY,
                        [&](bool earned) { answers.push_back(earned); });
    int interstitialCalls = 0;
    // The refusal is reported twice over: false at once as the return value, and the callback
    // still at the next drain, so a caller that waits for its callback is not left hanging.
    EXPECT_FALSE(
        Obrik::showInterstitial(ObrikApp::AD_INTERSTITIAL_LEVEL_FAILED, [&] { ++interstitialCalls; }));
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(interstitialCalls, 0);
    Obrik::Update();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(interstitialCalls, 1);
    EXPECT_EQ(log.Count("[Obrik] isRewardedAvailable ad_rewarded_win_coin_multiply -> false"), 1);
    EXPECT_EQ(log.Count("[Obrik] showRewarded ad_rewarded_win_coin_multiply -> unavailable"), 1);
    EXPECT_EQ(log.Count("[Obrik] showInterstitial ad_interstitial_level_failed -> unavailable"), 1);
}

TEST_F(ObrikStandInTest, InterstitialIsShownWithoutACallback) {
    Install({});
    EXPECT_TRUE(Obrik::showInterstitial(ObrikApp::AD_INTERSTITIAL_LEVEL_COMPLETED));
    Obrik::Update();
    EXPECT_EQ(log.Count("[Obrik] showInterstitial ad_interstitial_level_completed -> shown"), 1);
    // Without a callback there is nothing for the queue to hold, and the drain has to cope with
    // that.
    EXPECT_EQ(Obrik::StandIn().PendingCallbacks(), 0u);
}

TEST_F(ObrikStandInTest, EngineSystemDeliversTheCallbackOnTheNextFrame) {
    engine::Engine engine(true);
    // This system drains the queue during engine frames, so the test needs no Obrik::Update of its
    // own.
    engine.AddSystem(std::make_unique<game::ObrikSystem>());
    Obrik::Install(std::make_unique<ObrikStandIn>(ObrikStandInSettings{}, &engine.GetClock()));
    int calls = 0;
    Obrik::showRewarded(ObrikApp::AD_VIDEO_REVIVE_2, [&](bool earned) {
        EXPECT_TRUE(earned);
        ++calls;
    });
    EXPECT_EQ(calls, 0);
    engine.Frame();
    EXPECT_EQ(calls, 1);
    engine.RunFrames(5);
    EXPECT_EQ(calls, 1);
    engine.Shutdown();
    EXPECT_EQ(Obrik::StandIn().GetClock(), nullptr) << "the stand-in must not keep the dead engine's clock";
}

TEST_F(ObrikStandInTest, CallbackQueuedByACallbackWaitsForTheNextDrain) {
    Install({});
    std::vector<std::string> order;
    Obrik::showRewarded(ObrikApp::AD_VIDEO_REVIVE_1, [&](bool) {
        order.push_back("first");
        // Queued while the first drain is still running. It must wait for the next one, or a
        // callback that keeps asking for ads could hold a single Update forever.
        Obrik::showRewarded(ObrikApp::AD_VIDEO_REVIVE_2, [&](bool) { order.push_back("second"); });
    });
    Obrik::Update();
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    Obrik::Update();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ObrikStandInTest, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
    Install({});
    int calls = 0;
    // Queued first on purpose: the exception must be caught for each callback separately, or the
    // interstitial behind it would be lost.
    Obrik::showRewarded(ObrikApp::AD_VIDEO_REVIVE_1, [](bool) { throw std::runtime_error("boom"); });
    Obrik::showInterstitial(ObrikApp::AD_INTERSTITIAL_LEVEL_COMPLETED, [&] { ++calls; });
    Obrik::Update();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1);
}

TEST_F(ObrikStandInTest, PresenterShowsTheAdAndItsFirstCloseCountsOnce) {
    Install({});
    RecordingPresenter presenter;
    // With a presenter set, the result no longer comes from the settings; the ad stays open until
    // the presenter calls the close function it was given.
    Obrik::StandIn().SetPresenter(&presenter);
    std::vector<bool> answers;
    Obrik::showRewarded(ObrikApp::AD_VIDEO_REVIVE_3, [&](bool earned) { answers.push_back(earned); });
    ASSERT_EQ(presenter.places, std::vector<std::string>{"ad_rewarded_revive_3"});
    EXPECT_EQ(presenter.kinds, std::vector<ObrikAdKind>{ObrikAdKind::Rewarded});
    EXPECT_TRUE(Obrik::StandIn().IsAdShowing());
    EXPECT_FALSE(Obrik::isRewardedAvailable(ObrikApp::AD_VIDEO_REVIVE_3)) << "one ad at a time";

    // Draining must not finish the ad by itself, as only a close supplies the result.
    Obrik::Update();
    EXPECT_TRUE(answers.empty()) << "the ad is still on screen";
    presenter.close(true);
    // The first close has already settled the result as true; this one must neither change it nor
    // queue a second answer.
    presenter.close(false);
    EXPECT_TRUE(answers.empty()) << "the result waits for the main loop";
    Obrik::Update();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(Obrik::StandIn().IsAdShowing());
    EXPECT_EQ(log.Count("[Obrik] showRewarded ad_rewarded_revive_3 -> earned"), 1);

    // A close after the stand-in is gone reaches nobody.
    Obrik::showRewarded(ObrikApp::AD_VIDEO_REVIVE_1, [&](bool earned) { answers.push_back(earned); });
    Obrik::Reset();
    presenter.close(true);
    Obrik::Update();
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(ObrikStandInTest, ConsentRateAndBannerAnswersComeFromTheSettings) {
    struct Case {
        bool ratePrompt;
        std::optional<bool> gdpr;
        bool premium;
        const char* gdprLog;
    };
    // The consent answer has three states, and an empty optional is logged as unknown and not as
    // no.
    const Case cases[] = {
        {false, std::nullopt, false, "[Obrik] isGdprApplicable -> unknown"},
        {true, true, false, "[Obrik] isGdprApplicable -> yes"},
        {false, false, true, "[Obrik] isGdprApplicable -> no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gdprLog);
        ObrikStandInSettings settings;
        settings.ratePrompt = c.ratePrompt;
        settings.gdprApplicable = c.gdpr;
        settings.premium = c.premium;
        // Tied to premium so that one column drives both settings: the dialog is requested in the
        // third case and in neither of the others.
        settings.consentDialog = c.premium;
        Install(settings);
        log.Clear();
        ObrikApp::init();
        // A premium player gets no banner; for the others init has already shown it.
        EXPECT_EQ(Obrik::StandIn().IsBannerShown(), !c.premium);
        EXPECT_EQ(Obrik::showCustomRateAppPopup(), c.ratePrompt);
        EXPECT_EQ(Obrik::isGdprApplicable(), c.gdpr);
        EXPECT_EQ(Obrik::StandIn().ConsentDialogRequested(), c.premium);
        EXPECT_EQ(log.Count(c.gdprLog), 1);
        EXPECT_EQ(log.Count(c.premium ? "[Obrik] isPremium -> yes" : "[Obrik] isPremium -> no"), 1);
    }
    Obrik::revokeGdprConsent();
    EXPECT_TRUE(Obrik::StandIn().IsGdprConsentRevoked());
    EXPECT_EQ(log.Count("[Obrik] revokeGdprConsent"), 1);
}

TEST_F(ObrikStandInTest, TrackingEventsAreAppendedAsJsonLines) {
    testsupport::TempDir dir;
    ObrikStandInSettings settings;
    settings.saveDir = (dir / "save").string();
    Install(settings);
    Obrik::trackLevelStarted(3);
    // 30 frames add 0.5 s and the 15 further down another 0.25 s, which gives the time stamps 0.0,
    // 0.5 and 0.75; the last two events share a frame and so a time.
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    Obrik::trackLevelCompleted(3, 0);
    for (int frame = 0; frame < 15; ++frame)
        Frame();
    Obrik::trackLevelFailed(4, 0);
    Obrik::trackEvent("rate_app", 5);

    EXPECT_EQ(Obrik::StandIn().TrackingFile(), dir / "save" / "tracking.jsonl");
    // The text is compared exactly, so the order of the keys, the number format and the line end
    // after the last event all count. Lines stand in the order of the calls.
    EXPECT_EQ(testsupport::TempDir::ReadFile(dir / "save" / "tracking.jsonl"),
              R"({"event":"level_started","params":{"level":3},"realTime":0.0})"
              "\n"
              R"({"event":"level_completed","params":{"level":3,"score":0},"realTime":0.5})"
              "\n"
              R"({"event":"level_failed","params":{"level":4,"score":0},"realTime":0.75})"
              "\n"
              R"({"event":"rate_app","params":{"value":5},"realTime":0.75})"
              "\n");
    EXPECT_EQ(log.Count(R"([Obrik] track {"event":"rate_app","params":{"value":5},"realTime":0.75})"), 1);
}

TEST_F(ObrikStandInTest, WithoutASaveFolderEventsAreOnlyLogged) {
    Install({});
    Obrik::trackEvent("rate_app", 4);
    // An empty path means that no file is in use, which is a normal setup and so logs no error.
    EXPECT_TRUE(Obrik::StandIn().TrackingFile().empty());
    EXPECT_EQ(log.Count("[Obrik] track"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ObrikStandInTest, UnwritableTrackingFileGivesOneError) {
    testsupport::TempDir dir;
    // A plain file where the save folder should be: nothing can be created beneath it.
    testsupport::TempDir::WriteFile(dir / "blocked", "");
    ObrikStandInSettings settings;
    settings.saveDir = (dir / "blocked").string();
    Install(settings);
    Obrik::trackLevelStarted(1);
    // The second event meets the same blocked folder but must not report it again, while both
    // events still appear in the log.
    Obrik::trackLevelStarted(2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    EXPECT_EQ(log.Count("[Obrik] track"), 2);
}
