#include "game/level/ObstacleKinds.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/tween/TweenManager.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/level/GateMovement.h"
#include "game/level/LevelLayout.h"
#include "game/level/LibraryModelLook.h"
#include "game/level/Obstacle.h"
#include "game/level/ObstacleKind.h"
#include "game/level/ObstacleRegistry.h"
#include "game/level/ObstacleScript.h"
#include "game/path/BezierSpline.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using game::ObstacleKinds;
using game::ObstacleParams;
using game::ObstacleRegistry;

namespace {

const char* const ALL_KINDS[] = {
    ObstacleKinds::ROCK,         ObstacleKinds::BUOY,          ObstacleKinds::LOG,
    ObstacleKinds::ROTATING_BAR, ObstacleKinds::DOUBLE_ARM,    ObstacleKinds::SPIKY_BALL,
    ObstacleKinds::GATE,         ObstacleKinds::BRIDGE_PILLAR, ObstacleKinds::BARREL};

// Sets only these three fields; scale, anims and the others keep the defaults of ObstacleParams
// unless the test changes them afterwards.
ObstacleParams Params(const char* type, float offset = 0.0f, float delay = 0.0f) {
    ObstacleParams params;
    params.type = type;
    params.offset = offset;
    params.delay = delay;
    return params;
}

void Collect(engine::SceneObject& object, std::vector<engine::Collider*>& colliders) {
    object.GetComponentsInChildren(colliders);
}

// World bounds of what `object` and its descendants draw.
engine::Aabb DrawnBounds(const engine::SceneObject& object) {
    std::vector<engine::MeshRenderer*> renderers;
    object.GetComponentsInChildren(renderers);
    // The box starts inside out, so the first vertex sets both corners. If nothing is drawn it
    // stays that way, and the comparisons in ExpectFairColliders fail, since no collider lies
    // beyond 1e30.
    engine::Aabb box{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (const engine::MeshRenderer* renderer : renderers) {
        const glm::mat4 toWorld = renderer->Object().transform.LocalToWorld();
        for (const glm::vec3& p : renderer->mesh->Positions()) {
            // Each vertex is moved to world space on its own, which keeps the box tight around a
            // turned part. Turning the corners of a local box would give a larger one, and a
            // collider that sticks out could go unnoticed.
            const glm::vec3 w = glm::vec3(toWorld * glm::vec4(p, 1.0f));
            box.min = glm::min(box.min, w);
            box.max = glm::max(box.max, w);
        }
    }
    return box;
}

// Every collider of the obstacle is a trigger tagged "Obstacle" with the root's Obstacle above it, and
// lies inside what its node draws.
void ExpectFairColliders(engine::SceneObject& root) {
    std::vector<engine::Collider*> colliders;
    Collect(root, colliders);
    // Without this check an obstacle with no colliders would pass, as the loop below would have
    // nothing to test.
    ASSERT_FALSE(colliders.empty());
    for (engine::Collider* collider : colliders) {
        engine::SceneObject& holder = collider->Object();
        SCOPED_TRACE(holder.name);
        EXPECT_EQ(holder.tag, "Obstacle");
        EXPECT_TRUE(collider->isTrigger);
        // Compares pointers, so a second Obstacle on a node between the collider and the root
        // would fail here: a hit has to lead to the obstacle as a whole.
        EXPECT_EQ(holder.GetComponentInParent<game::Obstacle>(), root.GetComponent<game::Obstacle>());
        ASSERT_NE(holder.Parent(), nullptr);
        // The collider sits on a child of the node that draws the part, as "PivotCollider" does
        // under "Pivot". Measuring from the parent compares it with that part and what hangs below
        // it, not with the whole obstacle, whose larger box would hide a misplaced collider.
        const engine::Aabb drawn = DrawnBounds(*holder.Parent());
        const engine::Aabb shape = collider->Bounds();
        // Both boxes are aligned to the world axes, so this compares extents along x, y and z and
        // not the exact shapes. The margin of 1e-4 takes up float rounding.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(shape.min[axis], drawn.min[axis] - 1e-4f) << "axis " << axis;
            EXPECT_LE(shape.max[axis], drawn.max[axis] + 1e-4f) << "axis " << axis;
        }
    }
}

} // namespace

