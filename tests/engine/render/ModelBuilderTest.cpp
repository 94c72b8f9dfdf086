/*
 * Parses small JSON models, builds meshes from them and places them in a scene, checking each
 * stage. Text goes through ModelDescription::Parse, then either BuildPart, for the geometry of a
 * single part, or Build and Instantiate, for a whole tree of nodes with renderers. The geometry
 * tests need no scene and judge a mesh by its signed volume, bounds, colours and texture
 * coordinates. The scene tests share a fixture with a null renderer, so they read draw statistics
 * and component pointers instead of pixels. One palette supplies both the parser and the
 * materials, which keeps the slot names of the two in step.
 */
#include "engine/render/ModelBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelMaterials.h"
#include "engine/render/Renderer.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <map>

using engine::Mesh;
using engine::MeshRenderer;
using engine::ModelBuilder;
using engine::ModelDescription;
using engine::ModelMaterials;
using engine::ModelPalette;
using engine::ModelPart;
using engine::SceneObject;

namespace {

// Holds every colour and slot name that THREE_NODES uses, so that parsing it logs nothing. Water
// has a shader of its own while the other two slots use Lit, which lets the tree test see that the
// shader comes from the palette and not from a fixed choice.
ModelPalette TestPalette() {
    ModelPalette p;
    p.SetColor("red", {1, 0, 0, 1});
    p.SetColor("blue", {0, 0, 1, 1});
    p.SetColor("grey", {0.5f, 0.5f, 0.5f, 1});
    p.SetSlot("Rock", {"Lit", {0.6f, 0.6f, 0.6f, 1}});
    p.SetSlot("Foliage", {"Lit", {0.2f, 0.8f, 0.3f, 1}});
    p.SetSlot("Water", {"Water", {0.2f, 0.5f, 0.9f, 1}});
    return p;
}

// Any logged line fails the calling test, warnings included, so a mistyped member in a test's JSON
// shows up here and not later as odd geometry. The name gets ".json" appended because the
// description takes its own name from the file name without the extension. A failed parse returns
// an empty description: the EXPECT does not stop the test, and an empty optional must not be
// dereferenced.
ModelDescription Parse(const std::string& text, const std::string& name = "test_model") {
    testsupport::LogCapture log;
    auto d = ModelDescription::Parse(text, name + ".json", TestPalette());
    EXPECT_TRUE(d.has_value());
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
    return d ? *d : ModelDescription{};
}

// Wraps the JSON of one part in the smallest document that can hold it and hands back a copy of
// the parsed part. If the parser dropped the part, the result is a default ModelPart, so the
// indexing stays in range and the failure comes from the log check in Parse.
ModelPart ParsePart(const std::string& part) {
    const ModelDescription d = Parse(R"({"version": 1, "nodes": [{"name": "N", "parts": [)" + part + "]}]}");
    return d.nodes.empty() || d.nodes[0].parts.empty() ? ModelPart{} : d.nodes[0].parts[0];
}

// Positive when every face points outwards (the mesh's clockwise winding, normal cross(b - a, c - a)).
float SignedVolume(const Mesh& m) {
    // Each triangle forms a tetrahedron with the origin, whose signed volume is dot(a, cross(b,
    // c)) / 6. For a closed mesh the portions outside the solid cancel, so the origin may lie
    // anywhere. The corners (1,0,0), (0,1,0), (0,0,1) give 1 / 6, positive because that face
    // points away from the origin. The sum is kept in double so that the cancelling terms lose
    // little precision.
    double v = 0.0;
    const auto& p = m.Positions();
    const auto& t = m.Triangles();
    // Testing i + 2 against the size, and not i against size - 2, keeps an empty index list from
    // wrapping round to a huge unsigned number.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        v += glm::dot(p[t[i]], glm::cross(p[t[i + 1]], p[t[i + 2]]));
    return static_cast<float>(v / 6.0);
}

// A model of three nodes: fixed colours only; fixed colours plus one slot; two slots and a child.
const char* THREE_NODES = R"({
  "version": 1,
  "nodes": [
    {"name": "Plain", "position": [1, 0, 0], "parts": [
      {"shape": "box", "size": [1, 1, 1], "color": "red"},
      {"shape": "box", "size": [1, 1, 1], "position": [0, 2, 0], "color": "blue"}]},
    {"name": "Mixed", "position": [0, 0, 2], "rotation": [0, 90, 0], "scale": [2, 2, 2], "parts": [
      {"shape": "sphere", "radius": 0.5, "color": "red"},
      {"shape": "sphere", "radius": 0.5, "position": [1, 0, 0], "slot": "Rock"},
      {"shape": "sphere", "radius": 0.5, "position": [2, 0, 0], "slot": "Rock", "color": "grey"}]},
    {"name": "Slotted", "parts": [
      {"shape": "cone", "radius": 0.5, "height": 1, "slot": "Foliage"},
      {"shape": "cylinder", "radius": 0.5, "height": 0.1, "slot": "Water"}],
     "children": [{"name": "Tip", "position": [0, 1, 0], "parts": [{"shape": "box", "size": [1, 1, 1]}]}]}
  ]
})";

