/*
 * Builds the river's props from their models and checks that what is drawn, what collides and what
 * the game code points at agree. Most tests instantiate a prop in a bare scene and inspect its
 * objects; one drives a boat through trash in a running world. Colliders are the recurring
 * concern: a trash item needs one trigger box to be swallowed, while the bag and the bin must have
 * none. The last two tests also cover absent inputs, where a prop is reported and left out.
 */
#include "game/level/PropTemplates.h"

#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/level/Coin.h"
#include "game/level/FinishBin.h"
#include "game/level/FinishCheckers.h"
#include "game/level/LevelLayout.h"
#include "game/level/TrashMeter.h"
#include "game/path/BezierSpline.h"
#include "tests/game/level/FinishWorld.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using game::PropTemplates;

namespace {

// Starts inside out, so the first vertex sets both corners. `lowest()` is needed because a float's
// `min()` is a tiny positive number, which would hide negative maxima. With nothing drawn the box
// stays inverted.
struct Box {
    glm::vec3 low{std::numeric_limits<float>::max()};
    glm::vec3 high{std::numeric_limits<float>::lowest()};
};

// Bounds, in `root`'s own space, of everything drawn under it.
Box DrawnBounds(const engine::SceneObject& root) {
    Box box;
    std::vector<engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers);
    // Going through world space and back cancels the root's own position and turn. The result can
    // then be compared directly with a BoxCollider's centre and size, whereas a world-aligned box
    // around a turned item would come out larger.
    const glm::mat4 toRoot = root.transform.WorldToLocal();
    for (engine::MeshRenderer* r : renderers) {
        const glm::mat4 toWorld = r->Object().transform.LocalToWorld();
        for (const glm::vec3& p : r->mesh->Positions()) {
            const glm::vec3 q(toRoot * toWorld * glm::vec4(p, 1.0f));
            box.low = glm::min(box.low, q);
            box.high = glm::max(box.high, q);
        }
    }
    return box;
}

// Counts a collider on the root itself as well as those below it, so a trash item with its box on
// its own object gives 1.
int CollidersUnder(const engine::SceneObject& root) {
    std::vector<engine::Collider*> colliders;
    root.GetComponentsInChildren(colliders, true);
    return static_cast<int>(colliders.size());
}

struct PropScene : testsupport::SceneFixture {
    engine::ModelLibrary models{finishtest::ModelsFolder()};
};

} // namespace

TEST(PropTemplates, EveryTrashModelBecomesATriggerBoxAroundWhatItDraws) {
    PropScene scene;
    const std::vector<engine::Template> trash = PropTemplates::TrashTemplates(scene.models);
    std::vector<std::string> names;
    for (const engine::Template& item : trash) {
        SCOPED_TRACE(item.Name());
        names.push_back(item.Name());
        engine::SceneObject& made = item.Instantiate(scene.Scene());
        // Moved and turned before measuring, so a box that fits only at the origin or in world
        // axes would not pass.
        made.transform.SetLocalPosition({4, 0, -2});
        made.transform.SetLocalRotation(engine::math::Euler(0, 75, 0));
        auto* box = made.GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << "on the item's own object, which the boat swallows whole";
        EXPECT_TRUE(box->isTrigger);
        // The obstacle tests expect the tag "Obstacle" on colliders that wreck the boat; trash
        // must not carry it.
        EXPECT_EQ(made.tag, "Untagged");
        EXPECT_EQ(CollidersUnder(made), 1);
        const Box drawn = DrawnBounds(made);
        EXPECT_NEAR(glm::distance(box->center, (drawn.low + drawn.high) * 0.5f), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(box->size, drawn.high - drawn.low), 0.0f, 1e-4f);
        // Matching the drawn size is not enough if the model is nearly flat: a footprint of 0.1 by
        // 0.1 is already too small.
        EXPECT_GT(box->size.x * box->size.z, 0.01f);
        EXPECT_NE(made.Find("Model"), nullptr);
    }
    // Compares the order as well as the set, so adding or renaming a trash model means updating
    // this list.
    EXPECT_EQ(names, (std::vector<std::string>{"trash_bag", "trash_bottle", "trash_box", "trash_can",
                                               "trash_ring"}));
}

