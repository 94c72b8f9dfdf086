// The models in data/models: every file loads with no problem, each kind has the nodes the game's code
// looks up, the boats fit the skin envelope, and the animated nodes move the way the game animates them.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/ModelLibrary.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

using engine::LogLevel;
using engine::MeshRenderer;
using engine::ModelLibrary;
using engine::SceneObject;

namespace {

const std::string MODELS = std::string(RIVERSWEEP_SOURCE_DIR) + "/data/models";

// Searching backwards from position 0 can only match at the very start, so "boat_tug" passes for
// "boat_" and "tug_boat_" does not.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::vector<std::string> ModelsStartingWith(const ModelLibrary& library, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& name : library.Names())
        if (StartsWith(name, prefix)) out.push_back(name);
    return out;
}

// Adds up the triple product of each triangle's corners, which is six times the signed volume of
// the tetrahedron it forms with the origin. For a closed mesh the origin may lie anywhere, as the
// parts outside cancel. Corners running counter-clockwise seen from outside give a positive sum:
// (1,0,0), (0,1,0), (0,0,1) adds 1, a volume of 1/6.
float SignedVolume(const engine::Mesh& m) {
    double v = 0.0;
    const auto& p = m.Positions();
    const auto& t = m.Triangles();
    // Comparing i + 2 with the size, not i with size - 2, keeps the unsigned arithmetic from
    // wrapping when there are no triangles.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        v += glm::dot(p[t[i]], glm::cross(p[t[i + 1]], p[t[i + 2]]));
    return static_cast<float>(v / 6.0);
}

// Starts inside out, with low at the largest float and high at the lowest, so the first point
// merged in sets both corners. A box that never gets a point keeps low above high.
struct Box {
    glm::vec3 low{std::numeric_limits<float>::max()};
    glm::vec3 high{std::numeric_limits<float>::lowest()};
    glm::vec3 Size() const { return high - low; }
};

// World bounds of what the object and everything under it draws.
Box DrawnBounds(const SceneObject& root) {
    // The result is a snapshot of the current pose. Tests that turn or scale a node have to call
    // this again afterwards to see the change.
    Box box;
    std::vector<MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers);
    for (MeshRenderer* r : renderers) {
        // Each renderer may sit on a different node, so each needs its own matrix. Every vertex is
        // transformed, not just the corners of a local box, which keeps the bounds tight when a
        // node is rotated.
        const glm::mat4 toWorld = r->Object().transform.LocalToWorld();
        for (const glm::vec3& p : r->mesh->Positions()) {
            const glm::vec3 q(toWorld * glm::vec4(p, 1.0f));
            box.low = glm::min(box.low, q);
            box.high = glm::max(box.high, q);
        }
    }
    return box;
}

// GoogleTest builds a new fixture for each test, so a pose changed in one test never reaches
// another. Members are destroyed in reverse order: the world and its objects go before the library
// they were instantiated from.
class ShippedModels : public ::testing::Test {
protected:
    SceneObject& Make(const std::string& name) {
        SceneObject* root = library.Instantiate(name, world.ActiveScene());
        EXPECT_NE(root, nullptr) << name;
        return root ? *root : world.ActiveScene().CreateObject("missing");
    }
    // A missing node is recorded as a failure and the root is returned in its place, so the checks
    // after it still run, but on the whole model.
    SceneObject& Node(SceneObject& root, const std::string& name) {
        SceneObject* node = ModelLibrary::FindNode(root, name);
        EXPECT_NE(node, nullptr) << name;
        return node ? *node : root;
    }

    ModelLibrary library{MODELS};
    engine::Engine world{true};
};

} // namespace