TEST(ObstacleKinds, EveryKindHasFairTriggerCollidersOnAnObstacleAsItMoves) {
    engine::Engine engine{true};
    engine::TweenManager::Install(engine);
    const ObstacleRegistry registry = ObstacleRegistry::WithDefaultKinds();
    EXPECT_EQ(registry.Types().size(), std::size(ALL_KINDS));
    engine::SceneObject& level = engine.ActiveScene().CreateObject("Level");
    std::vector<engine::SceneObject*> built;
    for (const char* type : ALL_KINDS) {
        SCOPED_TRACE(type);
        ObstacleParams params = Params(type);
        params.scale = 1.3f;
        engine::SceneObject* root = registry.Create(params, level);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name, type);
        EXPECT_EQ(root->transform.LocalScale(), glm::vec3(1.3f));
        // Drawn with the kind's one shared lit material.
        std::vector<engine::MeshRenderer*> renderers;
        root->GetComponentsInChildren(renderers);
        ASSERT_FALSE(renderers.empty());
        const auto material = registry.Kit().materials.Get(ObstacleKinds::MaterialName(type));
        EXPECT_EQ(material->shader, "Lit");
        for (const engine::MeshRenderer* renderer : renderers)
            EXPECT_EQ(renderer->SharedMaterial(), material);
        built.push_back(root);
    }
    // At rest, then part way through the swings, turns, pulses and sways.
    for (const int frames : {0, 47, 83, 140}) {
        engine.RunFrames(frames);
        for (engine::SceneObject* root : built) {
            SCOPED_TRACE(root->name + " after " + std::to_string(frames) + " more frames");
            ExpectFairColliders(*root);
        }
    }
}

// What the player sees is the shipped model of each kind, so that is what the colliders must fit: a boom
// drawn higher than its collider once wrecked boats that seemed to pass under it.
TEST(ObstacleKinds, EveryKindDrawsItsShippedModelAndItsCollidersLieInsideIt) {
    engine::Engine engine{true};
    engine::TweenManager::Install(engine);
    auto models = std::make_shared<engine::ModelLibrary>(std::filesystem::path(RIVERSWEEP_SOURCE_DIR) /
                                                         "data" / "models");
    auto kit = std::make_shared<game::ModelKit>();
    kit->look = std::make_shared<game::LibraryModelLook>(models);
    const ObstacleRegistry registry = ObstacleRegistry::WithDefaultKinds(kit);
    engine::SceneObject& level = engine.ActiveScene().CreateObject("Level");
    testsupport::LogCapture log;
    std::vector<engine::SceneObject*> built;
    for (const char* type : ALL_KINDS) {
        SCOPED_TRACE(type);
        engine::SceneObject* root = registry.Create(Params(type), level);
        ASSERT_NE(root, nullptr);
        const game::PrimitiveModel model = ObstacleKinds::Model(type);
        // No node fell back to its placeholder mesh.
        for (const game::PrimitiveModel::Node& node : model.nodes) {
            engine::SceneObject* object = model.FindNode(*root, node.name);
            ASSERT_NE(object, nullptr) << node.name;
            for (const engine::MeshRenderer* renderer : object->GetComponents<engine::MeshRenderer>())
                EXPECT_NE(renderer->mesh, kit->NodeMesh(model, node.name)) << node.name;
        }
        built.push_back(root);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "placeholder"), 0) << log.Dump();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
    for (const int frames : {0, 31, 47, 83, 140}) {
        engine.RunFrames(frames);
        for (engine::SceneObject* root : built) {
            SCOPED_TRACE(root->name + " after " + std::to_string(frames) + " more frames");
            ExpectFairColliders(*root);
        }
    }
}

TEST(ObstacleKinds, MovingNodesCarryTheKindsAnimation) {
    engine::Engine engine{true};
    engine::TweenManager::Install(engine);
    const ObstacleRegistry registry = ObstacleRegistry::WithDefaultKinds();
    engine::SceneObject& level = engine.ActiveScene().CreateObject("Level");
    for (const char* type : ALL_KINDS) {
        SCOPED_TRACE(type);
        ObstacleParams params = Params(type, 0.0f, 0.25f);
        engine::SceneObject& root = *registry.Create(params, level);
        std::vector<game::ObstacleScript*> scripts;
        root.GetComponentsInChildren(scripts);
        std::vector<game::GateMovement*> gates;
        root.GetComponentsInChildren(gates);
        if (std::string_view(type) == ObstacleKinds::GATE) {
            ASSERT_EQ(gates.size(), 2u);
            for (game::GateMovement* gate : gates)
                EXPECT_EQ(gate->delay, 0.25f);
            EXPECT_TRUE(scripts.empty());
            continue;
        }
        const std::vector<game::AnimEntry> own = ObstacleKinds::DefaultAnims(type);
        ASSERT_EQ(scripts.size(), own.empty() ? 0u : 1u);
        if (own.empty()) continue;
        EXPECT_EQ(scripts[0]->Object().name, ObstacleKinds::MovingNode(type));
        EXPECT_EQ(scripts[0]->anims, own);
        EXPECT_EQ(scripts[0]->delay, 0.25f);

        // The level data's own steps replace the kind's; an empty list halts the part.
        params.anims = std::vector<game::AnimEntry>{};
        engine::SceneObject& still = *registry.Create(params, level);
        ASSERT_NE(still.GetComponentInChildren<game::ObstacleScript>(), nullptr);
        EXPECT_TRUE(still.GetComponentInChildren<game::ObstacleScript>()->anims.empty());
    }
}

