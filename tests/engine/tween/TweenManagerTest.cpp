/*
 * Drives the tween manager through its public calls on a virtual clock of 60 frames a second and
 * checks values, callbacks and handles afterwards. Most tests make a tween on `value` or on the
 * fixture's transform, run a set number of frames and compare the result with a hand-worked
 * number. A tween moves first in the frame after it was made, reads its start value when its delay
 * ends and leaves the manager when it completes or is killed, unless it is told to stay. The last
 * tests build their own engine, because the fixture has already installed a manager in its own.
 */
#include "engine/tween/TweenManager.h"
#include "engine/math/SpaceMath.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "tests/engine/tween/TweenFixture.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Ease;
using engine::LoopType;
using engine::RotateMode;
using engine::TweenHandle;
using tweentest::TweenFixture;

namespace {

class TweenManagerTest : public TweenFixture {
protected:
    // A plain float tween 0 -> 1 on `value`, linear unless told otherwise.
    TweenHandle ValueTween(float duration, Ease ease = Ease::Linear) {
        // The manager reads the start through the first lambda and writes through the second. Both
        // capture the fixture, so `value` can be changed from outside between frames.
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, duration)
            .SetEase(ease);
    }
    float value = 0.0f;
};

// Rotations are compared by the angle between them, because a quaternion and its negation stand
// for the same rotation with different components.
float Angle(const glm::quat& a, const glm::quat& b) {
    return engine::math::Angle(a, b);
}

} // namespace

TEST_F(TweenManagerTest, TweenEndsOnTheFrameItsDurationAddsUpTo) {
    int completions = 0;
    TweenHandle tween = ValueTween(0.5f).OnComplete([&] { ++completions; });
    engine.RunFrames(15);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    // Half a second is 30 frames. Frame 29 must still be short of the end, and frame 30 must land
    // on exactly 1, so a rounding error in the summed frame times may not cost an extra frame.
    engine.RunFrames(14);
    EXPECT_LT(value, 1.0f);
    EXPECT_TRUE(tween.IsActive());
    engine.Frame();
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    // More frames after the end show that completion is reported once and not again.
    engine.RunFrames(10);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenManagerTest, DefaultEaseIsOutQuad) {
    // No ease is set here on purpose. OutQuad gives 1 - 0.5^2 = 0.75 at half time, where a linear
    // tween would give 0.5.
    tweens.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    RunSeconds(0.5);
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenManagerTest, TweenMadeDuringAFrameFirstMovesInTheNextOne) {
    // The clock is already running when the tween is made. The frames before it must not count, so
    // one more frame moves it by (1/60) / 0.5 = 1/30.
    engine.RunFrames(3);
    ValueTween(0.5f);
    engine.Frame();
    EXPECT_NEAR(value, 1.0f / 30.0f, 1e-5f) << "one frame of movement after the frame it was made before";
}

TEST_F(TweenManagerTest, NegativeAndNanDurationsEndAtOnce) {
    // NaN is listed besides the negative value because comparisons with NaN are false, so a plain
    // test for less than zero would let it through.
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        transform.SetLocalScale(glm::vec3(1.0f));
        value = 0.0f;
        tweens.Scale(transform, 2.0f, bad);
        // The bad number is used as the delay too. One frame must be enough for both tweens to
        // reach their exact end values and leave the manager.
        ValueTween(bad).SetDelay(bad);
        engine.Frame();
        EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f));
        EXPECT_EQ(value, 1.0f);
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(TweenManagerTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    int starts = 0;
    ValueTween(0.5f).SetDelay(0.25f).OnStart([&] { ++starts; });
    // 12 frames have passed and the delay takes 15, so neither the start callback nor the value
    // may have moved yet.
    RunSeconds(0.2);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(value, 0.0f);
    value = 0.5f; // something else moves the value during the delay
    // This brings the total to 0.5 s. Had the start been read when the tween was made, the value
    // would now be 0.5 instead of 0.75.
    RunSeconds(0.3);
    EXPECT_EQ(starts, 1);
    // 0.25 s into the 0.5 s tween, from 0.5 to 1.
    EXPECT_NEAR(value, 0.75f, 1e-3f);
    RunSeconds(0.25);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenManagerTest, LoopsRestartOrPlayBackwards) {
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        double seconds;
        float expected;
        bool active;
    };
    // One pass takes 0.5 s. At 0.6 s the second pass is a fifth done, which gives 0.2 for restart
    // and 0.8 for yoyo. After 10.1 s twenty passes are over and the next one runs forward, so the
    // endless yoyo is at 0.2.
    const Case cases[] = {
        {"restart, second pass halfway", LoopType::Restart, 2, 0.75, 0.5f, true},
        {"restart, second pass early", LoopType::Restart, 2, 0.6, 0.2f, true},
        {"restart ends at the end", LoopType::Restart, 2, 1.0, 1.0f, false},
        {"yoyo, second pass on the way back", LoopType::Yoyo, 2, 0.6, 0.8f, true},
        {"yoyo with two passes ends at the start", LoopType::Yoyo, 2, 1.0, 0.0f, false},
        {"yoyo with three passes ends at the end", LoopType::Yoyo, 3, 1.5, 1.0f, false},
        {"endless yoyo keeps going", LoopType::Yoyo, -1, 10.1, 0.2f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0.0f;
        int loopEnds = 0;
        TweenHandle tween = ValueTween(0.5f).SetLoops(c.loops, c.type).OnLoop([&] { ++loopEnds; });
        RunSeconds(c.seconds);
        EXPECT_NEAR(value, c.expected, 1e-3f);
        EXPECT_EQ(tween.IsActive(), c.active);
        // The loop callback also fires for the last pass, so two loops over 1 s give 2. The small
        // addition keeps the division from being cut down to one less when it lands just under a
        // whole number.
        EXPECT_EQ(loopEnds, static_cast<int>(c.seconds / 0.5 + 1e-6));
        // Some cases leave their tween running, and it would go on writing to `value` in the next
        // case.
        tweens.KillAll();
    }
}