TEST(ShippedModelFiles, EveryFileLoadsWithoutAnyProblemAndDrawsOutwardFacingSolids) {
    // The capture has to exist before the library is constructed, or messages about the palette
    // would be missed. That is also why this test makes its own library and does not use the
    // fixture's.
    testsupport::LogCapture log;
    ModelLibrary library(MODELS);
    EXPECT_EQ(log.Lines().size(), 0u) << "palette: " << log.Dump();
    const std::vector<std::string> names = library.Names();
    ASSERT_GE(names.size(), 30u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Emptied for each model, so that the lines counted below belong to this one and the dump
        // shows nothing from earlier models.
        log.Clear();
        const engine::ModelDescription* description = library.Description(name);
        ASSERT_NE(description, nullptr) << log.Dump();
        EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
        EXPECT_EQ(description->version, engine::ModelDescription::VERSION);
        const auto built = library.Get(name);
        ASSERT_NE(built, nullptr);
        EXPECT_GT(built->MeshCount(), 0);

        // Every part is a closed solid whose faces point outwards: no inside-out surfaces anywhere.
        std::vector<const engine::ModelNode*> nodes;
        for (const engine::ModelNode& n : description->nodes)
            nodes.push_back(&n);
        // Walks the node tree with an explicit stack. The pointers refer into the description,
        // which is not changed during the walk, and the order of visits does not matter because
        // each part is judged alone.
        while (!nodes.empty()) {
            const engine::ModelNode* node = nodes.back();
            nodes.pop_back();
            for (const engine::ModelNode& child : node->children)
                nodes.push_back(&child);
            for (std::size_t i = 0; i < node->parts.size(); ++i) {
                // Parts are built one at a time because a merged mesh could hide an inverted one:
                // volumes of 2 and -0.5 still sum to a positive 1.5.
                const engine::Mesh part = engine::ModelBuilder::BuildPart(node->parts[i]);
                EXPECT_TRUE(part.IsValid());
                EXPECT_GT(SignedVolume(part), 0.0f) << node->name << " part " << i;
                // Every slot has a default look in the palette.
                if (!node->parts[i].slot.empty()) {
                    EXPECT_NE(library.Palette().FindSlot(node->parts[i].slot), nullptr);
                }
            }
        }
    }
}

TEST_F(ShippedModels, EachKindHasTheNodesTheGameLooksUp) {
    struct Case {
        const char* model;
        std::vector<const char*> nodes;
    };
    const Case cases[] = {
        {"boat_tug", {"Model"}},
        {"boat_canoe", {"Model"}},
        {"boat_speedboat", {"Model"}},
        {"boat_duck", {"Model"}},
        {"boat_raft", {"Model"}},
        {"boat_barge", {"Model"}},
        {"boat_paddle_steamer", {"Model", "LeftWheel", "RightWheel"}},
        {"boat_hovercraft", {"Model", "Fan"}},
        {"boat_bathtub", {"Model"}},
        {"obstacle_rock_a", {"Model"}},
        {"obstacle_rock_b", {"Model"}},
        {"obstacle_rock_c", {"Model"}},
        {"obstacle_buoy", {"Float"}},
        {"obstacle_log", {"Float"}},
        {"obstacle_barrel", {"Float"}},
        {"obstacle_rotating_bar", {"Post", "Pivot"}},
        {"obstacle_double_arm", {"Post", "Pivot"}},
        {"obstacle_spiky_ball", {"Float", "Ball"}},
        {"obstacle_gate", {"LeftDoor", "RightDoor"}},
        {"obstacle_bridge_pillar", {"Model"}},
        {"trash_bottle", {"Model"}},
        {"trash_can", {"Model"}},
        {"trash_bag", {"Model"}},
        {"trash_box", {"Model"}},
        {"trash_ring", {"Model"}},
        {"trashbag", {"Model"}},
        {"finish_bin", {"Body", "Lid", "Gauge", "Fill", "Needle", "TrashbagTarget", "Confetti"}},
        {"finish_checkers", {"Model", "Particles"}},
        {"coin", {"Visual"}},
        {"scenery_pine", {"Model"}},
        {"scenery_tree_round", {"Model"}},
        {"scenery_bush", {"Model"}},
        {"scenery_rocks", {"Model"}},
        {"scenery_reeds", {"Model"}},
        {"scenery_house", {"Model"}},
        {"scenery_jetty", {"Model"}},
        {"scenery_hill_small", {"Model"}},
        {"scenery_hill_large", {"Model"}},
        {"scenery_palm", {"Model"}},
        {"scenery_snow_pine", {"Model"}},
        {"scenery_autumn_tree", {"Model"}},
        {"scenery_snowman", {"Model", "Head"}},
        {"scenery_duck_pond", {"Model", "Duck"}},
        {"scenery_hut", {"Model", "Flag"}},
        {"scenery_windmill", {"Model", "Blades"}},
        {"scenery_balloon", {"Model", "Balloon"}},
        {"scenery_cactus", {"Model"}},
        {"scenery_mesa", {"Model"}},
    };
    // Calls FindNode directly and with EXPECT, so one run reports each missing node of each listed
    // model. A model that is not in the table is not checked here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        SceneObject& root = Make(c.model);
        for (const char* node : c.nodes)
            EXPECT_NE(ModelLibrary::FindNode(root, node), nullptr) << node;
    }
    // The collectible code looks for "Visual" among the coin's direct children.
    EXPECT_NE(Make("coin").Find("Visual"), nullptr);
}