TEST(PropTemplates, EachKindOfTrashInTheBoatsWayIsSwallowedWithoutACrash) {
    engine::ModelLibrary models{finishtest::ModelsFolder()};
    for (const engine::Template& item : PropTemplates::TrashTemplates(models)) {
        SCOPED_TRACE(item.Name());
        testsupport::GameFixture world;
        // The sole prefab, in a fresh world for each item, so a crash or an uneaten item can be
        // put down to this kind. The settings have to be in place before Start, which fills the
        // river.
        world.trashPrefabs = {item};
        world.trashDensity = 3.0f;
        world.mainLevels.levels = {testsupport::FixtureLevel::Straight(30.0f).MakeTemplate()};
        world.Start();
        const int atStart = world.LiveTrashCount();
        // Leaves enough items that the later demand for three fewer can be met.
        ASSERT_GT(atStart, 5);
        world.boat->maxSpeed = 4.0f;
        // Top speed is reached in about 4 / 100 = 0.04 seconds, so the speeding up costs almost
        // none of the distance.
        world.boat->acceleration = 100.0f;
        world.boat->accelerating = true;
        // Three seconds take the boat 12 units down the river; the items on the way are eaten, none wrecks
        // it.
        world.Frames(180);
        EXPECT_TRUE(world.boat->alive);
        EXPECT_LE(world.LiveTrashCount(), atStart - 3);
    }
}

TEST(PropTemplates, TheBagHasNoColliderAndTheCoinCarriesItsVisual) {
    PropScene scene;
    engine::SceneObject& bag = PropTemplates::TrashbagTemplate(scene.models).Instantiate(scene.Scene());
    EXPECT_EQ(CollidersUnder(bag), 0) << "the boat would swallow a bag that had one";
    EXPECT_NE(bag.Find("Model"), nullptr);

    engine::SceneObject& coinObject = PropTemplates::CoinTemplate(scene.models).Instantiate(scene.Scene());
    auto* coin = coinObject.GetComponent<game::Coin>();
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(coin->visual, nullptr) << "found at creation, so the model was complete by then";
    EXPECT_EQ(coin->visual, &coinObject.Find("Visual")->transform);
    EXPECT_EQ(coin->flySpeed, PropTemplates::COIN_START_SPEED);
    EXPECT_EQ(coin->jumpHeight, 2.0f);
    // The drift is checked against its limit on either side, not against a fixed value.
    EXPECT_LE(std::abs(coin->offset.x), game::Coin::MAX_DRIFT);
    EXPECT_LE(std::abs(coin->offset.y), game::Coin::MAX_DRIFT);
}