// A new engine, renderer, set of materials and holder are made for every test, so a recoloured
// slot or an extra instance in one test cannot reach the next.
class ModelBuilderScene : public ::testing::Test {
protected:
    // The camera stands at z = -12 and the holder at z = 4, so instances put under the holder lie
    // about 16 units ahead of a camera looking down +Z. The draw counts rely on this, as an object
    // out of view could be left out of them.
    ModelBuilderScene() : renderer(world.AddSystem(engine::Renderer::CreateNull())) {
        SceneObject& camera = world.ActiveScene().CreateObject("Camera");
        camera.transform.SetLocalPosition({0, 2, -12});
        camera.AddComponent<engine::Camera>();
        holder = &world.ActiveScene().CreateObject("Holder");
        holder->transform.SetLocalPosition({0, 0, 4});
    }

    // Must stay above the renderer: members are initialised in the order of declaration, and the
    // renderer reference is bound to what AddSystem on this engine returns. Destruction runs the
    // other way, so the engine outlives the materials.
    engine::Engine world{true};
    engine::Renderer& renderer;
    ModelMaterials materials{TestPalette()};
    SceneObject* holder = nullptr;
};

} // namespace

// Two checks for each shape: the sign of the volume, which shows the winding, and its size where a
// simple figure exists. Mirroring or a negative scale turns a triangle's winding round, so the
// builder has to swap it back; the rows with mirrorX and with a scale of -1 would come out with
// too little or negative volume if it did not.
TEST(ModelBuilder, EveryShapeFacesOutwardsHoweverItIsPlaced) {
    struct Case {
        const char* name;
        std::string part;
        float volume; // expected, 0 to skip the figure
    };
    // Half a unit of area times a height of 2 gives the volume of 1 that the extrude rows expect,
    // whichever axis they run along.
    const std::string triangle = R"("outline": [[0, 0], [1, 0], [0, 1]], "height": 2)";
    // Mirroring adds a second copy and does not move the first, hence 6 becomes 12, and three
    // repeats of a unit box give 3. A wedge or a prism fills half its box: 2 * 1 * 3 / 2 = 3. A
    // regular polygon of 12 sides in a circle of radius 1 has an area of 12 / 2 * sin 30 = 3, so
    // the cylinder of height 1 holds 3 and the cone of height 3 holds 3 * 3 / 3 = 3.
    const Case cases[] = {
        {"Box", R"({"shape": "box", "size": [1, 2, 3]})", 6.0f},
        {"BoxMirrored", R"({"shape": "box", "size": [1, 2, 3], "position": [2, 0, 0], "mirrorX": true})",
         12.0f},
        {"BoxNegativeScale", R"({"shape": "box", "size": [1, 2, 3], "scale": [-1, 1, 1]})", 6.0f},
        {"BoxTurnedAndRepeated",
         R"({"shape": "box", "size": [1, 1, 1], "rotation": [30, 40, 50], "repeat": 3, "step": [2, 0, 0]})",
         3.0f},
        {"Wedge", R"({"shape": "wedge", "size": [2, 1, 3]})", 3.0f},
        {"WedgeMirrored", R"({"shape": "wedge", "size": [2, 1, 3], "position": [3, 0, 0], "mirrorX": true})",
         6.0f},
        {"Prism", R"({"shape": "prism", "size": [2, 1, 3]})", 3.0f},
        {"Cylinder", R"({"shape": "cylinder", "radius": 1, "height": 1, "sides": 12})", 3.0f},
        {"Cone", R"({"shape": "cone", "radius": 1, "height": 3, "sides": 12})", 3.0f},
        {"Sphere", R"({"shape": "sphere", "radius": 1, "detail": 1})", 0.0f},
        {"Ring", R"({"shape": "ring", "radius": 1, "tube": 0.2})", 0.0f},
        {"ExtrudeUp", R"({"shape": "extrude", )" + triangle + "}", 1.0f},
        {"ExtrudeAlongX", R"({"shape": "extrude", "axis": "x", )" + triangle + "}", 1.0f},
        {"ExtrudeAlongZ", R"({"shape": "extrude", "axis": "z", )" + triangle + "}", 1.0f},
        {"ExtrudeDown", R"({"shape": "extrude", "outline": [[0, 0], [1, 0], [0, 1]], "height": -2})", 1.0f},
        // A frustum of squares 2 and 1 across, 3 high: 7.
        {"ExtrudeTapered",
         R"({"shape": "extrude", "outline": [[-1, -1], [1, -1], [1, 1], [-1, 1]], "height": 3, "endScale": [0.5, 0.5]})",
         7.0f},
        {"LatheHollowBowl",
         R"({"shape": "lathe", "profile": [[0, 0], [1, 0], [1, 1], [0.8, 1], [0.8, 0.2], [0, 0.2]], "sides": 16})",
         0.0f},
        {"LatheTube",
         R"({"shape": "lathe", "profile": [[0.5, 0], [1, 0], [1, 1], [0.5, 1], [0.5, 0]], "sides": 16})",
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh m = ModelBuilder::BuildPart(ParsePart(c.part));
        ASSERT_TRUE(m.IsValid());
        ASSERT_GT(m.TriangleCount(), 0u);
        // A single face turned the wrong way may still leave the total positive, so the sign alone
        // catches a shape that is inside out as a whole; the comparison with the expected figure
        // below is the finer test.
        const float volume = SignedVolume(m);
        EXPECT_GT(volume, 0.0f) << "faces point inwards";
        // Polygonal circles hold a little less than the true figure.
        if (c.volume > 0.0f) {
            // The margin is relative: a figure of 3 accepts 2.82 to 3.18 and one of 12 accepts
            // 11.28 to 12.72, so a lost mirror copy or repeat falls far outside it.
            EXPECT_NEAR(volume, c.volume, c.volume * 0.06f);
        }
    }
}

// Compares the bounding box of the finished part with one worked out by hand, which shows the
// order and the origin of each step: scale and rotation act about the part's own centre, while
// mirror and turn act about the node's origin.
TEST(ModelBuilder, ShapesSitWhereTheirTransformRepeatAndMirrorPutThem) {
    struct Case {
        const char* name;
        std::string part;
        glm::vec3 low, high;
    };
    // Mirrored: the box spans x from 1.5 to 2.5 and its copy from -2.5 to -1.5, so the bounds are
    // -2.5 to 2.5. Repeated: the first copy stays in place and the others stand at z = 2 and z =
    // 4, so the far side is 4 + 0.5. An extrusion starts at zero and grows along its axis; along
    // x, the first outline coordinate runs along z and the second along y, which gives a high
    // corner of (3, 2, 1).
    const Case cases[] = {
        {"Centred", R"({"shape": "box", "size": [1, 2, 3]})", {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}},
        {"Moved",
         R"({"shape": "box", "size": [1, 1, 1], "position": [1, 2, 3]})",
         {0.5f, 1.5f, 2.5f},
         {1.5f, 2.5f, 3.5f}},
        {"Scaled",
         R"({"shape": "box", "size": [1, 1, 1], "scale": [2, 1, 4]})",
         {-1, -0.5f, -2},
         {1, 0.5f, 2}},
        // Turned +90 about up: +Z goes to +X (clockwise seen from above).
        {"Turned",
         R"({"shape": "box", "size": [1, 1, 3], "position": [0, 0, 0], "rotation": [0, 90, 0]})",
         {-1.5f, -0.5f, -0.5f},
         {1.5f, 0.5f, 0.5f}},
        {"Mirrored",
         R"({"shape": "box", "size": [1, 1, 1], "position": [2, 0, 0], "mirrorX": true})",
         {-2.5f, -0.5f, -0.5f},
         {2.5f, 0.5f, 0.5f}},
        {"Repeated",
         R"({"shape": "box", "size": [1, 1, 1], "repeat": 3, "step": [0, 0, 2]})",
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 4.5f}},
        // Four copies turned a quarter each about the node's origin: a ring round the up axis.
        {"TurnedAboutTheNode",
         R"({"shape": "box", "size": [1, 1, 1], "position": [0, 0, 2], "repeat": 4, "turn": [0, 90, 0]})",
         {-2.5f, -0.5f, -2.5f},
         {2.5f, 0.5f, 2.5f}},
        // The ramp is full height at -Z: its top edge lies along the back.
        {"ExtrudeAlongZFromZero",
         R"({"shape": "extrude", "axis": "z", "outline": [[0, 0], [1, 0], [0, 2]], "height": 3})",
         {0, 0, 0},
         {1, 2, 3}},
        {"ExtrudeAlongXFromZero",
         R"({"shape": "extrude", "axis": "x", "outline": [[0, 0], [1, 0], [0, 2]], "height": 3})",
         {0, 0, 0},
         {3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh m = ModelBuilder::BuildPart(ParsePart(c.part));
        for (int axis = 0; axis < 3; ++axis) {
            // Checked axis by axis so that a failure names the axis that is off.
            EXPECT_NEAR(m.BoundsMin()[axis], c.low[axis], 1e-4f) << "axis " << axis;
            EXPECT_NEAR(m.BoundsMax()[axis], c.high[axis], 1e-4f) << "axis " << axis;
        }
    }
    // The wedge's high side is its back.
    const Mesh wedge = ModelBuilder::BuildPart(ParsePart(R"({"shape": "wedge", "size": [1, 1, 1]})"));
    // A unit wedge is centred, so its heights run from -0.5 to 0.5 and the 0.4 limit picks out the
    // top edge alone. Bounds cannot tell which way the ramp faces, hence the look at single
    // vertices.
    for (const glm::vec3& p : wedge.Positions())
        if (p.y > 0.4f) {
            EXPECT_NEAR(p.z, -0.5f, 1e-5f);
        }
}

// Build merges the parts of a node by how they are coloured: those with a fixed colour go into the
// node's mesh, and those with a slot go into one mesh for each slot name. The colours of the parts
// survive the merge only as vertex colours, which are counted here.
TEST(ModelBuilder, ColoursAreBakedIntoTheVerticesOfOneMeshPerNode) {
    const auto model = ModelBuilder::Build(Parse(THREE_NODES));
    const engine::BuiltNode* plain = model->FindNode("Plain");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->mesh, nullptr);
    EXPECT_TRUE(plain->slotMeshes.empty());
    const Mesh& mesh = *plain->mesh;
    ASSERT_EQ(mesh.Colors().size(), mesh.Positions().size());
    // Green is zero in both boxes, so red and blue are enough to tell them apart.
    std::map<std::pair<float, float>, int> byColour; // (red, blue) -> vertices
    for (const glm::vec4& c : mesh.Colors())
        ++byColour[{c.r, c.b}];
    // Has to come before the lookups below, because operator[] on a map adds a missing key and
    // would change the size.
    EXPECT_EQ(byColour.size(), 2u);
    // Eight vertices for a box means that its six faces share their corners. The extra parentheses
    // keep the macro from splitting its argument at the comma inside the braces.
    EXPECT_EQ((byColour[{1.0f, 0.0f}]), 8) << "the red box";
    EXPECT_EQ((byColour[{0.0f, 1.0f}]), 8) << "the blue box";
    // The blue box was put above the red one.
    for (std::size_t i = 0; i < mesh.Positions().size(); ++i)
        EXPECT_EQ(mesh.Positions()[i].y > 1.0f, mesh.Colors()[i].b > 0.5f);

    // A slotted part keeps its tint (grey) and a slotted part without a colour is white.
    const engine::BuiltNode* mixed = model->FindNode("Mixed");
    // Two of Mixed's parts name Rock, yet there is one entry: parts with the same slot are joined
    // into a single mesh.
    ASSERT_EQ(mixed->slotMeshes.size(), 1u);
    EXPECT_EQ(mixed->slotMeshes[0].first, "Rock");
    // Keyed by green, which is 1 for the white sphere and 0.5 for the grey one. Both values are
    // exact in binary, so they are dependable as float keys.
    std::map<float, int> tints;
    for (const glm::vec4& c : mixed->slotMeshes[0].second->Colors())
        ++tints[c.g];
    EXPECT_EQ(tints.size(), 2u);
    EXPECT_GT(tints[1.0f], 0);
    EXPECT_GT(tints[0.5f], 0);
}

// The cost of a model is set by its materials and not by its parts or copies: a second instance
// adds triangles but no draw call.
TEST_F(ModelBuilderScene, EachNodeDrawsOneMeshPerMaterialAndInstancesShareThem) {
    const auto model = ModelBuilder::Build(Parse(THREE_NODES));
    // Plain: 1; Mixed: fixed + Rock; Slotted: Foliage + Water; Tip: 1.
    EXPECT_EQ(model->MeshCount(), 6);
    SceneObject& first = ModelBuilder::Instantiate(*model, *holder, materials);
    world.Frame();
    EXPECT_EQ(renderer.Stats().drawCalls, 6);
    // Taken before the second instance is drawn, since the figures are read again after the next
    // frame.
    const long long firstTriangles = renderer.Stats().triangles;

    SceneObject& second = ModelBuilder::Instantiate(*model, *holder, materials);
    second.transform.SetLocalPosition({3, 0, 0});
    world.Frame();
    // The copies share meshes and materials, so each pair goes in one instanced draw.
    EXPECT_EQ(renderer.Stats().drawCalls, 6);
    // Six calls alone would also fit a frame in which the second copy was not drawn; twice the
    // triangles shows that both were.
    EXPECT_EQ(renderer.Stats().triangles, 2 * firstTriangles);
    // Both trees come from the same model and are walked in the same order, so equal indices stand
    // for the same node and material.
    std::vector<MeshRenderer*> a, b;
    first.GetComponentsInChildren(a);
    second.GetComponentsInChildren(b);
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), 6u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->mesh, b[i]->mesh) << "meshes are shared, not copied";
        EXPECT_EQ(a[i]->SharedMaterial(), b[i]->SharedMaterial());
    }
}