TEST_F(ShippedModels, EveryBoatIsAboutOneBoatLongSitsAtTheWaterlineAndFacesForward) {
    const std::vector<std::string> boats = ModelsStartingWith(library, "boat_");
    EXPECT_GE(boats.size(), 9u) << "the first customize page holds nine skins";
    for (const std::string& name : boats) {
        SCOPED_TRACE(name);
        SceneObject& root = Make(name);
        // This must stay an ASSERT, because the next line indexes the first child. It ends the
        // whole test, so boats after a failing one are not measured.
        ASSERT_EQ(root.Children().size(), 1u) << "all of a boat hangs below \"Model\"";
        EXPECT_EQ(root.Children()[0]->name, "Model");
        const Box box = DrawnBounds(root);
        const glm::vec3 size = box.Size();
        EXPECT_GE(size.z, 1.45f);
        EXPECT_LE(size.z, 1.75f);
        EXPECT_GE(size.x, 0.4f);
        EXPECT_LE(size.x, 0.9f) << "fenders and wings may stand a little proud of 0.8";
        // The midpoint of the bounds is tested, not each side: a hull from -0.38 to 0.42 has its
        // middle at 0.02 and passes. The limit along z is looser, which leaves room for a bow and
        // stern of different shapes.
        EXPECT_NEAR((box.low.x + box.high.x) * 0.5f, 0.0f, 0.03f) << "centred across";
        EXPECT_NEAR((box.low.z + box.high.z) * 0.5f, 0.0f, 0.12f) << "centred along";
        EXPECT_LE(size.y, 1.3f);
        // Something under the water, nothing deep.
        EXPECT_LT(box.low.y, -0.015f);
        EXPECT_GT(box.low.y, -0.3f);
        EXPECT_GT(box.high.y, 0.2f);
    }
}

TEST_F(ShippedModels, NothingFloatsAboveTheWaterOrTheGround) {
    // Thrown and flying things float on purpose: the bag flies centred on its middle, the coin in the UI.
    for (const std::string& name : library.Names()) {
        if (name == "coin" || name == "trashbag") continue;
        SCOPED_TRACE(name);
        // A model that draws nothing fails here too, because its box keeps the largest float as
        // its low corner.
        EXPECT_LE(DrawnBounds(Make(name)).low.y, 0.0f);
    }
}

