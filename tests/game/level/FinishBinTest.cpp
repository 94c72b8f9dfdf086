/*
 * Runs the finish of a level and checks what the bin shows: the lid, the thrown bags, the trash
 * gauge and the confetti. Some tests drive the boat onto the finish circle and let the game throw
 * ten bags. Others call Open, Close and OnTrashEntered by hand to reach cases that a normal lap
 * does not. Timing matters throughout: a lid turn needs a second of frames, and a bag is counted
 * 0.75 s after its throw. Confetti is limited to one per opening through confettiWasSpawned, which
 * a real opening clears.
 */
#include "game/level/FinishBin.h"

#include "engine/math/SpaceMath.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenManager.h"
#include "game/level/Effects.h"
#include "tests/game/level/FinishWorld.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using finishtest::FinishWorld;

namespace {

// Also serves as slack in the timing checks, since a delayed call can run no earlier than the
// frame in which its time is up.
constexpr float FRAME = 1.0f / 60.0f;

float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    return engine::math::Angle(a, b);
}

// The needle sweeps 86 degrees in a straight line with the fill: 0 puts it at 43, 0.5 at 0 and 1
// at -43. DeltaAngle compares the angles modulo a full turn, so a reading of 317 matches -43.
void ExpectGaugeShows(const game::TrashMeter& meter, float fill) {
    EXPECT_NEAR(meter.trashMaterial->GetFloat("_FillAmount"), fill, 1e-5f);
    const float expected = 43.0f - 86.0f * fill;
    EXPECT_NEAR(engine::math::DeltaAngle(meter.arrow->EulerAngles().y, expected), 0.0f, 0.01f)
        << "needle at " << meter.arrow->EulerAngles().y << " for fill " << fill;
}

// Spawned confetti becomes a child of confettiLocation, so the child count tells how many have
// been shown and not yet removed.
int ConfettiCount(const game::FinishBin& bin) {
    return static_cast<int>(bin.confettiLocation->Object().Children().size());
}

} // namespace

TEST(FinishBin, FinishingALevelOpensTheBinAndTenBagsLandOnItsTarget) {
    testsupport::LogCapture log;
    FinishWorld world;
    world.StartFast();
    game::FinishBin& bin = world.Bin();
    EXPECT_FALSE(bin.open);

    ASSERT_TRUE(world.DriveOntoFinishCircle());
    EXPECT_TRUE(bin.open) << "the lid opens as the boat leaves the river for the circle";
    // One frame more than the second the lid needs to turn.
    world.Frames(61);
    EXPECT_LT(DegreesBetween(bin.lidL->LocalRotation(), engine::math::Euler(225, 0, 0)), 0.5f);

    ASSERT_TRUE(world.RunUntil([&] { return world.landings->size() == 10; }, 60 * 10));
    // Two more seconds let the last bag's delayed count arrive and would expose an eleventh bag.
    world.Frames(120);
    ASSERT_FALSE(world.boat->completedFinishCircle) << "the lap outlasts the throwing";
    EXPECT_EQ(world.landings->size(), 10u) << "ten bags and no more";
    const glm::vec3 target = bin.trashbagTarget->Position();
    for (const glm::vec3& landed : *world.landings)
        EXPECT_NEAR(glm::distance(landed, target), 0.0f, 1e-3f);

    EXPECT_EQ(log.Count("trashMeter progress = "), 10) << log.Dump();
    // An empty meter gains 0.025 per bag, so ten bags end at 0.25, a value that is logged for the
    // last bag alone.
    EXPECT_EQ(log.Count("trashMeter progress = 0.25"), 1);
    EXPECT_NEAR(world.Meter().progress, 0.25f, 1e-5f);
    EXPECT_EQ(bin.model->LocalScale(), glm::vec3(1.0f)) << "every punch ends where it began";
    int puffs = 0;
    // Other one-shot effects share this parent, so the puffs are picked out by name.
    for (const engine::SceneObject* effect : world.effects->Object().Children())
        if (effect->name == "TrashEnter") ++puffs;
    EXPECT_EQ(puffs, 10) << "a puff per bag, among the one-shot effects";
}