// Follows names, parents, local transforms and materials from the JSON to the scene objects. The
// root is an extra object named after the model, placed under the given parent, with the top-level
// nodes as its children.
TEST_F(ModelBuilderScene, TheTreeHasTheNodesNamesAndTransformsOfTheDescription) {
    const auto model = ModelBuilder::Build(Parse(THREE_NODES, "three_nodes"));
    SceneObject& root = ModelBuilder::Instantiate(*model, *holder, materials);
    EXPECT_EQ(root.name, "three_nodes");
    EXPECT_EQ(root.Parent(), holder);
    ASSERT_EQ(root.Children().size(), 3u);
    EXPECT_EQ(root.Children()[0]->name, "Plain");
    SceneObject* mixed = root.Find("Mixed");
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->transform.LocalPosition(), glm::vec3(0, 0, 2));
    // Rotations are compared by the angle between them, as rounding can alter the components of a
    // quaternion and two quaternions of opposite sign are the same rotation.
    EXPECT_LT(engine::math::Angle(mixed->transform.LocalRotation(), engine::math::Euler(0, 90, 0)), 1e-3f);
    EXPECT_EQ(mixed->transform.LocalScale(), glm::vec3(2.0f));
    // Find takes a path with slashes, so this also shows that Tip hangs under Slotted and not
    // under the root.
    SceneObject* tip = root.Find("Slotted/Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->transform.LocalPosition(), glm::vec3(0, 1, 0));

    // The fixed-colour mesh draws with the shared vertex-colour material; each slot with its own.
    const auto mixedRenderers = mixed->GetComponents<MeshRenderer>();
    // The order matters here and in other tests that index this list: the renderer of the
    // fixed-colour mesh comes first and the slots follow. A node without fixed colours, such as
    // Slotted, starts with its first slot at index 0.
    ASSERT_EQ(mixedRenderers.size(), 2u);
    EXPECT_EQ(mixedRenderers[0]->SharedMaterial(), materials.Colored());
    EXPECT_EQ(mixedRenderers[0]->SharedMaterial()->shader, "Lit");
    EXPECT_EQ(mixedRenderers[0]->SharedMaterial()->Color(), glm::vec4(1.0f));
    EXPECT_EQ(mixedRenderers[1]->SharedMaterial(), materials.Slot("Rock"));
    const auto slotted = root.Find("Slotted")->GetComponents<MeshRenderer>();
    ASSERT_EQ(slotted.size(), 2u);
    EXPECT_EQ(slotted[0]->SharedMaterial()->name, "Foliage");
    EXPECT_EQ(slotted[1]->SharedMaterial()->shader, "Water") << "the palette gives the slot its shader";
    EXPECT_EQ(slotted[1]->SharedMaterial()->Color(), glm::vec4(0.2f, 0.5f, 0.9f, 1));

    // The model's bounds, in its own space: Mixed's row of spheres (scale 2, turned +90 so its +X runs
    // along -Z) reaches z = 2 - 2 * 2.5; its first sphere reaches z = 2 + 2 * 0.5 the other way.
    const auto [low, high] = model->Bounds();
    EXPECT_NEAR(low.z, 2.0f - 2.0f * 2.5f, 0.01f);
    EXPECT_NEAR(high.z, 2.0f + 2.0f * 0.5f, 0.01f);
    // Set by Plain, which stands at x = 1 with boxes reaching half a unit further. Mixed gets no
    // further than x = 1, as its row runs along z and its spheres have a radius of 0.5 * 2.
    EXPECT_NEAR(high.x, 1.5f, 0.01f);
}