TEST(ObstacleKinds, AnUnknownTypeIsReportedAndBuildsNothing) {
    engine::Engine engine{true};
    const ObstacleRegistry registry = ObstacleRegistry::WithDefaultKinds();
    engine::SceneObject& level = engine.ActiveScene().CreateObject("Level");
    testsupport::LogCapture log;
    // The last argument says where the entry stands in the level data. The error puts it in front
    // of ".type", so the message leads straight to the faulty field.
    EXPECT_EQ(registry.Create(Params("whirlpool"), level, "level.obstacles[3]"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "level.obstacles[3].type: \"whirlpool\""), 1);
    // The refusal must leave no half-built object behind under the parent.
    EXPECT_TRUE(level.Children().empty());
}

namespace {

// A look that knows one model; `complete` decides whether it draws all of the model's nodes.
class OneModelLook : public game::ModelLook {
public:
    OneModelLook(std::string model, bool complete) : model(std::move(model)), complete(complete) {}
    bool Build(std::string_view name, engine::SceneObject& root) override {
        if (name != model) return false;
        ++built;
        engine::SceneObject& post = root.CreateChild("Post");
        post.AddComponent<engine::MeshRenderer>(
            std::make_shared<engine::Mesh>(engine::ProceduralMesh::Box(glm::vec3(0.3f, 3.0f, 0.3f))),
            nullptr);
        if (complete) {
            engine::SceneObject& pivot = root.CreateChild("Pivot");
            pivot.transform.SetLocalPosition({0, 0.25f, 0});
            pivot.AddComponent<engine::MeshRenderer>(
                std::make_shared<engine::Mesh>(engine::ProceduralMesh::Box(glm::vec3(4.0f, 0.3f, 0.3f))),
                nullptr);
        }
        return true;
    }
    std::string model;
    bool complete;
    int built = 0;
};

} // namespace

TEST(ObstacleKinds, ALookDrawsTheModelsItKnowsAndThePlaceholdersStandInForTheRest) {
    engine::Engine engine{true};
    engine::TweenManager::Install(engine);
    for (const bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "the look has every node" : "the look lacks the pivot");
        auto kit = std::make_shared<game::ModelKit>();
        auto look = std::make_shared<OneModelLook>("obstacle_rotating_bar", complete);
        kit->look = look;
        const ObstacleRegistry registry = ObstacleRegistry::WithDefaultKinds(kit);
        engine::SceneObject& level = engine.ActiveScene().CreateObject("Level");
        testsupport::LogCapture log;
        engine::SceneObject& bar = *registry.Create(Params(ObstacleKinds::ROTATING_BAR), level);
        engine::SceneObject& rock = *registry.Create(Params(ObstacleKinds::ROCK), level);
        engine.RunFrames(1);
        // Two obstacles were created but only the bar's model is known, so the rock does not
        // count. In the incomplete round it is still 1: the look is not asked a second time after
        // it was dropped.
        EXPECT_EQ(look->built, 1);
        const game::PrimitiveModel model = ObstacleKinds::Model(ObstacleKinds::ROTATING_BAR);
        engine::SceneObject* post = model.FindNode(bar, "Post");
        ASSERT_NE(post, nullptr);
        // The incomplete look does draw a Post, yet its mesh must be gone as well. One missing
        // node drops the look for the whole model, so the look's parts and placeholders are not
        // mixed in one obstacle.
        const auto* postLook = post->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(postLook, nullptr);
        // The look's own mesh, or the shared placeholder when the look had to be dropped.
        EXPECT_EQ(postLook->mesh == kit->NodeMesh(model, "Post"), !complete);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "obstacle_rotating_bar has no node \"Pivot\""),
                  complete ? 0 : 1);
        // Colliders and the turn hang on the nodes either way.
        EXPECT_NE(model.FindNode(bar, "Pivot")->GetComponent<game::ObstacleScript>(), nullptr);
        EXPECT_NE(model.FindNode(bar, "Pivot")->Find("PivotCollider"), nullptr);
        EXPECT_NE(post->Find("PostCollider"), nullptr);
        // A kind the look does not know keeps its placeholder.
        EXPECT_EQ(rock.Find("Model")->GetComponent<engine::MeshRenderer>()->mesh,
                  kit->NodeMesh(ObstacleKinds::Model(ObstacleKinds::ROCK), "Model"));
        // Both rounds use the same engine, so the level goes, followed by a frame, before the next
        // round builds its own.
        level.Destroy();
        engine.RunFrames(1);
    }
}

