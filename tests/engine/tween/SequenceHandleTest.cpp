/*
 * Builds sequences of tweens, gaps and callbacks, runs them on a virtual clock of 60 frames a
 * second and compares the outcome with expected values and frame numbers. Tweens write into
 * `slots` or a transform, while callbacks append to `journal`, so one shows values and the other
 * order and timing. A time in seconds becomes a frame by a factor of 60, and a start at time zero
 * is noted on frame 1, the first to advance the sequence. Parts have to be added before that
 * frame.
 */
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenFixture.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

using engine::Ease;
using engine::LoopType;
using engine::SequenceHandle;
using engine::TweenHandle;
using tweentest::TweenFixture;

namespace {

class SequenceHandleTest : public TweenFixture {
protected:
    // "what@frame" for every note, in the order they came.
    std::function<void()> Note(std::string what) {
        // `what` is copied into the closure, but the frame is read when the closure runs, so a
        // note carries the time of the call and not of the set-up.
        return [this, what] { journal.push_back(what + "@" + std::to_string(Frame())); };
    }
    // A linear tween of one of the slots 0 -> `end`.
    TweenHandle Slot(int index, float duration, float end = 1.0f) {
        return tweens
            .To([this, index] { return slots[index]; }, [this, index](float v) { slots[index] = v; }, end,
                duration)
            .SetEase(Ease::Linear);
    }
    std::vector<std::string> journal;
    float slots[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

using Journal = std::vector<std::string>;

} // namespace

TEST_F(SequenceHandleTest, AppendJoinInsertAndIntervalsPlaceTweensOnTheTimeline) {
    SequenceHandle seq = tweens.Sequence();
    // a covers 0 to 0.5 s and b joins it at 0. c follows from 0.5 to 1 s, and d sits at 0.2 s
    // without moving the end. The interval then stretches the timeline to 1.5 s, where the
    // callback lands.
    seq.Append(Slot(0, 0.5f).OnStart(Note("a start")).OnComplete(Note("a end")))
        .Join(Slot(1, 0.25f).OnStart(Note("b start")).OnComplete(Note("b end")))
        .Append(Slot(2, 0.5f).OnStart(Note("c start")).OnComplete(Note("c end")))
        .Insert(0.2f, Slot(3, 0.1f).OnStart(Note("d start")).OnComplete(Note("d end")))
        .AppendInterval(0.5f)
        .AppendCallback(Note("callback"))
        .OnComplete(Note("sequence end"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    RunSeconds(0.75);
    EXPECT_NEAR(slots[2], 0.5f, 1e-3f);
    RunSeconds(1.0);
    // d starts at 0.2 s, frame 12, and ends at 0.3 s, frame 18. Order within a shared frame counts
    // too: a ends before c starts on 30, and the callback comes before the sequence end on 90.
    EXPECT_EQ(journal, (Journal{"a start@1", "b start@1", "d start@12", "b end@15", "d end@18", "a end@30",
                                "c start@30", "c end@60", "callback@90", "sequence end@90"}));
    for (float slot : slots)
        EXPECT_EQ(slot, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceHandleTest, PrependAndPrependIntervalMoveEverythingLater) {
    SequenceHandle seq = tweens.Sequence();
    // The gap pushes a to 0.25 s, then b goes in front of the gap and pushes both on by its own
    // 0.25 s. The result is b, gap, a, with a starting at 0.5 s.
    seq.Append(Slot(0, 0.5f).OnStart(Note("a start")))
        .PrependInterval(0.25f)
        .Prepend(Slot(1, 0.25f).OnStart(Note("b start")).OnComplete(Note("b end")))
        .OnComplete(Note("end"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    RunSeconds(1.5);
    EXPECT_EQ(journal, (Journal{"b start@1", "b end@15", "a start@30", "end@60"}));
}

TEST_F(SequenceHandleTest, CallbacksFireInTimeOrderOncePerForwardPass) {
    struct Case {
        const char* name;
        LoopType type;
        Journal expected;
    };
    // The callbacks are inserted as x, y, z but run by time, and y comes before z because equal
    // times keep their order of insertion. A pass takes 30 frames, so the restart case repeats
    // each note 30 frames later.
    const Case cases[] = {
        {"restart", LoopType::Restart, {"y@6", "z@6", "x@18", "end@30", "y@36", "z@36", "x@48", "end@60"}},
        {"yoyo plays the callbacks going forward only", LoopType::Yoyo, {"y@6", "z@6", "x@18", "end@30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        // The clock runs on between the cases, so each one counts its frames from here.
        const long long start = Frame();
        SequenceHandle seq = tweens.Sequence();
        seq.Append(Slot(0, 0.5f))
            .InsertCallback(0.3f,
                            [this, start] { journal.push_back("x@" + std::to_string(Frame() - start)); })
            .InsertCallback(0.1f,
                            [this, start] { journal.push_back("y@" + std::to_string(Frame() - start)); })
            .InsertCallback(0.1f,
                            [this, start] { journal.push_back("z@" + std::to_string(Frame() - start)); })
            .AppendCallback([this, start] { journal.push_back("end@" + std::to_string(Frame() - start)); })
            .SetLoops(2, c.type);
        RunSeconds(1.5);
        EXPECT_EQ(journal, c.expected);
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(SequenceHandleTest, RestartLoopsGoBackToTheStartAndYoyoLoopsPlayBackwards) {
    struct Case {
        const char* name;
        LoopType type;
        double seconds;
        float expected;
    };
    // A moves x 0 -> 1, then B moves it on to 3; the sequence waits 0.5 s once, then loops.
    const Case cases[] = {
        {"first pass, second tween", LoopType::Restart, 1.25, 2.0f},
        {"second pass starts over from the start values", LoopType::Restart, 1.75, 0.5f},
        {"second pass, second tween starts from where the first ended", LoopType::Restart, 2.25, 2.0f},
        {"yoyo, second pass runs back", LoopType::Yoyo, 1.75, 2.0f},
        {"yoyo, third pass runs forward again", LoopType::Yoyo, 2.75, 0.5f},
    };
    // The delay shifts the times: 1.75 s is 1.25 s of play, or 0.25 s into the second pass.
    // Restart is then halfway through A at 0.5, while yoyo is halfway back through B at 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transform.SetLocalPosition(glm::vec3(0.0f));
        SequenceHandle seq = tweens.Sequence();
        seq.Append(tweens.LocalMoveX(transform, 1.0f, 0.5f).SetEase(Ease::Linear))
            .Append(tweens.LocalMoveX(transform, 3.0f, 0.5f).SetEase(Ease::Linear))
            .SetDelay(0.5f)
            .SetLoops(-1, c.type);
        RunSeconds(c.seconds);
        EXPECT_NEAR(transform.LocalPosition().x, c.expected, 1e-3f);
        EXPECT_TRUE(seq.IsActive());
        // The sequence is endless and would go on writing to the transform during the next case.
        seq.Kill();
    }
}

TEST_F(SequenceHandleTest, RelativeMoveInAnEndlessSequenceStartsEachPassFromTheStart) {
    transform.SetLocalPosition({0.0f, 5.0f, 0.0f});
    tweens.Sequence()
        .AppendInterval(0.5f)
        .Append(tweens.LocalMove(transform, {0.0f, 1.0f, 0.0f}, 0.5f).SetRelative().SetEase(Ease::Linear))
        .SetLoops(-1);
    // This is 0.75 s into the third pass, with half of the move done: 5 + 0.5. If each pass built
    // on the one before, the result would be 7.5.
    RunSeconds(2.75);
    EXPECT_NEAR(transform.LocalPosition().y, 5.5f, 1e-3f);
}

TEST_F(SequenceHandleTest, NestedTweenLoopsTakeTheirPlaceOnTheTimeline) {
    SequenceHandle seq = tweens.Sequence();
    // Two yoyo passes of 0.25 s fill 0.5 s, and the second tween starts there. At 0.4 s the first
    // is 0.15 s into its way back, so it stands at 1 - 0.6 = 0.4.
    seq.Append(Slot(0, 0.25f).SetLoops(2, LoopType::Yoyo)).Append(Slot(1, 0.25f));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
    RunSeconds(0.4);
    EXPECT_NEAR(slots[0], 0.4f, 1e-3f) << "on its way back";
    RunSeconds(0.25);
    EXPECT_EQ(slots[0], 0.0f);
    EXPECT_NEAR(slots[1], 0.6f, 1e-3f);
}

TEST_F(SequenceHandleTest, KillingASequenceKillsItsTweensAndLookupsSkipNestedOnes) {
    int nestedKills = 0;
    TweenHandle nested = tweens.Scale(transform, 2.0f, 1.0f).OnKill([&] { ++nestedKills; });
    SequenceHandle seq = tweens.Sequence();
    seq.Append(nested).SetId(5).SetTarget(this);
    RunSeconds(0.5);
    EXPECT_EQ(tweens.KillTarget(&transform), 0) << "a nested tween belongs to its sequence";
    EXPECT_FALSE(tweens.IsTweening(&transform));
    EXPECT_TRUE(tweens.IsTweening(this));
    nested.Kill();
    nested.Pause();
    RunSeconds(0.25);
    EXPECT_TRUE(nested.IsActive()) << "the handle cannot stop a nested tween";
    const float scale = transform.LocalScale().x;
    EXPECT_GT(scale, 1.5f);
    // The count is 1, for the sequence alone. Its nested tween ends with it and still reports its
    // own kill once.
    EXPECT_EQ(tweens.Kill(5), 1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(nested.IsActive());
    EXPECT_EQ(nestedKills, 1);
    RunSeconds(1.0);
    EXPECT_EQ(transform.LocalScale().x, scale);
}

TEST_F(SequenceHandleTest, CompletingASequenceEndsEveryTweenAndRunsTheRemainingCallbacks) {
    for (bool withCallbacks : {true, false}) {
        SCOPED_TRACE(withCallbacks);
        journal.clear();
        slots[0] = slots[1] = 0.0f;
        SequenceHandle seq = tweens.Sequence();
        seq.Append(Slot(0, 0.5f))
            .AppendCallback(Note("middle"))
            .Append(Slot(1, 0.5f).OnStart(Note("b start")).OnComplete(Note("b end")))
            .AppendCallback(Note("last"))
            .OnComplete(Note("end"));
        RunSeconds(0.25);
        const long long now = Frame();
        // Completing at 0.25 s runs what lies ahead on the current frame, including the start of
        // b, which had not begun. Without callbacks the values still jump to their ends, but
        // nothing is noted.
        seq.Complete(withCallbacks);
        EXPECT_EQ(slots[0], 1.0f);
        EXPECT_EQ(slots[1], 1.0f);
        const std::string at = "@" + std::to_string(now);
        const Journal expected =
            withCallbacks ? Journal{"middle" + at, "b start" + at, "b end" + at, "last" + at, "end" + at}
                          : Journal{};
        EXPECT_EQ(journal, expected);
        EXPECT_FALSE(seq.IsActive());
        RunSeconds(1.0);
        EXPECT_EQ(journal.size(), withCallbacks ? 5u : 0u);
    }
}

TEST_F(SequenceHandleTest, NestedSequencePlaysInsideItsParent) {
    SequenceHandle inner = tweens.Sequence();
    inner.Append(Slot(0, 0.5f).OnStart(Note("a"))).Append(Slot(1, 0.5f).OnStart(Note("b")));
    SequenceHandle outer = tweens.Sequence();
    // The inner sequence takes 1 s from 0.5 s on, so its tweens start on frames 30 and 60, and the
    // parent's callback follows at 1.5 s, frame 90.
    outer.AppendInterval(0.5f).Append(inner).AppendCallback(Note("after"));
    RunSeconds(2.0);
    EXPECT_EQ(journal, (Journal{"a@30", "b@60", "after@90"}));
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceHandleTest, CallbackThatKillsItsSequenceStopsTheRest) {
    SequenceHandle seq = tweens.Sequence();
    // Both callbacks are due on frame 30. The first kills the sequence, so the second is dropped,
    // the kill callback runs and the slot stays at half.
    seq.Append(Slot(0, 1.0f))
        .InsertCallback(0.5f, [&] { seq.Kill(); })
        .InsertCallback(0.5f, Note("after the kill"))
        .OnKill(Note("killed"));
    RunSeconds(2.0);
    EXPECT_EQ(journal, (Journal{"killed@30"}));
    EXPECT_NEAR(slots[0], 0.5f, 1e-3f);
}

TEST_F(SequenceHandleTest, CallbackMayBuildAndStartAnotherSequence) {
    // The call comes on frame 15. The sequence made in it first moves on the next frame and needs
    // 15 frames, so it finishes on 30.
    tweens.DelayedCall(
        0.25f, [this] { tweens.Sequence().Append(Slot(0, 0.25f)).AppendCallback(Note("inner done")); });
    RunSeconds(1.0);
    EXPECT_EQ(journal, (Journal{"inner done@30"}));
}

TEST_F(SequenceHandleTest, RealTimeSequenceIgnoresTheTimeScaleAndNestedFlagsAreIgnored) {
    engine.GetClock().SetTimeScale(0.0f);
    tweens.Sequence().Append(Slot(0, 0.5f)).SetRealTime();
    // A real-time tween inside a scaled sequence waits with its sequence.
    tweens.Sequence().Append(Slot(1, 0.5f).SetRealTime());
    RunSeconds(0.5);
    EXPECT_EQ(slots[0], 1.0f);
    EXPECT_EQ(slots[1], 0.0f);
}

TEST_F(SequenceHandleTest, EmptySequencesNeitherHangNorMove) {
    // Endless loops of zero length use up no time, so a frame must return without trying to work
    // through them. The sequence without loops simply completes once.
    SequenceHandle endless = tweens.Sequence().SetLoops(-1);
    int completions = 0;
    SequenceHandle once = tweens.Sequence().OnComplete([&] { ++completions; });
    RunSeconds(1.0);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_FALSE(once.IsActive());
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceHandleTest, AddingToAStartedSequenceIsRefusedAndDropsTheTween) {
    SequenceHandle seq = tweens.Sequence();
    seq.Append(Slot(0, 1.0f));
    engine.Frame();
    TweenHandle late = Slot(1, 0.5f);
    // The refused tween is dropped instead of being left to play alone, and the sequence keeps its
    // old length and goes on.
    seq.Append(late);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "the sequence has already started"), 1) << logs.Dump();
    EXPECT_FALSE(late.IsActive());
    EXPECT_TRUE(seq.IsActive());
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);

    TweenHandle running = Slot(2, 1.0f);
    engine.Frame();
    SequenceHandle other = tweens.Sequence();
    other.Append(running);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "the tween has already started"), 1);
    other.Append(other);
    EXPECT_TRUE(other.IsActive()) << "a sequence put into itself is refused, not dropped";
}

TEST_F(SequenceHandleTest, TweenOnADestroyedObjectFallsSilentWhileItsSequencePlaysOn) {
    engine::SceneObject& doomed = engine.ActiveScene().CreateObject("doomed");
    SequenceHandle seq = tweens.Sequence();
    seq.Append(tweens.Scale(doomed.transform, 2.0f, 0.5f).OnComplete(Note("doomed end")))
        .Join(Slot(0, 1.0f))
        .AppendCallback(Note("after"));
    RunSeconds(0.25);
    // From here the nested tween must not report its completion, while the joined one keeps the
    // timeline at 1 s, so the last callback still comes on frame 60.
    doomed.Destroy();
    RunSeconds(1.0);
    EXPECT_EQ(journal, (Journal{"after@60"}));
    EXPECT_EQ(slots[0], 1.0f);
}