// Sets two ways of changing a slot side by side. SetColor edits the material that existing
// instances already share, so they all change; SetSlot puts another material in its place, which
// only later instances pick up.
TEST_F(ModelBuilderScene, RecolouringASlotRecoloursItInEveryInstance) {
    const auto model = ModelBuilder::Build(Parse(THREE_NODES));
    SceneObject& a = ModelBuilder::Instantiate(*model, *holder, materials);
    SceneObject& b = ModelBuilder::Instantiate(*model, *holder, materials);
    materials.Slot("Rock")->SetColor({0.9f, 0.1f, 0.1f, 1});
    // Index 1 is the Rock renderer, after the fixed-colour one. DrawnMaterial is asked here, so
    // the colour is checked on what is drawn and not just on the shared pointer.
    for (SceneObject* root : {&a, &b})
        EXPECT_EQ(root->Find("Mixed")->GetComponents<MeshRenderer>()[1]->DrawnMaterial()->Color(),
                  glm::vec4(0.9f, 0.1f, 0.1f, 1));

    // A material the game puts in a slot is used by instances made after it.
    auto autumn = std::make_shared<engine::Material>("Lit", "AutumnLeaves");
    materials.SetSlot("Foliage", autumn);
    SceneObject& c = ModelBuilder::Instantiate(*model, *holder, materials);
    // The new instance holds the replacement, while the line below shows that the first one keeps
    // the material it was made with.
    EXPECT_EQ(c.Find("Slotted")->GetComponents<MeshRenderer>()[0]->SharedMaterial(), autumn);
    EXPECT_NE(a.Find("Slotted")->GetComponents<MeshRenderer>()[0]->SharedMaterial(), autumn);
    // A slot the palette does not know is plain white Lit.
    EXPECT_EQ(materials.Slot("Unknown")->Color(), glm::vec4(1.0f));
}

