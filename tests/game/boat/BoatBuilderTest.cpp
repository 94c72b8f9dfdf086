/*
 * Builds a boat in an empty headless engine and inspects the object tree that comes out. One case
 * passes a tuning and asks for finger input, the other passes neither. Both have to yield the same
 * named object with body, hull, visual, wake and trash bag prefab, registered in StaticHelper.
 */
#include "game/boat/BoatBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/KinematicBody.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatInput.h"
#include "game/boat/BoatTuning.h"
#include "game/boat/BoatVisual.h"
#include "game/core/StaticHelper.h"

#include <gtest/gtest.h>

// Without a tuning the two kinds of value fall back differently: the hull takes its size from a
// default BoatTuning, while the top speed stays at the one Boat itself starts with.
TEST(BoatBuilder, BuildsTheOneBoatEverySceneDrivesAndRegistersIt) {
    game::BoatTuning tuning;
    tuning.maxSpeed = 9.5f;
    tuning.hullLength = 2.0f;
    tuning.hullWidth = 1.0f;
    struct Case {
        const game::BoatTuning* tuning;
        bool withInput;
        float radius, height, maxSpeed;
    };
    const float ownTopSpeed = game::Boat{}.maxSpeed;
    const game::BoatTuning defaults;
    // The capsule's radius is half the hull width, so a width of 1.0 gives 0.5, and its height is
    // the full hull length.
    const Case cases[] = {
        {&tuning, true, 0.5f, 2.0f, 9.5f},
        {nullptr, false, defaults.hullWidth * 0.5f, defaults.hullLength, ownTopSpeed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withInput);
        engine::Engine engine(true);
        game::Boat& boat = game::BoatBuilder::Build(engine.ActiveScene(), {c.tuning, nullptr, c.withInput});
        engine::SceneObject& object = boat.Object();
        EXPECT_EQ(game::StaticHelper::boat, &boat);
        EXPECT_EQ(object.name, "Boat");
        EXPECT_NE(object.GetComponent<engine::KinematicBody>(), nullptr);
        const auto* hull = object.GetComponent<engine::CapsuleCollider>();
        ASSERT_NE(hull, nullptr);
        EXPECT_EQ(hull->direction, engine::CapsuleDirection::Z);
        EXPECT_FLOAT_EQ(hull->radius, c.radius);
        EXPECT_FLOAT_EQ(hull->height, c.height);
        EXPECT_FLOAT_EQ(boat.maxSpeed, c.maxSpeed);
        EXPECT_EQ(object.GetComponent<game::BoatInput>() != nullptr, c.withInput);
        ASSERT_NE(boat.boatVisual, nullptr);
        EXPECT_EQ(boat.boatVisual->boatVisual, object.Find("BoatVisual")->Find("Model"));
        EXPECT_EQ(boat.boatVFX, object.Find("Wake"));
        EXPECT_TRUE(boat.trashbagPrefab.IsValid());
        // The engine and its boat die at the end of this pass, so the static pointers are cleared
        // before they would dangle into the next case.
        game::StaticHelper::Clear();
    }
}
