#include "game/level/Tutorial.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/GroupFader.h"
#include "game/ui/screens/Gameplay.h"
#include "tests/game/ui/screens/ScreensTestWorlds.h"

#include <gtest/gtest.h>

using game::Tutorial;
using screenstest::ScreensWorld;

namespace {

// A 30-unit river (finish line at 0.8 of its path) whose level carries a lesson, and a brisk boat.
struct LessonWorld : ScreensWorld {
    explicit LessonWorld(float stopAtProgress, float precision = 0.05f, bool enabled = true)
        : ScreensWorld(1, 30.0f) {
        level.decorate = [=](engine::SceneObject& root, game::LevelLayout&) {
            auto& lesson = root.CreateChild("Tutorial").AddComponent<Tutorial>();
            lesson.stopAtProgress = stopAtProgress;
            lesson.precision = precision;
            lesson.tutorialEnabled = enabled;
        };
    }
    void StartLesson() {
        StartWorld();
        boat->maxSpeed = 6.0f;
        boat->acceleration = 30.0f;
        boat->deceleration = 30.0f;
    }
    Tutorial* Lesson() const {
        return levelController->currentLevel
                   ? levelController->currentLevel->Object().GetComponentInChildren<Tutorial>()
                   : nullptr;
    }
    float TimeScale() { return engine.GetClock().TimeScale(); }
    engine::GroupFader& Hint() { return *Play().tutorial; }
};

} // namespace

TEST(Tutorial, StopsWithinPrecisionOfTheStopPointOrBeyondIt) {
    struct Case {
        float stopAtProgress, precision, progress;
        bool stops;
    };
    const Case cases[] = {
        {-1.0f, 0.05f, 0.5f, false},   // no lesson
        {0.5f, 0.125f, 0.375f, false}, // exactly `precision` short: not strictly within
        {0.5f, 0.125f, 0.376f, true},  // within, still short of the point
        {0.5f, 0.125f, 0.5f, true},    {0.5f, 0.125f, 0.625f, true}, // beyond, however far
        {0.5f, 0.0f, 0.5f, false}, // no precision: on the point is neither within nor beyond
        {0.5f, 0.0f, 0.5001f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stopAtProgress << " " << c.precision << " " << c.progress);
        LessonWorld world(c.stopAtProgress, c.precision);
        world.StartLesson();
        Tutorial* lesson = world.Lesson();
        ASSERT_NE(lesson, nullptr);
        ASSERT_TRUE(lesson->step0);
        world.boat->progressOnPath = c.progress; // the boat is at rest: it stays there
        world.Frames(1);
        EXPECT_EQ(!lesson->step0, c.stops);
        EXPECT_FALSE(lesson->done);
        world.Frames(60);
        EXPECT_EQ(lesson->done, c.stops) << "no finger is down, so a started lesson ends at once";
        EXPECT_EQ(world.TimeScale(), 1.0f);
    }
}

TEST(Tutorial, FreezesTimeUntilTheFingerLiftsThenTheBoatCoastsToAStop) {
    LessonWorld world(0.4f);
    world.StartLesson();
    Tutorial& lesson = *world.Lesson();
    world.Hold();
    ASSERT_TRUE(world.RunUntil([&] { return !lesson.step0; }, 600));
    EXPECT_GE(world.boat->progressOnPath, 0.4f - 0.05f);
    EXPECT_TRUE(world.Hint().Object().ActiveSelf());
    EXPECT_EQ(world.Hint().alpha, 1.0f);
    world.Frames(1);
    EXPECT_EQ(world.Play().tutorialAnim->CurrentStateName(), game::Gameplay::RELEASE_TO_STOP_STATE);

    // Time eases to a standstill over half a real second and stays there while the finger is down.
    world.Seconds(0.3f);
    EXPECT_GT(world.TimeScale(), 0.0f);
    EXPECT_LT(world.TimeScale(), 1.0f);
    world.Seconds(0.3f);
    EXPECT_EQ(world.TimeScale(), 0.0f);
    const float frozenAt = world.boat->progressOnPath;
    world.Seconds(5.0f);
    EXPECT_EQ(world.boat->progressOnPath, frozenAt);
    EXPECT_FALSE(lesson.done);
    EXPECT_EQ(world.Hint().alpha, 1.0f) << "the start-of-play fade was cancelled";

    world.Lift();
    world.Frames(1);
    EXPECT_TRUE(lesson.done);
    EXPECT_FALSE(world.boat->accelerating);
    world.Seconds(0.55f);
    EXPECT_EQ(world.TimeScale(), 1.0f);
    EXPECT_TRUE(world.RunUntil([&] { return world.boat->currentSpeed == 0.0f; }, 120));
    EXPECT_LT(world.boat->progressOnPath, world.FinishFraction()) << "the boat stopped short of the finish";
    world.Seconds(1.0f);
    EXPECT_FALSE(world.Hint().Object().ActiveSelf()) << "the hint faded once the lesson was done";

    // A lesson runs once.
    world.boat->progressOnPath = 0.6f;
    world.Frames(30);
    EXPECT_EQ(world.TimeScale(), 1.0f);
}

TEST(Tutorial, AFingerAlreadyLiftedAtTheStopPointEndsTheLessonOnTheNextFrame) {
    LessonWorld world(0.5f);
    world.StartLesson();
    Tutorial& lesson = *world.Lesson();
    world.boat->progressOnPath = 0.5f;
    world.Frames(1);
    EXPECT_FALSE(lesson.step0);
    EXPECT_FALSE(lesson.done);
    world.Frames(1);
    EXPECT_TRUE(lesson.done);
    // The freeze gives way to the resume, which starts from a standstill and alone drives the time scale
    // from then on: it only rises.
    world.Frames(1);
    EXPECT_LT(world.TimeScale(), 0.1f);
    float last = world.TimeScale();
    for (int frame = 0; frame < 60; ++frame) {
        world.Frames(1);
        EXPECT_GE(world.TimeScale(), last) << frame;
        last = world.TimeScale();
    }
    EXPECT_EQ(world.TimeScale(), 1.0f);
}

TEST(Tutorial, ADisabledLessonRemovesItsObject) {
    LessonWorld world(0.4f, 0.05f, false);
    world.StartLesson();
    EXPECT_EQ(world.Lesson(), nullptr);
    EXPECT_EQ(world.levelController->currentLevel->Object().Find("Tutorial"), nullptr);
}

// A level swapped out while its lesson held time at a standstill left the whole game frozen.
TEST(Tutorial, ALevelUnloadedDuringTheFreezeGivesTimeBack) {
    LessonWorld world(0.4f);
    world.StartLesson();
    world.Hold();
    ASSERT_TRUE(world.RunUntil([&] { return !world.Lesson()->step0; }, 600));
    world.Seconds(0.6f);
    ASSERT_EQ(world.TimeScale(), 0.0f);
    world.levelController->LoadLevelFromData();
    world.Frames(2);
    EXPECT_EQ(world.TimeScale(), 1.0f);
    world.Seconds(0.6f);
    EXPECT_EQ(world.TimeScale(), 1.0f);
}