// The coordinate runs from 0 to 1 between the part's own bounds along the chosen axis, and a
// leading minus turns it round.
TEST(ModelBuilder, AnAxisWritesTextureCoordinatesAcrossThePart) {
    struct Case {
        const char* axis;
        int component;
        bool reversed;
    };
    for (const Case c :
         {Case{"y", 1, false}, Case{"-y", 1, true}, Case{"x", 0, false}, Case{"-z", 2, true}}) {
        SCOPED_TRACE(c.axis);
        // The box is raised by 1, so y runs from 0 to 2, and its three sides differ in length. A
        // vertex at y = 2 must get (2 - 0) / (2 - 0) = 1 for "y" and 0 for "-y"; code that used
        // raw positions or the wrong axis would miss this.
        const Mesh m = ModelBuilder::BuildPart(
            ParsePart(R"({"shape": "box", "size": [1, 2, 3], "position": [0, 1, 0], "uvAxis": ")" +
                      std::string(c.axis) + "\"}"));
        ASSERT_EQ(m.Uvs().size(), m.Positions().size());
        for (std::size_t i = 0; i < m.Positions().size(); ++i) {
            const float low = m.BoundsMin()[c.component], high = m.BoundsMax()[c.component];
            float u = (m.Positions()[i][c.component] - low) / (high - low);
            if (c.reversed) u = 1.0f - u;
            EXPECT_NEAR(m.Uvs()[i].x, u, 1e-5f);
        }
    }
    // Without uvAxis the mesh carries no texture coordinates at all, and not a list of zeros.
    EXPECT_TRUE(ModelBuilder::BuildPart(ParsePart(R"({"shape": "box", "size": [1, 1, 1]})")).Uvs().empty());
}