TEST_F(ShippedModels, TheBinLidClosesAtNinetyAndFlipsOpenBehindItsHingeAtTwoTwentyFive) {
    SceneObject& bin = Make("finish_bin");
    SceneObject& lid = Node(bin, "Lid");
    SceneObject& body = Node(bin, "Body");
    EXPECT_LT(engine::math::Angle(lid.transform.LocalRotation(), engine::math::Euler(90, 0, 0)), 0.01f)
        << "it starts closed";
    // The lid's own position is its hinge. Turning the lid about that point does not move it, so
    // these values still hold after the rotation below.
    const float hingeY = lid.transform.Position().y, hingeZ = lid.transform.Position().z;
    Box closed = DrawnBounds(lid);
    // Lying on the rim over the whole opening.
    EXPECT_GE(closed.low.y, hingeY - 0.08f);
    EXPECT_LE(closed.high.y, hingeY + 0.3f);
    // The body's own surfaces, without the gauge that stands out in front.
    Box bodyBox;
    // GetComponents takes the renderers on the body node alone, whereas DrawnBounds would also
    // take in those of its children.
    for (MeshRenderer* r : body.GetComponents<MeshRenderer>())
        for (const glm::vec3& p : r->mesh->Positions()) {
            const glm::vec3 q(body.transform.LocalToWorld() * glm::vec4(p, 1.0f));
            bodyBox.low = glm::min(bodyBox.low, q);
            bodyBox.high = glm::max(bodyBox.high, q);
        }
    // The closed lid has to reach the body's low-z edge, give or take 0.1, or part of the opening
    // would stay uncovered.
    EXPECT_LE(closed.low.z, bodyBox.low.z + 0.1f);

    // This replaces the local rotation and does not add to it, so the lid ends 135 degrees on from
    // its closed 90.
    lid.transform.SetLocalRotation(engine::math::Euler(225, 0, 0));
    const Box open = DrawnBounds(lid);
    EXPECT_GT(open.high.y, hingeY + 1.2f) << "up";
    EXPECT_GT(open.low.z, hingeZ - 0.15f) << "and back over the hinge, clear of the opening";

    // The needle points along its +Z from its pivot; at the empty mark it leans towards +X.
    SceneObject& needle = Node(bin, "Needle");
    // For a unit direction, an x above 0.6 means that the needle lies within about 53 degrees of
    // +X.
    const glm::vec3 tip = needle.transform.TransformDirection({0, 0, 1});
    EXPECT_GT(tip.x, 0.6f);
    // The diagonal is measured because the needle is slanted, so no single axis shows its length.
    const Box needleBox = DrawnBounds(needle);
    EXPECT_GT(glm::length(needleBox.Size()), 0.2f);

    // The fill bar draws with the gauge slot, its u running up the bar.
    const auto fill = Node(bin, "Fill").GetComponents<MeshRenderer>();
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0]->SharedMaterial()->name, "TrashFill");
    EXPECT_EQ(fill[0]->SharedMaterial()->shader, "Fill");
    const engine::Mesh& bar = *fill[0]->mesh;
    ASSERT_EQ(bar.Uvs().size(), bar.Positions().size());
    // Every vertex must have u at 1 above the bar's middle and at 0 below it, so the bar may have
    // vertices only at its two ends. A row in between with u at 0.5 would fail.
    for (std::size_t i = 0; i < bar.Positions().size(); ++i)
        EXPECT_NEAR(bar.Uvs()[i].x, bar.Positions()[i].y > bar.BoundsCenter().y ? 1.0f : 0.0f, 1e-5f);

    // The bags fly to a point over the opening.
    const glm::vec3 target = Node(bin, "TrashbagTarget").transform.Position();
    EXPECT_GT(target.y, bodyBox.high.y);
    EXPECT_NEAR(target.x, 0.0f, 0.01f);
    EXPECT_NEAR(target.z, (bodyBox.low.z + bodyBox.high.z) * 0.5f, 0.2f);
}