TEST(FinishBin, TheGaugeFollowsEachBagAndTheConfettiComesOnceWhenFull) {
    struct Case {
        float stored;
        float after;
        bool confetti;
    };
    for (const Case c : {Case{0.0f, 0.25f, false}, Case{0.5f, 0.75f, false}, Case{0.75f, 1.0f, true}}) {
        SCOPED_TRACE(c.stored);
        FinishWorld world(c.stored);
        world.StartFast();
        game::FinishBin& bin = world.Bin();
        game::TrashMeter& meter = world.Meter();
        EXPECT_NEAR(meter.progress, c.stored, 1e-6f) << "the meter starts the level at the stored fill";
        ExpectGaugeShows(meter, c.stored);

        ASSERT_TRUE(world.DriveOntoFinishCircle());
        // The first bag is already thrown in the frame that puts the boat on the circle, so its
        // time is taken here and the loop adds the other nine.
        std::vector<float> throws{world.Seconds()};
        std::vector<float> counted;
        int bags = world.boat->numBagsSpawned;
        float shown = meter.progress;
        for (int frame = 0; frame < 60 * 5; ++frame) {
            world.Frames(1);
            if (world.boat->numBagsSpawned != bags) {
                bags = world.boat->numBagsSpawned;
                throws.push_back(world.Seconds());
            }
            if (meter.progress != shown) {
                shown = meter.progress;
                counted.push_back(world.Seconds());
                // Starting from 0.75, the ninth bag gives 0.975 and the tenth 1.0, so the confetti
                // may appear at the tenth and no sooner.
                EXPECT_NEAR(shown, c.stored + 0.025f * static_cast<float>(counted.size()), 1e-5f);
                ExpectGaugeShows(meter, shown);
                const bool full = std::abs(1.0f - shown) < 0.0001f;
                EXPECT_EQ(ConfettiCount(bin), full ? 1 : 0) << "bag " << counted.size();
            }
        }
        // Both sizes are asserted first because the loop below pairs throw i with count i.
        ASSERT_EQ(throws.size(), 10u);
        ASSERT_EQ(counted.size(), 10u);
        for (std::size_t i = 0; i < counted.size(); ++i)
            // Made within a frame, the delayed call counts that frame's time: it comes within a frame of 0.75
            // s.
            EXPECT_NEAR(counted[i] - throws[i], 0.75f, FRAME + 1e-3f)
                << "each bag is counted three quarters of a second after it was thrown";
        EXPECT_NEAR(meter.progress, c.after, 1e-5f);
        EXPECT_EQ(ConfettiCount(bin), c.confetti ? 1 : 0);
        EXPECT_EQ(bin.confettiWasSpawned, c.confetti);
    }
}

TEST(FinishBin, TheBinClosesThreeQuartersOfARealSecondAfterTheLap) {
    FinishWorld world;
    world.StartFast();
    game::FinishBin& bin = world.Bin();
    ASSERT_TRUE(world.DriveOntoFinishCircle());
    ASSERT_TRUE(world.RunUntil([&] { return world.boat->completedFinishCircle; }, 60 * 10));
    // Real time is sampled in the frame the lap ends, so the wait is measured independently of the
    // game's time scale.
    const float lapDone = world.engine.GetClock().RealTime();
    ASSERT_TRUE(bin.open);
    ASSERT_TRUE(world.RunUntil([&] { return !bin.open; }, 60 * 2));
    EXPECT_NEAR(world.engine.GetClock().RealTime() - lapDone, 0.75f, FRAME + 1e-3f);
    world.Frames(61);
    EXPECT_LT(DegreesBetween(bin.lidL->LocalRotation(), engine::math::Euler(90, 0, 0)), 0.5f);
}

TEST(FinishBin, OpeningAnOpenBinOrClosingAClosedOneDoesNothing) {
    FinishWorld world;
    world.StartFast();
    game::FinishBin& bin = world.Bin();
    const glm::quat closed = bin.lidL->LocalRotation();
    bin.Close();
    world.Frames(10);
    EXPECT_FALSE(world.tweens.IsTweening(bin.lidL));
    EXPECT_EQ(bin.lidL->LocalRotation(), closed);

    bin.Open();
    world.Frames(30);
    // Open clears this flag when it really opens the bin, so a flag that stays set proves the
    // second call returned early.
    bin.confettiWasSpawned = true;
    bin.Open();
    EXPECT_TRUE(bin.confettiWasSpawned) << "a second Open is no new opening";
    // Makes 61 frames since the first Open. A restarted turn would be just 31 frames in and fall
    // short of 225 degrees.
    world.Frames(31);
    EXPECT_LT(DegreesBetween(bin.lidL->LocalRotation(), engine::math::Euler(225, 0, 0)), 0.5f)
        << "the lid is open a second after the first Open; the second did not restart it";

    bin.Close();
    bin.Open();
    EXPECT_FALSE(bin.confettiWasSpawned) << "a fresh opening may show confetti again";
}

TEST(FinishBin, ExtraBagsLeaveAFullMeterAtOneAndShowTheConfettiOncePerOpening) {
    testsupport::LogCapture log;
    FinishWorld world;
    world.StartFast();
    game::FinishBin& bin = world.Bin();
    game::TrashMeter& meter = world.Meter();
    meter.SetProgress(0.95f);
    bin.Open();
    // Two bags take 0.95 to 1.0. The other two would reach 1.05 without a cap, and they must not
    // add confetti either.
    for (int i = 0; i < 4; ++i)
        bin.OnTrashEntered();
    EXPECT_EQ(meter.progress, 1.0f);
    EXPECT_EQ(ConfettiCount(bin), 1);

    // No frame runs between the calls, so the first confetti is still a child and the count rises
    // to 2.
    bin.Close();
    bin.Open();
    bin.OnTrashEntered();
    EXPECT_EQ(ConfettiCount(bin), 2) << "each opening may show it once";

    // Without a confetti template the full bin reports it once per opening and goes on.
    bin.confettiEffect = engine::Template();
    bin.Close();
    bin.Open();
    // The first call reports the absent template and the second stays quiet, so a failed attempt
    // uses up the opening's one confetti too.
    bin.OnTrashEntered();
    bin.OnTrashEntered();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no confetti effect"), 1);
    EXPECT_EQ(ConfettiCount(bin), 2);

    // An empty bag puff is skipped silently.
    bin.trashEnterEffect = engine::Template();
    const std::size_t effects = world.effects->Object().Children().size();
    bin.OnTrashEntered();
    EXPECT_EQ(world.effects->Object().Children().size(), effects);
}