TEST_F(TweenManagerTest, CompleteJumpsToTheEndAndFiresOnCompleteOnce) {
    struct Case {
        const char* name;
        std::function<void(TweenHandle)> complete;
    };
    // Six ways to finish the same tween, which must be alike in effect: the end value, one
    // completion and one kill report. The tween carries an integer id, a string id and its default
    // target at once, so each lookup can find it.
    const Case cases[] = {
        {"handle", [](TweenHandle t) { t.Complete(); }},
        {"integer id", [this](TweenHandle) { EXPECT_EQ(tweens.Complete(7), 1); }},
        {"string id", [this](TweenHandle) { EXPECT_EQ(tweens.Complete("fade"), 1); }},
        {"target", [this](TweenHandle) { EXPECT_EQ(tweens.CompleteTarget(&transform), 1); }},
        {"kill with complete", [](TweenHandle t) { t.Kill(true); }},
        {"kill target with complete",
         [this](TweenHandle) { EXPECT_EQ(tweens.KillTarget(&transform, true), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transform.SetLocalPosition(glm::vec3(0.0f));
        int completions = 0;
        int kills = 0;
        TweenHandle tween = tweens.LocalMove(transform, {4.0f, 0.0f, 0.0f}, 1.0f)
                                .SetDelay(0.5f)
                                .SetId(7)
                                .SetId("fade")
                                .OnComplete([&] { ++completions; })
                                .OnKill([&] { ++kills; });
        // 0.5 s of delay and 0.25 s of movement have passed, so the jump to the end starts from
        // partway.
        RunSeconds(0.75);
        c.complete(tween);
        EXPECT_EQ(transform.LocalPosition().x, 4.0f);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(tween.IsActive());
        // The handle now refers to a finished tween, so this second call must change nothing and
        // run no callback.
        tween.Complete();
        RunSeconds(1.0);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(transform.LocalPosition().x, 4.0f);
    }
}

TEST_F(TweenManagerTest, CompleteWithoutCallbacksStillEnds) {
    int calls = 0;
    TweenHandle tween = ValueTween(1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    // No frame has run yet, so the end value comes straight from this call. The argument silences
    // the kill callback as well as the completion callback.
    tween.Complete(false);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenManagerTest, KillStopsWhereTheTweenIsAndSparesTheOthers) {
    struct Case {
        const char* name;
        std::function<int(TweenHandle)> kill;
    };
    // Each way to kill returns how many tweens it stopped. The handle's own call gives no count
    // here, so its lambda returns 1 to fit the shared check.
    const Case cases[] = {
        {"handle",
         [](TweenHandle t) {
             t.Kill();
             return 1;
         }},
        {"integer id", [this](TweenHandle) { return tweens.Kill(99655); }},
        {"string id", [this](TweenHandle) { return tweens.Kill("pulse"); }},
        {"target", [this](TweenHandle) { return tweens.KillTarget(&value); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0.0f;
        float other = 0.0f;
        int completions = 0;
        int kills = 0;
        TweenHandle tween = ValueTween(1.0f)
                                .SetId(99655)
                                .SetId("pulse")
                                .SetTarget(&value)
                                .OnComplete([&] { ++completions; })
                                .OnKill([&] { ++kills; });
        // The bystander has another id and another target, so a lookup that matched too much would
        // stop it and leave `other` short of 1.
        TweenHandle bystander = tweens.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f)
                                    .SetId(1)
                                    .SetTarget(&other);
        RunSeconds(0.5);
        EXPECT_TRUE(tweens.IsTweening(&value));
        EXPECT_EQ(c.kill(tween), 1);
        // The value at the kill is kept for later: the tween must neither jump to its end nor move
        // on in the second that follows.
        const float stopped = value;
        EXPECT_NEAR(stopped, 0.5f, 1e-3f);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_FALSE(tweens.IsTweening(&value));
        EXPECT_FALSE(tweens.IsTweeningId(99655));
        RunSeconds(1.0);
        EXPECT_EQ(value, stopped);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(kills, 1);
        EXPECT_EQ(other, 1.0f) << "the other tween ran to its end";
        EXPECT_FALSE(bystander.IsActive());
    }
}

TEST_F(TweenManagerTest, IsTweeningCountsPausedTweensButNotFinishedOnes) {
    EXPECT_FALSE(tweens.IsTweening(&transform));
    TweenHandle tween = tweens.Scale(transform, 2.0f, 0.5f);
    EXPECT_TRUE(tweens.IsTweening(&transform)) << "the shortcut's default target is the transform";
    tween.Pause();
    // The pause is twice as long as the tween, so time spent paused must not count towards its
    // duration.
    RunSeconds(1.0);
    EXPECT_TRUE(tweens.IsTweening(&transform));
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f)) << "a paused tween does not move";
    // Both calls return how many tweens they reached. The order leaves the tween paused again, so
    // the handle has to start it below.
    EXPECT_EQ(tweens.PlayTarget(&transform), 1);
    EXPECT_EQ(tweens.PauseTarget(&transform), 1);
    tween.Play();
    RunSeconds(0.5);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f));
    EXPECT_FALSE(tweens.IsTweening(&transform));
    // A null target is a plain no, even when asked of a manager with no tweens left.
    EXPECT_FALSE(tweens.IsTweening(nullptr));
}

TEST_F(TweenManagerTest, RealTimeTweensRunWhileTheTimeScaleIsZero) {
    float scaled = 0.0f;
    int scaledCalls = 0;
    int realCalls = 0;
    tweens.To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
    ValueTween(0.5f).SetRealTime();
    tweens.DelayedCall(0.25f, [&] { ++scaledCalls; });
    // The last argument puts this call on real time, while the one above it follows the clock's
    // scale.
    tweens.DelayedCall(
        0.25f, [&] { ++realCalls; }, true);
    engine.GetClock().SetTimeScale(0.0f);
    RunSeconds(1.0);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(realCalls, 1);
    engine.GetClock().SetTimeScale(1.0f);
    // The scaled tween gained nothing during the stopped second, so it now needs its whole half
    // second and its call fires for the first time.
    RunSeconds(0.5);
    EXPECT_EQ(scaled, 1.0f);
    EXPECT_EQ(scaledCalls, 1);
}

TEST_F(TweenManagerTest, RealTimeTweenCanDriveTheTimeScaleItself) {
    engine::Clock& clock = engine.GetClock();
    tweens.To([&] { return clock.TimeScale(); }, [&](float v) { clock.SetTimeScale(v); }, 0.0f, 0.5f)
        .SetEase(Ease::OutSine)
        .SetRealTime();
    RunSeconds(0.5);
    EXPECT_EQ(clock.TimeScale(), 0.0f);
    // The scale is 0 at this point, so a tween that followed it would have no time to move on and
    // could not bring the clock back. Real time makes the way from 0 to 1 possible.
    tweens.To([&] { return clock.TimeScale(); }, [&](float v) { clock.SetTimeScale(v); }, 1.0f, 0.5f)
        .SetEase(Ease::OutSine)
        .SetRealTime();
    RunSeconds(0.5);
    EXPECT_EQ(clock.TimeScale(), 1.0f);
}

TEST_F(TweenManagerTest, ScaledTweensFollowTheTimeScale) {
    engine.GetClock().SetTimeScale(0.5f);
    ValueTween(0.5f);
    // Half a second at scale 0.5 is 0.25 s of tween time, which is half of the duration. The
    // second half second completes it.
    RunSeconds(0.5);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    RunSeconds(0.5);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenManagerTest, StoredHandleIsSafeAfterItsTweenDiesAndItsRecordIsReused) {
    TweenHandle old = ValueTween(0.1f);
    RunSeconds(0.2);
    EXPECT_FALSE(old.IsActive());
    // The record of the finished tween is free by now. An unchanged pool size below shows that the
    // next tween took it over, which is the case where an old handle could reach the wrong tween.
    const std::size_t pool = tweens.PoolSize();
    float other = 0.0f;
    TweenHandle fresh = tweens.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    EXPECT_EQ(tweens.PoolSize(), pool) << "the dead tween's record is reused";
    old.Kill();
    old.Complete();
    // Setters on a stale handle still return something to chain on, but neither the delay nor the
    // callback may reach the tween that now uses the record.
    old.SetDelay(3.0f).OnComplete([] { FAIL() << "a stale handle reached a new tween"; });
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(old.IsActive());
    EXPECT_NE(old, fresh);
    RunSeconds(1.0);
    EXPECT_EQ(other, 1.0f);
    // A handle that was not given a tween counts as inactive and accepts calls without effect.
    TweenHandle none;
    EXPECT_FALSE(none.IsActive());
    none.Kill();
}

TEST_F(TweenManagerTest, ShortcutTweensEndOnTheirValues) {
    engine::SceneObject& parentObject = engine.ActiveScene().CreateObject("parent");
    // The offset and the scale make world and local values differ. The world target (12, 4, 0)
    // becomes ((12 - 10) / 2, 4 / 2, 0) = (1, 2, 0) in local space.
    parentObject.transform.SetLocalPosition({10.0f, 0.0f, 0.0f});
    parentObject.transform.SetLocalScale(glm::vec3(2.0f));
    object.SetParent(&parentObject, false);
    struct Case {
        const char* name;
        std::function<TweenHandle()> make;
        std::function<void()> check;
    };
    // Tweens are made inside lambdas, so that each reads the transform after the loop has reset it
    // and not while the table is being built.
    const Case cases[] = {
        {"world move",
         [&] {
             return tweens.Move(transform, {12.0f, 4.0f, 0.0f}, 0.5f);
         },
         [&] {
             EXPECT_NEAR(glm::length(transform.Position() - glm::vec3(12.0f, 4.0f, 0.0f)), 0.0f, 1e-4f);
             EXPECT_NEAR(glm::length(transform.LocalPosition() - glm::vec3(1.0f, 2.0f, 0.0f)), 0.0f, 1e-4f);
         }},
        {"local move",
         [&] {
             return tweens.LocalMove(transform, {1.0f, 2.0f, 3.0f}, 0.5f);
         },
         [&] { EXPECT_EQ(transform.LocalPosition(), glm::vec3(1.0f, 2.0f, 3.0f)); }},
        {"local height only", [&] { return tweens.LocalMoveY(transform, 7.0f, 0.5f); },
         [&] { EXPECT_EQ(transform.LocalPosition(), glm::vec3(0.0f, 7.0f, 0.0f)); }},
        {"world x only", [&] { return tweens.MoveX(transform, 14.0f, 0.5f); },
         [&] { EXPECT_NEAR(transform.Position().x, 14.0f, 1e-4f); }},
        {"local rotation by the shortest way",
         [&] {
             return tweens.LocalRotate(transform, {0.0f, 0.0f, 90.0f}, 0.5f);
         },
         [&] {
             EXPECT_NEAR(Angle(transform.LocalRotation(), engine::math::Euler(0.0f, 0.0f, 90.0f)), 0.0f,
                         0.01f);
         }},
        {"world rotation from a quaternion",
         [&] { return tweens.Rotate(transform, engine::math::Euler(0.0f, 45.0f, 0.0f), 0.5f); },
         [&] {
             EXPECT_NEAR(Angle(transform.Rotation(), engine::math::Euler(0.0f, 45.0f, 0.0f)), 0.0f, 0.01f);
         }},
        {"local scale",
         [&] {
             return tweens.Scale(transform, {2.0f, 3.0f, 4.0f}, 0.5f);
         },
         [&] { EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f, 3.0f, 4.0f)); }},
        {"relative local move",
         [&] {
             return tweens.LocalMove(transform, {1.0f, 0.0f, 0.0f}, 0.5f).SetRelative();
         },
         [&] { EXPECT_EQ(transform.LocalPosition(), glm::vec3(1.0f, 0.0f, 0.0f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transform.SetLocalPosition(glm::vec3(0.0f));
        transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        transform.SetLocalScale(glm::vec3(1.0f));
        TweenHandle tween = c.make();
        // Halfway through, the tween must still be playing. Without this check, one that jumped to
        // its end at once would pass too.
        RunSeconds(0.25);
        EXPECT_TRUE(tween.IsPlaying());
        RunSeconds(0.25);
        EXPECT_FALSE(tween.IsActive());
        c.check();
    }
}

TEST_F(TweenManagerTest, RotationModesTakeTheirOwnWay) {
    // By angles a full turn passes the far side and comes back to where it began.
    tweens.LocalRotate(transform, {0.0f, 360.0f, 0.0f}, 1.0f, RotateMode::Angles).SetEase(Ease::Linear);
    // Half of the full turn is 180 degrees. Taking the shortest way to 360 would not move at all,
    // because it is the same rotation as the start.
    RunSeconds(0.5);
    EXPECT_NEAR(Angle(transform.LocalRotation(), engine::math::Euler(0.0f, 180.0f, 0.0f)), 0.0f, 0.05f);
    RunSeconds(0.5);
    EXPECT_NEAR(Angle(transform.LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 0.0f, 0.05f);

    // The shortest way to 270 degrees is a quarter turn back.
    tweens.LocalRotate(transform, {0.0f, 270.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    // 270 degrees is the same rotation as -90, so the shorter way is at -45 halfway through.
    RunSeconds(0.5);
    EXPECT_NEAR(Angle(transform.LocalRotation(), engine::math::Euler(0.0f, -45.0f, 0.0f)), 0.0f, 0.05f);
    // Lets the tween finish, since it would otherwise overwrite the rotation set next.
    RunSeconds(0.5);

    // Adding about the object's own axes: a tilted object spins about its own up.
    transform.SetLocalRotation(engine::math::Euler(90.0f, 0.0f, 0.0f));
    tweens.LocalRotate(transform, {0.0f, 90.0f, 0.0f}, 0.5f, RotateMode::AddLocal);
    RunSeconds(0.5);
    // The added rotation stands on the right, so it is applied about the object's own, already
    // tilted axes. The reverse order would turn it about the parent's axes.
    const glm::quat expected =
        engine::math::Euler(90.0f, 0.0f, 0.0f) * engine::math::Euler(0.0f, 90.0f, 0.0f);
    EXPECT_NEAR(Angle(transform.LocalRotation(), expected), 0.0f, 0.05f);
}

TEST_F(TweenManagerTest, FromShowsTheGivenValueAtOnceAndPlaysToTheCurrentOne) {
    transform.SetLocalScale(glm::vec3(1.0f));
    TweenHandle tween = tweens.Scale(transform, 0.0f, 0.5f).SetDelay(0.2f).From();
    EXPECT_EQ(transform.LocalScale(), glm::vec3(0.0f)) << "shown before the first frame, during the delay";
    // 0.2 s of delay and 0.5 s of movement. The end is the scale that was current when From was
    // called, not the 0 passed to the tween.
    RunSeconds(0.7);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(tween.IsActive());

    transform.SetLocalPosition({5.0f, 0.0f, 0.0f});
    // The given vector is added to the current position, 5 + 0 and 0 + 2, and the tween then plays
    // back to where the object stood.
    tweens.LocalMove(transform, {0.0f, 2.0f, 0.0f}, 0.5f).From(true);
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(5.0f, 2.0f, 0.0f)) << "a relative start is an offset";
    RunSeconds(0.5);
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(5.0f, 0.0f, 0.0f));
}

TEST_F(TweenManagerTest, ImageAndFaderTweensReachTheirValues) {
    auto& image = object.AddComponent<engine::Image>();
    auto& fader = object.AddComponent<engine::GroupFader>();
    image.SetFillAmount(0.0f);
    image.color = {1.0f, 1.0f, 1.0f, 1.0f};
    fader.alpha = 0.0f;
    tweens.FillAmount(image, 1.0f, 2.25f).SetEase(Ease::Linear);
    tweens.Color(image, {0.0f, 0.5f, 1.0f, 1.0f}, 0.5f);
    // Delay and duration add up to 0.6 s, so the fader is done at 1.5 s, while the linear fill is
    // only at 1.5 / 2.25, or two thirds.
    tweens.Fade(fader, 1.0f, 0.35f).SetDelay(0.25f);
    RunSeconds(1.5);
    EXPECT_NEAR(image.FillAmount(), 1.5f / 2.25f, 1e-3f);
    EXPECT_EQ(image.color, glm::vec4(0.0f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ(fader.alpha, 1.0f);
    tweens.Fade(image, 0.0f, 0.5f);
    // An overshooting curve never pushes a fader past 1.
    tweens.Fade(fader, 0.5f, 0.5f).From().SetEase(Ease::OutBack);
    // At 0.4 of 0.5 s the OutBack curve is past its end, at about 1.05. From 0.5 to 1 that would
    // give an alpha of about 1.02, so the check below sees whether the value is held at 1.
    RunSeconds(0.4);
    EXPECT_LE(fader.alpha, 1.0f);
    // By now 2.4 s have passed since the start, so the fill of 2.25 s has ended as well.
    RunSeconds(0.5);
    EXPECT_EQ(image.color, glm::vec4(0.0f, 0.5f, 1.0f, 0.0f)) << "a fade changes only the alpha";
    EXPECT_NEAR(image.FillAmount(), 1.0f, 1e-6f);
    EXPECT_EQ(fader.alpha, 1.0f);
    EXPECT_FALSE(tweens.IsTweening(&image));
    EXPECT_FALSE(tweens.IsTweening(&fader));
}

TEST_F(TweenManagerTest, PunchSwingsBothWaysAndComesBackToTheStart) {
    for (float elasticity : {1.0f, 0.0f}) {
        SCOPED_TRACE(elasticity);
        transform.SetLocalScale(glm::vec3(1.0f));
        tweens.PunchScale(transform, glm::vec3(0.4f), 0.25f, 10.0f, elasticity);
        float highest = 1.0f;
        float lowest = 1.0f;
        // The scale is sampled after each of the 15 frames, since the swings lie between start and
        // end and the final value alone would not show them.
        for (int i = 0; i < Frames(0.25); ++i) {
            engine.Frame();
            highest = std::max(highest, transform.LocalScale().x);
            lowest = std::min(lowest, transform.LocalScale().x);
        }
        EXPECT_GT(highest, 1.2f);
        // The punch adds at most its own strength to the start, 1 + 0.4, with a little room for
        // rounding.
        EXPECT_LE(highest, 1.4f + 1e-5f);
        if (elasticity > 0.0f)
            EXPECT_LT(lowest, 0.9f) << "swings back past the start";
        else
            EXPECT_GE(lowest, 1.0f) << "no swing past the start without elasticity";
        // Exact equality matters here: a remainder left after each punch would add up when effects
        // are repeated.
        EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f));
        EXPECT_FALSE(tweens.IsTweening(&transform));
    }
}

TEST_F(TweenManagerTest, EveryPunchAndShakeEndsWhereItBegan) {
    const glm::vec3 position(1.0f, 2.0f, 3.0f);
    const glm::quat rotation = engine::math::Euler(10.0f, 20.0f, 30.0f);
    const glm::vec3 scale(2.0f);
    // The effects move position, rotation or scale. The loop resets the three of them each time
    // and checks them together, so an effect that touched the wrong one would be noticed.
    const std::function<TweenHandle()> makers[] = {
        [&] {
            return tweens.PunchPosition(transform, {0.0f, 1.0f, 0.0f}, 0.3f);
        },
        [&] {
            return tweens.PunchRotation(transform, {0.0f, 0.0f, 20.0f}, 0.3f, 8.0f, 0.5f);
        },
        [&] { return tweens.PunchScale(transform, glm::vec3(0.5f), 0.3f); },
        [&] { return tweens.ShakePosition(transform, 0.3f, 0.5f); },
        [&] { return tweens.ShakeRotation(transform, 0.3f, glm::vec3(0.0f, 0.0f, 15.0f)); },
        [&] { return tweens.ShakeScale(transform, 0.3f, glm::vec3(0.2f), 20.0f, 180.0f, false); },
    };
    int index = 0;
    for (const auto& make : makers) {
        SCOPED_TRACE(index++);
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(rotation);
        transform.SetLocalScale(scale);
        make();
        // Off the swing boundaries, where a punch passes through its start.
        engine.RunFrames(8);
        const bool moved = transform.LocalPosition() != position ||
                           Angle(transform.LocalRotation(), rotation) > 0.1f ||
                           transform.LocalScale() != scale;
        EXPECT_TRUE(moved);
        // With the 8 frames before, this makes 18, which is 0.3 s and the exact length of each
        // effect.
        engine.RunFrames(10);
        EXPECT_EQ(transform.LocalPosition(), position);
        EXPECT_LT(Angle(transform.LocalRotation(), rotation), 0.01f);
        EXPECT_EQ(transform.LocalScale(), scale);
    }
}

TEST_F(TweenManagerTest, GetterSetterTweensTakeVectorsOfEverySize) {
    glm::vec2 a(0.0f);
    glm::vec3 b(1.0f);
    glm::vec4 c(0.0f, 0.0f, 0.0f, 1.0f);
    // A double variable with a float setter and an integer end value shows that the three types
    // need not agree.
    double d = 2.0;
    tweens.To([&] { return a; }, [&](glm::vec2 v) { a = v; }, glm::vec2(2.0f, 4.0f), 0.5f)
        .SetEase(Ease::Linear);
    // The relative end is the start plus the given vector: 1 + (1, 2, 3) = (2, 3, 4). Halfway
    // there it stands at (1.5, 2, 2.5).
    tweens.To([&] { return b; }, [&](glm::vec3 v) { b = v; }, glm::vec3(1.0f, 2.0f, 3.0f), 0.5f)
        .SetRelative()
        .SetEase(Ease::Linear);
    tweens.To([&] { return c; }, [&](glm::vec4 v) { c = v; }, glm::vec4(1.0f, 0.5f, 0.25f, 0.0f), 0.5f)
        .SetEase(Ease::Linear);
    tweens.To([&] { return d; }, [&](float v) { d = v; }, 0, 0.5f).SetEase(Ease::Linear);
    RunSeconds(0.25);
    EXPECT_EQ(a, glm::vec2(1.0f, 2.0f));
    EXPECT_EQ(b, glm::vec3(1.5f, 2.0f, 2.5f));
    EXPECT_EQ(c, glm::vec4(0.5f, 0.25f, 0.125f, 0.5f));
    EXPECT_NEAR(d, 1.0, 1e-5);
    RunSeconds(0.25);
    EXPECT_EQ(a, glm::vec2(2.0f, 4.0f));
    EXPECT_EQ(b, glm::vec3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(c, glm::vec4(1.0f, 0.5f, 0.25f, 0.0f));
    EXPECT_EQ(d, 0.0);
}

TEST_F(TweenManagerTest, ShakeStaysWithinItsStrengthEndsAtRestAndRepeatsForASeed) {
    auto record = [&](std::uint64_t seed) {
        // The seed is set again before each recording, because earlier shakes may have moved the
        // random sequence on. The position is reset for the same reason, so that two paths can be
        // compared point by point.
        tweens.SetRandomSeed(seed);
        transform.SetLocalPosition({3.0f, 0.0f, 0.0f});
        tweens.ShakePosition(transform, 0.6f, glm::vec3(0.2f, 0.2f, 0.0f), 5.0f, 45.0f, true);
        std::vector<glm::vec3> path;
        // 36 frames are the full 0.6 s, so each recording ends with its shake finished and the
        // next one does not overlap it.
        for (int i = 0; i < 36; ++i) {
            engine.Frame();
            path.push_back(transform.LocalPosition());
        }
        return path;
    };
    const std::vector<glm::vec3> first = record(42);
    const std::vector<glm::vec3> again = record(42);
    const std::vector<glm::vec3> other = record(7);
    EXPECT_EQ(first, again) << "same seed, same shake";
    EXPECT_NE(first, other);
    bool moved = false;
    for (const glm::vec3& p : first) {
        const glm::vec3 offset = p - glm::vec3(3.0f, 0.0f, 0.0f);
        // The strength is a limit for each axis and not for the length of the offset, so x and y
        // are checked apart.
        EXPECT_LE(std::abs(offset.x), 0.2f + 1e-5f);
        EXPECT_LE(std::abs(offset.y), 0.2f + 1e-5f);
        EXPECT_EQ(offset.z, 0.0f) << "an axis with no strength stays still";
        // Without this a shake that stood still would satisfy the limits above.
        moved = moved || glm::length(offset) > 0.05f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(first.back(), glm::vec3(3.0f, 0.0f, 0.0f));
}

TEST_F(TweenManagerTest, JumpHopsAboveTheWayAndLandsOnTheEnd) {
    transform.SetLocalPosition(glm::vec3(0.0f));
    tweens.Jump(transform, {4.0f, 0.0f, 0.0f}, 10.0f, 1, 1.0f).SetEase(Ease::Linear);
    // A single hop peaks at half time, where x is halfway too, so the height adds to the straight
    // way and does not replace it.
    RunSeconds(0.5);
    EXPECT_NEAR(transform.LocalPosition().x, 2.0f, 1e-3f);
    EXPECT_NEAR(transform.LocalPosition().y, 10.0f, 1e-3f) << "the peak is the jump power";
    RunSeconds(0.5);
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(4.0f, 0.0f, 0.0f));

    // Two hops in one second take 0.5 s each, so the first peak is at 0.25 s and the first landing
    // at 0.5 s. The object starts from where the jump above left it.
    tweens.LocalJump(transform, {0.0f, 0.0f, 0.0f}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    RunSeconds(0.25);
    EXPECT_NEAR(transform.LocalPosition().y, 2.0f, 1e-3f);
    RunSeconds(0.25);
    EXPECT_NEAR(transform.LocalPosition().y, 0.0f, 1e-3f) << "two hops touch down halfway";
    RunSeconds(0.5);
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(0.0f));
}

TEST_F(TweenManagerTest, DelayedCallRunsOnceAfterItsTimeAndCanRepeat) {
    std::vector<long long> calls;
    // Storing the frame numbers checks two things at once: the call came on frame 60, and it came
    // a single time in three seconds.
    tweens.DelayedCall(1.0f, [&] { calls.push_back(Frame()); });
    int ticks = 0;
    // The call itself does nothing here. The loop callback counts the ends of the three 0.5 s
    // passes, the last included.
    tweens.DelayedCall(0.5f, [] {}).SetLoops(3).OnLoop([&] { ++ticks; });
    RunSeconds(3.0);
    EXPECT_EQ(calls, std::vector<long long>{60});
    EXPECT_EQ(ticks, 3);
}

TEST_F(TweenManagerTest, RestartGoesBackToTheStartWithOrWithoutTheDelay) {
    // Keeping the tween at its end is what makes the later restart possible, since a finished
    // tween is otherwise dropped and its handle goes dead.
    TweenHandle tween = ValueTween(1.0f).SetDelay(0.5f).SetKeepAtEnd();
    RunSeconds(2.0);
    EXPECT_TRUE(tween.IsComplete()) << "kept at its end";
    EXPECT_EQ(value, 1.0f);
    // The start value is written by the call itself, before another frame runs.
    tween.Restart();
    EXPECT_EQ(value, 0.0f);
    RunSeconds(0.5);
    EXPECT_NEAR(value, 0.0f, 1e-3f) << "the delay runs again";
    // Without the delay the tween moves at once, so half a second later it is at 0.5. With the
    // delay it would still be at 0.
    tween.Restart(false);
    RunSeconds(0.5);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    // A tween kept at its end does not leave by itself, so it has to be killed.
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenManagerTest, SpeedBasedDurationFollowsTheDistance) {
    transform.SetLocalPosition(glm::vec3(0.0f));
    TweenHandle tween =
        tweens.LocalMove(transform, {10.0f, 0.0f, 0.0f}, 5.0f).SetAsSpeed().SetEase(Ease::Linear);
    RunSeconds(1.0);
    EXPECT_NEAR(transform.LocalPosition().x, 5.0f, 1e-3f);
    // With SetAsSpeed the 5 is read as units per second, so 10 units take 10 / 5 = 2 s. The
    // duration is checked after the tween has begun and its distance is known.
    EXPECT_NEAR(tween.Duration(), 2.0f, 1e-6f);
    RunSeconds(1.0);
    EXPECT_EQ(transform.LocalPosition().x, 10.0f);
}

TEST_F(TweenManagerTest, CustomCurveShapesTheTween) {
    // The curve gets progress from 0 to 1 and returns the share of the way covered, here 0.5^3 =
    // 0.125 at half time.
    ValueTween(1.0f).SetEase([](float t) { return t * t * t; });
    RunSeconds(0.5);
    EXPECT_NEAR(value, 0.125f, 1e-3f);
}

TEST_F(TweenManagerTest, TweenOnADestroyedObjectStopsSilently) {
    auto& image = object.AddComponent<engine::Image>();
    auto& fader = object.AddComponent<engine::GroupFader>();
    engine::SceneObject& other = engine.ActiveScene().CreateObject("other");
    auto& lone = other.AddComponent<engine::GroupFader>();
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    TweenHandle move = tweens.Move(transform, {1.0f, 1.0f, 1.0f}, 1.0f).OnComplete(count).OnKill(count);
    TweenHandle shake = tweens.ShakeRotation(transform, 1.0f, glm::vec3(30.0f)).OnUpdate(count);
    TweenHandle colour = tweens.Color(image, glm::vec4(0.0f), 1.0f).OnComplete(count);
    TweenHandle alpha = tweens.Fade(fader, 0.0f, 1.0f).OnComplete(count);
    TweenHandle loneAlpha = tweens.Fade(lone, 0.0f, 1.0f).OnKill(count);
    // A delayed call tied to a component whose callback would reach into it.
    TweenHandle call = tweens.DelayedCall(0.5f, [&image] { image.color = glm::vec4(2.0f); }).TieTo(image);
    RunSeconds(0.25);
    // The shake reports each update, so the counter has already moved. What matters is that it
    // stays the same from here on.
    const int before = callbacks;
    object.Destroy();
    // Here just the component is destroyed and its object lives on, so the tween has to watch the
    // component and not only the object that owns it.
    lone.Destroy();
    // Asked before another frame runs, so a target counts as dead from the call to Destroy and not
    // from its later removal.
    EXPECT_FALSE(tweens.IsTweening(&transform)) << "a dead target is no longer tweening";
    RunSeconds(1.0);
    EXPECT_EQ(callbacks, before) << "nothing runs for a dead target";
    for (const TweenHandle& t : {move, shake, colour, alpha, loneAlpha, call})
        EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_EQ(other.transform.LocalPosition(), glm::vec3(0.0f));
}

TEST_F(TweenManagerTest, TweenMadeOnAnObjectAlreadyMarkedForDestructionNeverRuns) {
    object.Destroy();
    int calls = 0;
    // The object is marked but no frame has run since, so the transform can still be named. The
    // manager must accept the tween and then let it lapse without a callback.
    tweens.Scale(transform, 2.0f, 0.1f).OnComplete([&] { ++calls; });
    RunSeconds(0.5);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenManagerTest, CallbacksMayKillAndMakeTweensDuringTheUpdate) {
    // A tween that kills itself from its own update.
    int selfUpdates = 0;
    int selfCompletions = 0;
    TweenHandle self;
    // The lambda captures `self` by reference, since the handle is assigned after the callback has
    // been attached.
    self = ValueTween(1.0f).OnUpdate([&] {
        if (++selfUpdates == 3) self.Kill();
    });
    self.OnComplete([&] { ++selfCompletions; });

    // A tween whose completion kills a later one and makes a new one.
    float victim = 0.0f;
    float spawned = 0.0f;
    TweenHandle child;
    long long spawnedAt = -1;
    // This call fires on frame 6, in the middle of the manager's update. It kills a tween made
    // after it and adds a new one, so both changes happen while the tweens are being stepped.
    tweens.DelayedCall(0.1f, [&] {
        tweens.KillTarget(&victim);
        spawnedAt = Frame();
        child = tweens.To([&] { return spawned; }, [&](float v) { spawned = v; }, 1.0f, 0.5f)
                    .SetEase(Ease::Linear);
    });
    tweens.To([&] { return victim; }, [&](float v) { victim = v; }, 1.0f, 1.0f).SetTarget(&victim);

    // A chain in which every completion makes the next link: one link per frame, never a hang.
    int links = 0;
    // The function hands itself on as the next callback. As a new tween waits for the next frame,
    // even a delay of zero advances the chain by one link and not by fifty at once.
    std::function<void()> next = [&] {
        if (++links < 50) tweens.DelayedCall(0.0f, next);
    };
    tweens.DelayedCall(0.0f, next);

    engine.Frame();
    EXPECT_EQ(links, 1);
    engine.RunFrames(5);
    EXPECT_EQ(selfUpdates, 3);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(spawnedAt, 6);
    const float victimStopped = victim;
    EXPECT_GT(victimStopped, 0.0f);
    EXPECT_NEAR(spawned, 0.0f, 1e-6f) << "a tween made in the update first moves in the next one";
    // Frame 7 is the first one in which the new tween moves, by (1/60) / 0.5 = 1/30.
    engine.Frame();
    EXPECT_NEAR(spawned, 1.0f / 30.0f, 1e-4f);
    // These 60 frames leave room for the remaining links, which need one frame each, and for the
    // rest of the new tween.
    RunSeconds(1.0);
    EXPECT_EQ(spawned, 1.0f);
    EXPECT_EQ(victim, victimStopped);
    EXPECT_EQ(selfCompletions, 0);
    EXPECT_EQ(links, 50);
}

TEST_F(TweenManagerTest, CallbacksMayRestartCompleteOrRewireTheirOwnTween) {
    // Restarting from its own completion keeps the tween alive and playing.
    int passes = 0;
    TweenHandle again;
    // Two restarts make three passes of 0.25 s, which fit into the second that is run. On the
    // third completion nothing restarts it and the tween ends as usual.
    again = ValueTween(0.25f).OnComplete([&] {
        if (++passes < 3) again.Restart();
    });
    // Completing from its own update ends it once.
    float other = 0.0f;
    int otherCompletions = 0;
    TweenHandle quick;
    // The tween would take ten seconds. Completing on its first update must write the end value
    // and report once, without the update calling itself again and again.
    quick = tweens.To([&] { return other; }, [&](float v) { other = v; }, 5.0f, 10.0f)
                .OnUpdate([&] { quick.Complete(); })
                .OnComplete([&] { ++otherCompletions; });
    // Replacing its own callback while it runs: the running closure survives, the new one runs next time.
    std::vector<int> calls;
    TweenHandle rewired;
    // The first loop notes 1 and installs the new callback, which then notes 2 for the two loops
    // that are left.
    rewired = tweens.DelayedCall(0.1f, [] {}).SetLoops(3).OnLoop([&] {
        calls.push_back(1);
        rewired.OnLoop([&] { calls.push_back(2); });
    });
    RunSeconds(1.0);
    EXPECT_EQ(passes, 3);
    EXPECT_FALSE(again.IsActive());
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(other, 5.0f);
    EXPECT_EQ(otherCompletions, 1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(TweenManagerTest, KillAllFromACallbackStopsEverythingIncludingTheCaller) {
    int completions = 0;
    ValueTween(1.0f).OnComplete([&] { ++completions; });
    // The caller sits between two other tweens in order of creation, so the kill has to reach one
    // made before it and one made after it.
    tweens.DelayedCall(0.2f, [&] { tweens.KillAll(); });
    tweens.Scale(transform, 3.0f, 1.0f).OnComplete([&] { ++completions; });
    RunSeconds(2.0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_LT(transform.LocalScale().x, 3.0f);
}

TEST_F(TweenManagerTest, FailingCallbackIsLoggedAndKillsOnlyItsTween) {
    // The id is set so that the log can name the tween. The exception must not leave the frame,
    // and the tween that runs beside it has to reach its end.
    tweens.DelayedCall(0.1f, [] { throw std::runtime_error("broken"); }).SetId("faulty");
    ValueTween(0.5f);
    RunSeconds(1.0);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "tween 'faulty' failed: broken"), 1) << logs.Dump();
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, SteadyTweensReuseTheirRecords) {
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 20; ++i)
            ValueTween(0.1f);
        // 0.2 s is longer than the tweens last, so each round finds the 20 records of the round
        // before free again. Without reuse the pool would grow to 100.
        RunSeconds(0.2);
    }
    EXPECT_EQ(tweens.PoolSize(), 20u);
}

TEST_F(TweenManagerTest, ShutdownDropsTweensWithoutCallbacks) {
    int calls = 0;
    ValueTween(1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    // Neither the completion nor the kill callback may run here, since what they refer to may
    // already be going away when the engine shuts down.
    engine.Shutdown();
    EXPECT_EQ(calls, 0);
}

TEST(TweenManagerInstall, InstallAddsOneManagerAndTweensNeedsIt) {
    engine::Engine engine(true);
    EXPECT_EQ(engine::TweenManager::Find(engine), nullptr);
    // Find answers a missing manager with null, while Tweens throws, so callers of Tweens can
    // chain on the result without a check.
    EXPECT_THROW(engine::Tweens(engine), std::logic_error);
    engine::TweenManager& first = engine::TweenManager::Install(engine);
    // A second install returns the existing manager, so separate parts of a program may each ask
    // for it.
    EXPECT_EQ(&engine::TweenManager::Install(engine), &first);
    EXPECT_EQ(&engine::Tweens(engine), &first);
    engine::SceneObject& object = engine.ActiveScene().CreateObject("o");
    auto& fader = object.AddComponent<engine::GroupFader>();
    EXPECT_EQ(&engine::Tweens(fader), &first);
}

namespace {

// Fades its fader in before its first frame, the way a screen does.
class FadeIn : public engine::Component {
public:
    void OnFirstFrame() override {
        // The object must already carry a GroupFader, because the pointer is used without a check.
        auto* fader = Object().GetComponent<engine::GroupFader>();
        fader->alpha = 0.0f;
        // The alpha is set to 0 by hand above, because the tween leaves it alone during the delay.
        // The fade is over after 0.25 + 0.35 = 0.6 s, or 36 frames.
        engine::Tweens(*this).Fade(*fader, 1.0f, 0.35f).SetDelay(0.25f).OnComplete([this] { shown = true; });
    }
    bool shown = false;
};

} // namespace

TEST(TweenManagerInstall, ComponentsReachTheManagerAndAMissingOneIsALoggedSetUpFault) {
    testsupport::LogCapture logs;
    // The log capture is shared by both rounds, so the round without errors has to come first. In
    // the reverse order its expected count of 0 would meet the error of the other.
    for (bool installed : {true, false}) {
        SCOPED_TRACE(installed);
        engine::Engine engine(true);
        if (installed) engine::TweenManager::Install(engine);
        engine::SceneObject& panel = engine.ActiveScene().CreateObject("panel");
        panel.AddComponent<engine::GroupFader>();
        auto& fadeIn = panel.AddComponent<FadeIn>();
        // 40 frames cover the 36 that the fade needs. Without a manager the exception from the
        // first frame is logged once, and the engine runs on.
        engine.RunFrames(40);
        EXPECT_EQ(fadeIn.shown, installed);
        EXPECT_EQ(logs.Count(engine::LogLevel::Error, "No TweenManager is installed"), installed ? 0 : 1)
            << logs.Dump();
    }
}