namespace {

// A straight river of 60 units with one obstacle 20 units along it, and a quick boat.
struct CrashRun {
    // The whole run happens in the constructor; when it returns, the boat has crashed, has passed
    // the obstacle or has used up its steps, and the test only reads the result.
    CrashRun(const ObstacleParams& params) {
        testsupport::FixtureLevel level = testsupport::FixtureLevel::Straight(60.0f);
        const ObstacleRegistry registry = ObstacleRegistry::WithDefaultKinds();
        // The lambda outlives this block's locals if the fixture keeps it, so it holds its own
        // copies of the registry and the params. It writes obstacle through this, so a CrashRun
        // has to stay where it was constructed.
        level.decorate = [this, registry, params](engine::SceneObject& root, game::LevelLayout& layout) {
            // The table of arc lengths comes first, so that PlaceOnRiver can turn the share 20/60,
            // a third of the river, into the point 20 units along it.
            layout.path->CalculateArcLenghts(5 * layout.path->ControlPointCount());
            engine::SceneObject& holder = root.CreateChild("Obstacles");
            obstacle = registry.Create(params, holder);
            ObstacleRegistry::PlaceOnRiver(obstacle->transform, *layout.path, 20.0f / 60.0f, params);
        };
        // With no trash to spawn, the obstacle under test is what stands in the boat's way.
        world.trashPrefabs.clear();
        world.mainLevels.levels = {level.MakeTemplate()};
        world.Start();
        // At 8 units a second and 0.02 s a step, 30 units take about 190 steps. The limit of 1000
        // below therefore only ends runs in which the boat neither crashes nor gets through.
        world.boat->maxSpeed = 8.0f;
        world.boat->acceleration = 40.0f;
        world.boat->accelerating = true;
        // Until the crash or well past the obstacle.
        for (int i = 0; i < 1000 && world.boat->alive && world.boat->progressOnPath < 30.0f / 60.0f; ++i)
            world.Steps(1);
    }
    testsupport::GameFixture world;
    // Belongs to the scene inside world; kept here to be compared with what the boat reports as
    // hit.
    engine::SceneObject* obstacle = nullptr;
};

} // namespace