// The twin is the same part with fewer segments. Coarser returns nothing when a shape has no
// segments to drop or is already at its lowest count, so a returned twin is worth the swap.
TEST(ModelBuilder, RoundPartsHaveACoarserTwinAndFlatOnesNone) {
    struct Case {
        const char* part;
        int sides, tubeSides, detail; // of the twin; -1 when there is none
    };
    // Side counts are halved but stop at 4: 12 gives 6, 14 gives 7, and 5 gives 4. A cylinder with
    // 4 sides therefore has no twin, while a ring with 4 keeps them and still gains from its tube
    // going from 6 to 3. Fields that a shape does not use are passed through, which is why the
    // cylinder rows expect 6 and 1 and the sphere row expects 8 sides.
    const Case cases[] = {
        {R"({"shape": "cylinder", "radius": 1, "height": 1, "sides": 12})", 6, 6, 1},
        {R"({"shape": "cone", "radius": 1, "height": 1, "sides": 7})", 4, 6, 1},
        {R"({"shape": "cylinder", "radius": 1, "height": 1, "sides": 5})", 4, 6, 1},
        {R"({"shape": "cylinder", "radius": 1, "height": 1, "sides": 4})", -1, -1, -1},
        {R"({"shape": "ring", "radius": 1, "tube": 0.2, "sides": 14, "tubeSides": 6})", 7, 3, 1},
        {R"({"shape": "ring", "radius": 1, "tube": 0.2, "sides": 4, "tubeSides": 6})", 4, 3, 1},
        {R"({"shape": "sphere", "radius": 1, "detail": 2})", 8, 6, 1},
        {R"({"shape": "sphere", "radius": 1, "detail": 0})", -1, -1, -1},
        {R"({"shape": "box", "size": [1, 1, 1]})", -1, -1, -1},
    };
    for (const Case& c : cases) {
        const ModelPart part = ParsePart(c.part);
        const std::optional<ModelPart> coarse = ModelBuilder::Coarser(part);
        // A negative side count in the table stands for no twin, so this one comparison covers
        // both outcomes.
        ASSERT_EQ(coarse.has_value(), c.sides >= 0) << c.part;
        if (!coarse) continue;
        EXPECT_EQ(coarse->sides, c.sides) << c.part;
        EXPECT_EQ(coarse->tubeSides, c.tubeSides) << c.part;
        EXPECT_EQ(coarse->detail, c.detail) << c.part;
        const Mesh near = ModelBuilder::BuildPart(part), far = ModelBuilder::BuildPart(*coarse);
        EXPECT_LT(far.TriangleCount(), near.TriangleCount()) << c.part;
        // The same size and place, so the swap at a distance does not show as a jump.
        EXPECT_LT(glm::distance(far.BoundsMax(), near.BoundsMax()), 0.3f) << c.part;
        // The bounds cannot match exactly, because a polygon with fewer corners may not reach as
        // far along an axis as the finer one.
        EXPECT_LT(glm::distance(far.BoundsMin(), near.BoundsMin()), 0.3f) << c.part;
    }
}

