/*
 * Sets fill values on the gauge of a finish bin and reads back the stored progress, the fill of
 * its material and the angle of its needle. MeterScene builds the bin from the model library, and
 * the tests drive the gauge either through SetProgress or by writing the field and running a
 * frame. A second bin shows that gauges do not share a material.
 */
#include "game/level/TrashMeter.h"

#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/Material.h"
#include "engine/render/ModelLibrary.h"
#include "game/core/StaticHelper.h"
#include "game/level/FinishBin.h"
#include "game/level/PropTemplates.h"
#include "tests/game/level/FinishWorld.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Members are built in the order written, and the bin's initialiser needs both the library and the
// holder above it. The destructor body runs before the members and the base scene go, so the
// static helper is cleared while they still exist.
struct MeterScene : testsupport::SceneFixture {
    engine::ModelLibrary models{finishtest::ModelsFolder()};
    engine::SceneObject& holder = Scene().CreateObject("FinishCircle");
    game::FinishBin* bin = game::PropTemplates::BuildFinishBin(models, holder);
    ~MeterScene() override { game::StaticHelper::Clear(); }
};

} // namespace

TEST(TrashMeter, NeedleTurnsFromPlus43EmptyToMinus43FullAndTheFillIsClamped) {
    struct Case {
        float given;
        float shown;
        float needle; // degrees about the vertical
    };
    // The needle follows 43 - 86 * shown: 0.25 gives 43 - 21.5 = 21.5. Values outside 0 to 1 stop
    // at the nearer end, and NaN counts as empty.
    const Case cases[] = {
        {0.0f, 0.0f, 43.0f},
        {0.5f, 0.5f, 0.0f},
        {1.0f, 1.0f, -43.0f},
        {0.25f, 0.25f, 21.5f},
        {-0.3f, 0.0f, 43.0f},
        {1.7f, 1.0f, -43.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 43.0f},
    };
    MeterScene scene;
    ASSERT_NE(scene.bin, nullptr);
    game::TrashMeter& meter = *scene.bin->trashMeter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        meter.SetProgress(c.given);
        EXPECT_EQ(meter.progress, c.shown);
        // The fallback of -1 is no valid fill, so a property that was not set cannot pass for 0.
        EXPECT_EQ(meter.trashMaterial->GetFloat("_FillAmount", -1.0f), c.shown);
        const glm::vec3 angles = meter.arrow->EulerAngles();
        // Compared as a turn, because -43 and 317 degrees are the same direction.
        EXPECT_NEAR(engine::math::DeltaAngle(angles.y, c.needle), 0.0f, 0.01f);
        EXPECT_NEAR(engine::math::DeltaAngle(angles.x, 0.0f), 0.0f, 0.01f)
            << "only the turn about up changes";
        EXPECT_NEAR(engine::math::DeltaAngle(angles.z, 0.0f), 0.0f, 0.01f);
    }
}

TEST(TrashMeter, WithoutAGameControllerItShowsWhatItHolds) {
    MeterScene scene;
    game::TrashMeter& meter = *scene.bin->trashMeter;
    // Written past SetProgress, so only the meter's own update in the next frame can carry it to
    // the material.
    meter.progress = 0.4f;
    scene.Frames(1);
    EXPECT_EQ(meter.trashMaterial->GetFloat("_FillAmount", -1.0f), 0.4f);
}

TEST(TrashMeter, EveryBinHasAGaugeOfItsOwn) {
    MeterScene scene;
    game::FinishBin* other = game::PropTemplates::BuildFinishBin(scene.models, scene.holder);
    ASSERT_NE(other, nullptr);
    scene.bin->trashMeter->SetProgress(0.75f);
    other->trashMeter->SetProgress(0.25f);
    // Read after the other bin was set to 0.25; a shared material would show that value here.
    EXPECT_EQ(scene.bin->trashMeter->trashMaterial->GetFloat("_FillAmount"), 0.75f);
    EXPECT_NE(scene.bin->trashMeter->trashMaterial, other->trashMeter->trashMaterial);
    EXPECT_FALSE(scene.models.Materials().Slot("TrashFill")->HasProperty("_FillAmount"))
        << "the shared slot of the models is left alone";
}