// The boat keeps to its line and the obstacle is shifted sideways by the offset. Take the rock,
// which reaches 0.92: shifted by 0.92 + 0.65 = 1.57, its near edge is 0.65 from the line, the hull
// reaches 0.4, and 0.25 stays free. Changing a kind's model so that it reaches further means
// changing its number here.
TEST(ObstacleKinds, ABoatDrivingIntoAnyKindCrashesAndOnePassingBesideItDoesNot) {
    struct Case {
        const char* type;
        float into;  // offset that puts a solid part across the boat's line
        float clear; // how far the kind's drawn parts reach across the river, plus the hull's half-width
                     // (0.4) and a quarter unit
    };
    // The turning kinds stand with the post beside the line and are held still (a long delay) with the
    // boom across it; passing beside them they turn at their own pace.
    const Case cases[] = {
        {ObstacleKinds::ROCK, 0.0f, 0.92f + 0.65f},
        {ObstacleKinds::BUOY, 0.0f, 0.28f + 0.65f},
        {ObstacleKinds::LOG, 0.0f, 1.2f + 0.65f},
        {ObstacleKinds::ROTATING_BAR, 1.0f, 1.81f + 0.65f}, // the boom's sweep about the post
        {ObstacleKinds::DOUBLE_ARM, 1.0f, 1.51f + 0.65f},
        {ObstacleKinds::SPIKY_BALL, 0.0f, 0.66f * 1.6f + 0.65f}, // spike tips at the largest pulse
        {ObstacleKinds::GATE, 0.0f, 2.3f + 0.65f},
        {ObstacleKinds::BRIDGE_PILLAR, 0.0f, 0.6f + 0.65f}, // the cap; the pier is long along the stream
        {ObstacleKinds::BARREL, 0.0f, 0.43f + 0.65f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        {
            // A delay of 1000 s outlasts the run, which ends after at most 1000 short steps, so
            // moving parts are met in their starting pose. The braces end this run's world before
            // the next one is built.
            CrashRun run(Params(c.type, c.into, 1000.0f));
            EXPECT_FALSE(run.world.boat->alive);
            // Being wrecked is not enough: the hit must be reported as the obstacle's root, not as
            // the child node that holds the collider, and not as something else on the river.
            EXPECT_EQ(run.world.boat->lastHitObstacle, run.obstacle);
        }
        // Both sides are tried because a kind need not be symmetrical. A negative offset puts the
        // obstacle on the boat's left, so the boat passes on its right. The delay is 0 here, so
        // the clearance has to hold while the parts move.
        for (const float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(side < 0 ? "passing on its right" : "passing on its left");
            CrashRun run(Params(c.type, side * c.clear));
            EXPECT_TRUE(run.world.boat->alive);
            // A boat that stopped short of the obstacle would be alive too; reaching 30 of 60
            // units, 10 past the obstacle, shows that it really went by.
            EXPECT_GE(run.world.boat->progressOnPath, 30.0f / 60.0f);
        }
    }
}

namespace {

// How far `object`'s drawn vertices reach from `origin` seen from above: any way round, or across (x) only.
float DrawnReach(const engine::SceneObject& object, const engine::SceneObject& origin, bool acrossOnly) {
    std::vector<engine::MeshRenderer*> renderers;
    object.GetComponentsInChildren(renderers);
    float reach = 0.0f;
    for (const engine::MeshRenderer* renderer : renderers) {
        const glm::mat4 toOrigin =
            origin.transform.WorldToLocal() * renderer->Object().transform.LocalToWorld();
        for (const glm::vec3& p : renderer->mesh->Positions()) {
            const glm::vec3 q = glm::vec3(toOrigin * glm::vec4(p, 1.0f));
            reach = std::max(reach, acrossOnly ? std::abs(q.x) : glm::length(glm::vec2(q.x, q.z)));
        }
    }
    return reach;
}

} // namespace

// The level generator keeps a kind beside the line clear of it by its row's reach, so that may not fall short
// of what the player sees, placeholder or shipped model. A crossing kind's foot reach covers its placeholder
// foot; the shipped ball's float is drawn a little wider (0.33), which the shipped levels were made with.
TEST(ObstacleKinds, TheReachesOfEachRowCoverWhatIsDrawn) {
    engine::Engine engine{true};
    auto shipped = std::make_shared<game::ModelKit>();
    shipped->look = std::make_shared<game::LibraryModelLook>(std::make_shared<engine::ModelLibrary>(
        std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data" / "models"));
    for (const bool useShipped : {false, true}) {
        SCOPED_TRACE(useShipped ? "shipped models" : "placeholders");
        const ObstacleRegistry registry =
            ObstacleRegistry::WithDefaultKinds(useShipped ? shipped : std::make_shared<game::ModelKit>());
        engine::SceneObject& level = engine.ActiveScene().CreateObject("Level");
        for (const game::ObstacleKind& kind : ObstacleKinds::All()) {
            SCOPED_TRACE(std::string(kind.name));
            engine::SceneObject& root = *registry.Create(Params(std::string(kind.name).c_str()), level);
            if (kind.crossing == game::ObstacleKind::Crossing::None) {
                if (kind.reach > 0.0) {
                    EXPECT_LE(DrawnReach(root, root, !kind.turns), kind.reach + 1e-4);
                }
            } else if (kind.footReach > 0.0 && !useShipped) {
                // The node that stays where it stands: the post, or the ball's float.
                const engine::SceneObject* foot = kind.model.FindNode(root, kind.model.nodes[0].name);
                ASSERT_NE(foot, nullptr);
                EXPECT_LE(DrawnReach(*foot, root, false), kind.footReach + 1e-4);
            }
        }
        level.Destroy();
        engine.RunFrames(1);
    }
}