// Follows the twins from the built model to the renderers, where a null farMesh means that there
// is nothing coarser to swap to.
TEST_F(ModelBuilderScene, EachRendererGetsTheFarTwinOfItsMeshWhereThereIsOne) {
    const auto model = ModelBuilder::Build(Parse(THREE_NODES));
    // Plain (boxes only) and Tip have no twin; Mixed's spheres and Slotted's cone and cylinder do.
    EXPECT_EQ(model->FindNode("Plain")->farMesh, nullptr);
    const engine::BuiltNode* mixed = model->FindNode("Mixed");
    ASSERT_NE(mixed->farMesh, nullptr);
    // slotFarMeshes runs parallel to slotMeshes: the same index means the same slot, with a null
    // entry where a slot has no twin.
    ASSERT_EQ(mixed->slotFarMeshes.size(), 1u);
    ASSERT_NE(mixed->slotFarMeshes[0], nullptr);
    EXPECT_LT(mixed->slotFarMeshes[0]->TriangleCount(), mixed->slotMeshes[0].second->TriangleCount());
    // The twin keeps the vertex colours: the fixed-colour sphere stays red.
    for (const glm::vec4& c : mixed->farMesh->Colors())
        EXPECT_EQ(c, glm::vec4(1, 0, 0, 1));

    SceneObject& copy = ModelBuilder::Instantiate(*model, *holder, materials);
    std::vector<MeshRenderer*> renderers;
    copy.GetComponentsInChildren(renderers);
    int twins = 0;
    // Plain and Tip consist of boxes, so their renderers are passed over and do not count.
    for (const MeshRenderer* r : renderers)
        if (r->farMesh) {
            ++twins;
            EXPECT_LT(r->farMesh->TriangleCount(), r->mesh->TriangleCount()) << r->mesh->name;
        }
    EXPECT_EQ(twins, 4); // Mixed: fixed + Rock; Slotted: Foliage + Water
}
