/*
 * Checks the life of a singleton component: created on first request or adopted from the scene,
 * kept across scene loads, and refused after shutdown or destruction. The instance and its
 * shutting-down state belong to the type, not to an engine, so the fixture resets them around each
 * test and registers its own engine in StaticHelper before Instance is called.
 */
#include "game/core/Singleton.h"
#include "engine/core/Engine.h"
#include "game/core/StaticHelper.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

class ToneBank : public game::Singleton<ToneBank> {};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ToneBank::ResetForTests();
        game::StaticHelper::Init(engine);
    }
    void TearDown() override {
        game::StaticHelper::Clear();
        ToneBank::ResetForTests();
    }
    engine::Engine engine{true};
};

} // namespace

TEST_F(SingletonTest, CreatesOneInstanceOnFirstUseKeptAcrossLoads) {
    engine.RegisterScene("Other", [](engine::Scene&) {});
    ToneBank* first = ToneBank::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Object().name, "(anonymous namespace)::ToneBank (Singleton)");
    EXPECT_EQ(ToneBank::Instance(), first);
    engine.LoadSceneNow("Other");
    EXPECT_EQ(ToneBank::Instance(), first) << "the instance survives a scene load";
    EXPECT_EQ(engine.FindAll<ToneBank>().size(), 1u);
}

TEST_F(SingletonTest, ReturnsTheInstanceAlreadyInTheSceneAndCreatesNothing) {
    auto& existing = engine.ActiveScene().CreateObject("bank").AddComponent<ToneBank>();
    // Counted after the component's own object exists, so a second object made by Instance would
    // show.
    const std::size_t objects = engine.ObjectCount();
    EXPECT_EQ(ToneBank::Instance(), &existing);
    EXPECT_EQ(engine.ObjectCount(), objects);
}

TEST_F(SingletonTest, AfterQuitEveryRequestWarnsAndReturnsNothing) {
    ASSERT_NE(ToneBank::Instance(), nullptr);
    testsupport::LogCapture capture;
    engine.Shutdown();
    EXPECT_EQ(ToneBank::Instance(), nullptr);
    EXPECT_EQ(ToneBank::Instance(), nullptr);
    // Two requests must give two warnings: the message is repeated, not limited to the first call.
    EXPECT_EQ(
        capture.Count(
            engine::LogLevel::Warning,
            "[Singleton] Instance '(anonymous namespace)::ToneBank' already destroyed. Returning null."),
        2);
}

TEST_F(SingletonTest, DestroyingTheInstanceShutsTheTypeDown) {
    ToneBank* bank = ToneBank::Instance();
    bank->Object().Destroy();
    // The frame lets the destruction take effect before the instance is requested again.
    engine.Frame();
    testsupport::LogCapture capture;
    EXPECT_EQ(ToneBank::Instance(), nullptr);
    EXPECT_TRUE(ToneBank::IsShuttingDown());
}