TEST_F(ShippedModels, TheGateDoorsRiseStraightUpWhenTurnedNinetyAboutTheirZ) {
    SceneObject& gate = Make("obstacle_gate");
    struct Case {
        const char* door;
        float hinge; // x of the hinge
        float middle;
    };
    // The doors mirror each other: the left one reaches from -2 to about -0.05 and the right one
    // from 2 to about 0.05, leaving a narrow gap at the middle.
    for (const Case c : {Case{"LeftDoor", -2.0f, -0.05f}, Case{"RightDoor", 2.0f, 0.05f}}) {
        SCOPED_TRACE(c.door);
        SceneObject& door = Node(gate, c.door);
        const Box shut = DrawnBounds(door);
        // Shut, the boom reaches from its post to the middle of the river at the hinge's height.
        EXPECT_NEAR(c.hinge < 0 ? shut.high.x : shut.low.x, c.middle, 0.05f);
        EXPECT_LT(shut.Size().y, 0.3f);
        // Both doors get the same local turn although they reach in opposite directions, so each
        // node's frame has to be set up so that +90 about Z lifts its boom.
        door.transform.SetLocalRotation(engine::math::Euler(0, 0, 90));
        const Box open = DrawnBounds(door);
        EXPECT_GT(open.high.y, 2.2f);
        // With both sides within 0.35 of the hinge, the raised boom is at most 0.7 wide and leaves
        // the river between the posts clear.
        EXPECT_LT(std::abs(open.low.x - c.hinge), 0.35f);
        EXPECT_LT(std::abs(open.high.x - c.hinge), 0.35f);
    }
}

TEST_F(ShippedModels, TheBarsTurnAboutTheirPostAndTheBallPulsesAboutItsMiddle) {
    for (const char* name : {"obstacle_rotating_bar", "obstacle_double_arm"}) {
        SCOPED_TRACE(name);
        SceneObject& model = Make(name);
        SceneObject& pivot = Node(model, "Pivot");
        const Box post = DrawnBounds(Node(model, "Post"));
        const glm::vec3 axis = pivot.transform.Position();
        // The pivot has to stand on the post's centre line, or the bar would circle beside the
        // post when it turns.
        EXPECT_NEAR(axis.x, (post.low.x + post.high.x) * 0.5f, 1e-4f);
        EXPECT_NEAR(axis.z, (post.low.z + post.high.z) * 0.5f, 1e-4f);
        const Box before = DrawnBounds(pivot);
        EXPECT_GT(before.Size().x, 3.0f);
        EXPECT_LT(before.low.y, 0.45f) << "low enough to hit a boat";
        pivot.transform.SetLocalRotation(engine::math::Euler(0, 90, 0));
        const Box after = DrawnBounds(pivot);
        // A quarter turn about Y swaps the extents along x and z, so a bar that measured 3.2 along
        // x must now measure 3.2 along z.
        EXPECT_NEAR(after.Size().z, before.Size().x, 0.01f);
    }
    SceneObject& spiky = Make("obstacle_spiky_ball");
    SceneObject& ball = Node(spiky, "Ball");
    const Box small = DrawnBounds(ball);
    // This sets the scale outright, so the 1.6 ratio below holds only if the ball starts at scale
    // 1. The middle stays put only if the mesh is centred on its node: a centre 0.1 above it would
    // rise by 0.06, beyond the 0.01 allowed.
    ball.transform.SetLocalScale(glm::vec3(1.6f));
    const Box big = DrawnBounds(ball);
    EXPECT_NEAR(big.Size().x, small.Size().x * 1.6f, 0.01f);
    EXPECT_NEAR((big.low.y + big.high.y) * 0.5f, (small.low.y + small.high.y) * 0.5f, 0.01f)
        << "grows in place";
}

TEST_F(ShippedModels, TheCoinStandsUprightFacingTheCamera) {
    const Box coin = DrawnBounds(Make("coin"));
    EXPECT_NEAR(coin.Size().x, 1.0f, 0.05f);
    EXPECT_NEAR(coin.Size().y, 1.0f, 0.05f);
    // The thin side lies along z, so the round face is seen when looking along that axis.
    EXPECT_LT(coin.Size().z, 0.25f);
}