TEST(PropTemplates, TheBinStandsUnturnedInYawWithEveryPartWired) {
    PropScene scene;
    engine::SceneObject& holder = scene.Scene().CreateObject("FinishCircle");
    holder.transform.SetLocalPosition({5, 0, 7});
    // The turned holder makes the two placement checks differ: the bin must cancel the 70 degrees
    // in its own rotation, yet its offset is still measured in the holder's space. One unit along
    // z therefore lands near (5.94, 0, 7.34), not (5, 0, 8).
    holder.transform.SetLocalRotation(engine::math::Euler(0, 70, 0));
    game::FinishBin* bin = PropTemplates::BuildFinishBin(scene.models, holder, {0, 0, 1});
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(bin->Object().Parent(), &holder);
    EXPECT_LT(engine::math::Angle(bin->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
    EXPECT_NEAR(glm::distance(bin->GetTransform().Position(), holder.transform.TransformPoint({0, 0, 1})),
                0.0f, 1e-4f);

    ASSERT_NE(bin->model, nullptr);
    EXPECT_EQ(bin->model->Object().name, "Body");
    ASSERT_NE(bin->lidL, nullptr);
    EXPECT_LT(engine::math::Angle(bin->lidL->LocalRotation(), engine::math::Euler(90, 0, 0)), 1e-3f)
        << "the lid starts closed";
    // This bin has a single lid, so code that moves the lids has to accept a null right one.
    EXPECT_EQ(bin->lidR, nullptr);
    ASSERT_NE(bin->trashbagTarget, nullptr);
    EXPECT_GT(bin->trashbagTarget->Position().y, 1.5f) << "the bags aim above the opening";
    ASSERT_NE(bin->confettiLocation, nullptr);
    EXPECT_TRUE(bin->confettiEffect.IsValid());
    EXPECT_TRUE(bin->trashEnterEffect.IsValid());
    EXPECT_FALSE(bin->open);
    EXPECT_EQ(CollidersUnder(bin->Object()), 0) << "the boat would swallow a bin that had one";

    ASSERT_NE(bin->trashMeter, nullptr);
    ASSERT_NE(bin->trashMeter->arrow, nullptr);
    EXPECT_EQ(bin->trashMeter->arrow->Object().name, "Needle");
    const auto* fill = bin->Object().Find("Body/Gauge/Fill")->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(fill, nullptr);
    // Compares the material the renderer draws with, by identity. If the meter held another copy,
    // its changes would not show on the bar.
    EXPECT_EQ(fill->DrawnMaterial(), bin->trashMeter->trashMaterial) << "the meter fills the bar it draws";
    EXPECT_EQ(fill->DrawnMaterial()->shader, "Fill");
}

TEST(PropTemplates, TheFinishPropsGoBesideTheCircleAndOnTheFinishLine) {
    testsupport::LogCapture log;
    PropScene scene;
    engine::SceneObject& level = scene.Scene().CreateObject("Level");
    auto& layout = level.AddComponent<game::LevelLayout>();
    // The layout has neither a finish path nor a "Finish" child yet. Both errors are expected from
    // the one call, so the first missing piece must not end the work before the second is looked
    // at.
    PropTemplates::BuildFinishProps(scene.models, layout);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no finish circle"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"Finish\" marker"), 1);
    EXPECT_TRUE(level.Children().empty());

    engine::SceneObject& holder = level.CreateChild("FinishCircle");
    auto& circle = holder.CreateChild("Circle").AddComponent<game::BezierSpline>();
    circle.FromJson(testsupport::FixtureLevel::CirclePath(5.07f), "circle");
    // The circle is handed over through the layout, and the bin is then expected under the
    // circle's holder. The finish marker is never assigned, so its name "Finish" is what
    // identifies it.
    layout.finishPath = &circle;
    engine::SceneObject& finish = level.CreateChild("Finish");
    PropTemplates::BuildFinishProps(scene.models, layout);
    EXPECT_NE(holder.GetComponentInChildren<game::FinishBin>(), nullptr);
    auto* checkers = finish.GetComponentInChildren<game::FinishCheckers>();
    ASSERT_NE(checkers, nullptr);
    EXPECT_FALSE(checkers->particles->ActiveSelf()) << "the finish particles wait for the finish";
    EXPECT_TRUE(checkers->model->ActiveSelf());
}

TEST(PropTemplates, AMissingModelLeavesItsPropOut) {
    testsupport::LogCapture log;
    testsupport::TempDir empty;
    // The folder gets a palette but no models, which keeps the failures down to the missing
    // models. `empty` is declared before the library and so outlives it.
    testsupport::TempDir::WriteFile(empty / "palette.json", "{\"version\": 1}");
    testsupport::SceneFixture scene;
    engine::ModelLibrary models(empty.Path());
    engine::SceneObject& holder = scene.Scene().CreateObject("Holder");
    EXPECT_EQ(PropTemplates::BuildFinishBin(models, holder), nullptr);
    EXPECT_EQ(PropTemplates::BuildFinishCheckers(models, holder), nullptr);
    // A failed build must not leave a half-made child behind in the level.
    EXPECT_TRUE(holder.Children().empty());
    EXPECT_FALSE(PropTemplates::CoinTemplate(models).IsValid());
    EXPECT_FALSE(PropTemplates::TrashbagTemplate(models).IsValid());
    EXPECT_FALSE(PropTemplates::TrashTemplate(models, "trash_can").IsValid());
    // Missing models are dropped from the list instead of appearing as invalid templates, so
    // callers can get an empty list.
    EXPECT_TRUE(PropTemplates::TrashTemplates(models).empty());
    EXPECT_GT(log.Count(engine::LogLevel::Error), 0);
}
