/*
 * Holds the table of obstacle kinds and turns a row of it into a working object. Small helpers
 * assemble primitive pieces into a model and pair it with steps and reaches; for the crossing
 * kinds the solid pieces are sized from the same numbers that fill Parts. The table is made on
 * first use and only read afterwards, and both the lookups and the registered builders refer into
 * it. A builder has the kit draw the nodes first, then adds colliders, then puts the animation on
 * the moving node, because the later steps need the nodes to exist.
 */
#include "game/level/ObstacleKinds.h"

#include "engine/core/SceneObject.h"
#include "game/level/GateMovement.h"
#include "game/level/ModelKit.h"
#include "game/level/ObstacleRegistry.h"
#include "game/level/ObstacleScript.h"

#include <array>
#include <string>

namespace game {

namespace {

using Shape = PrimitiveModel::Shape;
using Piece = PrimitiveModel::Piece;

// These colour the placeholder pieces only: a look is asked by model name and never receives them.
constexpr glm::vec4 RED{0.86f, 0.20f, 0.18f, 1.0f};
constexpr glm::vec4 WHITE{0.95f, 0.95f, 0.93f, 1.0f};
constexpr glm::vec4 GREY{0.56f, 0.57f, 0.60f, 1.0f};
constexpr glm::vec4 LIGHT_GREY{0.78f, 0.79f, 0.80f, 1.0f};
constexpr glm::vec4 DARK_GREY{0.32f, 0.33f, 0.35f, 1.0f};
constexpr glm::vec4 CHARCOAL{0.18f, 0.18f, 0.20f, 1.0f};
constexpr glm::vec4 YELLOW{0.98f, 0.82f, 0.20f, 1.0f};
constexpr glm::vec4 ORANGE{0.98f, 0.55f, 0.15f, 1.0f};
constexpr glm::vec4 PURPLE{0.55f, 0.30f, 0.75f, 1.0f};
constexpr glm::vec4 LEMON{0.98f, 0.93f, 0.35f, 1.0f};
constexpr glm::vec4 WOOD{0.62f, 0.42f, 0.24f, 1.0f};
constexpr glm::vec4 LIGHT_WOOD{0.82f, 0.66f, 0.44f, 1.0f};
constexpr glm::vec4 BARK{0.45f, 0.30f, 0.18f, 1.0f};
constexpr glm::vec4 LEAF{0.36f, 0.66f, 0.28f, 1.0f};
constexpr glm::vec4 STONE{0.72f, 0.69f, 0.63f, 1.0f};
constexpr glm::vec4 DARK_STONE{0.50f, 0.48f, 0.44f, 1.0f};
constexpr glm::vec4 RUBBER{0.15f, 0.15f, 0.16f, 1.0f};

// Height of the booms' axis above the water: low enough that the boom meets every hull.
constexpr double BOOM_HEIGHT = 0.25;
// Reach of the foot of a turning kind's post and of the ball's float, both drawn as discs on the water.
constexpr double FOOT_REACH = 0.3;

float F(double value) {
    return static_cast<float>(value);
}

// Leaves `solid` at the Piece default. A cylinder's or cone's size is {diameter, height, 0},
// standing along y until `rotation` (degrees) tips it; a box or sphere uses all three measures.
Piece Solid(std::string node, Shape shape, glm::vec3 center, glm::vec3 size, glm::vec4 color,
            glm::vec3 rotation = glm::vec3(0.0f)) {
    Piece piece;
    piece.node = std::move(node);
    piece.shape = shape;
    piece.center = center;
    piece.size = size;
    piece.rotation = rotation;
    piece.color = color;
    return piece;
}

// The same piece with `solid` cleared: drawn detail that is not meant to stop the boat, so it may
// stick out beyond the measures in Parts.
Piece Decor(std::string node, Shape shape, glm::vec3 center, glm::vec3 size, glm::vec4 color,
            glm::vec3 rotation = glm::vec3(0.0f)) {
    Piece piece = Solid(std::move(node), shape, center, size, color, rotation);
    piece.solid = false;
    return piece;
}

// Takes and returns the piece by value so that it can wrap a Solid or Decor call inside a list.
Piece Striped(Piece piece, int stripes, glm::vec4 second) {
    piece.stripes = stripes;
    piece.stripeColor = second;
    return piece;
}

AnimEntry Step(AnimAction action, float duration, glm::vec3 value, engine::Ease ease) {
    return AnimEntry{action, duration, value, ease};
}

// A gentle side-to-side rock that ends where it began, so the endless loop has no seam.
std::vector<AnimEntry> Sway() {
    // The turns add up: 0 to 6 degrees, down to -6, then back to 0, in 4 s. Changed angles must
    // still sum to zero, or the tilt grows with each loop.
    return {Step(AnimAction::LocalRotate, 1.0f, {0, 0, 6}, engine::Ease::InOutSine),
            Step(AnimAction::LocalRotate, 2.0f, {0, 0, -12}, engine::Ease::InOutSine),
            Step(AnimAction::LocalRotate, 1.0f, {0, 0, 6}, engine::Ease::InOutSine)};
}

// Seen from above, the small boulder's centre lies 0.59 from the origin and its radius is 0.28, so
// the placeholder reaches 0.87, inside the 0.95 given in the kind's row.
PrimitiveModel Rock() {
    PrimitiveModel m;
    m.name = "obstacle_rock_a";
    m.nodes = {{"Model"}};
    // The bases sink below the waterline so nothing seems to float. The shipped model's boulders are a
    // little larger, so the colliders stay inside them.
    m.pieces = {Solid("Model", Shape::Sphere, {0, 0.12f, 0}, glm::vec3(1.0f), GREY),
                Solid("Model", Shape::Sphere, {0.55f, -0.02f, 0.22f}, glm::vec3(0.56f), DARK_GREY)};
    return m;
}

// Only the lower drum is solid, from 0.15 below the water to 0.35 above it. The band, cone and
// lamp above are decoration on the same node, so they rock with it.
PrimitiveModel Buoy() {
    PrimitiveModel m;
    m.name = "obstacle_buoy";
    m.nodes = {{"Float"}};
    m.pieces = {Solid("Float", Shape::Cylinder, {0, 0.1f, 0}, {0.5f, 0.5f, 0}, RED),
                Decor("Float", Shape::Cylinder, {0, 0.3f, 0}, {0.46f, 0.16f, 0}, WHITE),
                Decor("Float", Shape::Cone, {0, 0.56f, 0}, {0.46f, 0.36f, 0}, RED),
                Decor("Float", Shape::Sphere, {0, 0.8f, 0}, glm::vec3(0.14f), LEMON)};
    return m;
}

// The 90 degree turn about z lays the trunk along x, across the stream. The thinner, paler
// cylinder is 0.03 longer, so it shows 0.015 beyond the bark at each end as cut wood.
PrimitiveModel Log() {
    PrimitiveModel m;
    m.name = "obstacle_log";
    m.nodes = {{"Float"}};
    m.pieces = {Solid("Float", Shape::Cylinder, {0, 0.02f, 0}, {0.36f, 2.4f, 0}, BARK, {0, 0, 90}),
                Decor("Float", Shape::Cylinder, {0, 0.02f, 0}, {0.28f, 2.43f, 0}, LIGHT_WOOD, {0, 0, 90}),
                Decor("Float", Shape::Cylinder, {0.45f, 0.2f, 0.05f}, {0.1f, 0.34f, 0}, BARK, {20, 0, -35}),
                Decor("Float", Shape::Sphere, {0.56f, 0.38f, 0.1f}, {0.3f, 0.18f, 0.26f}, LEAF)};
    return m;
}

// Needs the nodes "Post" and "Pivot" in the model. The last piece is the hub: it belongs to
// "Pivot", so it turns with the booms while the rest stands still.
void AddPost(PrimitiveModel& m, const ObstacleKind::Post& post) {
    m.pieces.push_back(Solid("Post", Shape::Cylinder, {F(post.x), F(post.centre), 0},
                             {F(post.diameter), F(post.height), 0}, CHARCOAL));
    // The foot disc is drawn from FOOT_REACH (0.6 across), the same number the row reports as
    // `footReach`, so what is planned and what is drawn stay equal.
    m.pieces.push_back(
        Decor("Post", Shape::Cylinder, {0, 0, 0}, {F(2.0 * FOOT_REACH), 0.16f, 0}, LIGHT_GREY));
    m.pieces.push_back(Decor("Post", Shape::Cylinder, {0, 0.95f, 0}, {0.2f, 0.14f, 0}, YELLOW));
    m.pieces.push_back(Decor("Post", Shape::Sphere, {0, 1.06f, 0}, glm::vec3(0.16f), ORANGE));
    m.pieces.push_back(Decor("Pivot", Shape::Cylinder, {0, 0, 0}, {0.36f, 0.26f, 0}, DARK_GREY));
}

// A post beside the line and `booms` striped booms crossed at right angles on a pivot that turns about up.
ObstacleKind Turning(std::string_view name, std::string model, int booms, double boomLength, double thickness,
                     int stripes, glm::vec4 color, float turnSeconds) {
    ObstacleKind k;
    k.name = name;
    k.crossing = ObstacleKind::Crossing::Turn;
    k.movingNode = "Pivot";
    // A full turn at constant speed ends in the pose it started from, so the loop shows no jump.
    // One boom through the pivot lies across the line again after half a turn: 2 s for a 4 s turn.
    k.defaultAnims = {Step(AnimAction::LocalRotate, turnSeconds, {0, 360, 0}, engine::Ease::Linear)};
    k.footReach = FOOT_REACH;
    k.parts.posts = {{.x = 0.0, .centre = 0.45, .diameter = 0.24, .height = 0.96}};
    k.parts.pivotHeight = BOOM_HEIGHT;
    k.parts.booms = booms;
    k.parts.boomLength = boomLength;
    k.parts.boomThickness = thickness;
    PrimitiveModel& m = k.model;
    m.name = std::move(model);
    // The pivot node carries the height, so the booms are centred on the node's own origin and
    // turn about the post's axis. An offset in the boom pieces would make them swing off centre.
    m.nodes = {{"Post"}, {"Pivot", "", {0, F(BOOM_HEIGHT), 0}}};
    AddPost(m, k.parts.posts[0]);
    const float length = F(boomLength), side = F(thickness);
    m.pieces.push_back(
        Striped(Solid("Pivot", Shape::Box, {0, 0, 0}, {length, side, side}, color), stripes, WHITE));
    // A hair higher, so the crossing boxes do not flicker where they overlap.
    if (booms > 1)
        m.pieces.push_back(
            Striped(Solid("Pivot", Shape::Box, {0, 0.005f, 0}, {side, side, length}, color), stripes, WHITE));
    return k;
}

// A float that stays put with a ball above it that swells and shrinks. The float is decoration;
// only the ball itself is solid.
ObstacleKind SpikyBall() {
    ObstacleKind k;
    k.name = ObstacleKinds::SPIKY_BALL;
    k.crossing = ObstacleKind::Crossing::Pulse;
    k.movingNode = "Ball";
    // To 1.6 and back, 2.5 s a pulse.
    k.defaultAnims = {Step(AnimAction::Scale, 0.5f, glm::vec3(1.6f), engine::Ease::InOutSine),
                      Step(AnimAction::Wait, 0.75f, glm::vec3(0.0f), engine::Ease::Linear),
                      Step(AnimAction::Scale, 0.5f, glm::vec3(1.0f), engine::Ease::InOutSine),
                      Step(AnimAction::Wait, 0.75f, glm::vec3(0.0f), engine::Ease::Linear)};
    k.footReach = FOOT_REACH;
    k.parts.pivotHeight = 0.45;
    // The measure at scale 1, without spikes: a radius of 0.4 that grows to 0.64 at scale 1.6. The
    // spike tips, which are not solid, go from 0.66 to about 1.06.
    k.parts.ballDiameter = 0.8;
    PrimitiveModel& m = k.model;
    m.name = "obstacle_spiky_ball";
    m.nodes = {{"Float"}, {"Ball", "", {0, F(k.parts.pivotHeight), 0}}};
    m.pieces = {Decor("Float", Shape::Cylinder, {0, 0.02f, 0}, {F(2.0 * FOOT_REACH), 0.1f, 0}, RUBBER),
                Solid("Ball", Shape::Sphere, {0, 0, 0}, glm::vec3(F(k.parts.ballDiameter)), PURPLE)};
    // Six spikes along the axes; the ball reaches 0.66 from its centre at their tips.
    const std::array<std::pair<glm::vec3, glm::vec3>, 6> spikes = {{{{0, 1, 0}, {0, 0, 0}},
                                                                    {{0, -1, 0}, {180, 0, 0}},
                                                                    {{1, 0, 0}, {0, 0, -90}},
                                                                    {{-1, 0, 0}, {0, 0, 90}},
                                                                    {{0, 0, 1}, {90, 0, 0}},
                                                                    {{0, 0, -1}, {-90, 0, 0}}}};
    // Each cone is 0.26 long with its middle 0.53 out, so its base touches the ball's surface at
    // 0.40. Another ball diameter needs another offset here. The paired turn points the cone's +y
    // along its axis.
    for (const auto& [axis, turn] : spikes)
        m.pieces.push_back(Decor("Ball", Shape::Cone, axis * 0.53f, {0.16f, 0.26f, 0}, LEMON, turn));
    return k;
}

// The door node's origin is its hinge, so the box is moved out by half its length. With boomStart
// 0 and length 1.95 its middle is at 0.975 and it ends 0.05 short of the river's middle.
void AddDoor(PrimitiveModel& m, const std::string& door, const ObstacleKind::Parts& parts) {
    // The boom runs along the door's +x from the hinge to the middle of the river.
    m.pieces.push_back(Striped(Solid(door, Shape::Box, {F(parts.boomStart + 0.5 * parts.boomLength), 0, 0},
                                     {F(parts.boomLength), F(parts.boomThickness), 0.1f}, RED),
                               6, WHITE));
    m.pieces.push_back(Decor(door, Shape::Cylinder, {0, 0, 0}, {0.22f, 0.24f, 0}, DARK_GREY, {90, 0, 0}));
}

// `movingNode`, `defaultAnims` and `footReach` keep their empty defaults: two nodes move here,
// GateMovement drives them, and no foot stands near the line.
ObstacleKind Gate() {
    ObstacleKind k;
    k.name = ObstacleKinds::GATE;
    k.crossing = ObstacleKind::Crossing::Swing;
    // With a radius of 0.15, posts at 2.15 have their inner faces at 2.0, exactly where the doors
    // hinge. Move the posts and `hinge` together.
    for (const double x : {-2.15, 2.15})
        k.parts.posts.push_back({.x = x, .centre = 0.45, .diameter = 0.3, .height = 1.2});
    k.parts.pivotHeight = BOOM_HEIGHT;
    k.parts.booms = 2;
    k.parts.boomLength = 1.95;
    k.parts.boomThickness = 0.12;
    k.parts.hinge = 2.0;
    PrimitiveModel& m = k.model;
    m.name = "obstacle_gate";
    // The right door's hinge is turned round so both doors open with a positive turn about their own z.
    const float hinge = F(k.parts.hinge), height = F(k.parts.pivotHeight);
    // "RightDoor" is a child of the turned hinge, so its own rotation starts at zero like the left
    // door's and its +x points back to the middle. Both doors can then share AddDoor and the same
    // movement.
    m.nodes = {{"Posts"},
               {"LeftDoor", "", {-hinge, height, 0}},
               {"RightHinge", "", {hinge, height, 0}, {0, 180, 0}},
               {"RightDoor", "RightHinge"}};
    for (const ObstacleKind::Post& post : k.parts.posts) {
        const float x = F(post.x);
        m.pieces.push_back(Solid("Posts", Shape::Cylinder, {x, F(post.centre), 0},
                                 {F(post.diameter), F(post.height), 0}, WHITE));
        m.pieces.push_back(Decor("Posts", Shape::Cylinder, {x, 0.75f, 0}, {0.32f, 0.2f, 0}, RED));
        m.pieces.push_back(Decor("Posts", Shape::Sphere, {x, 1.07f, 0}, glm::vec3(0.14f), ORANGE));
    }
    AddDoor(m, "LeftDoor", k.parts);
    AddDoor(m, "RightDoor", k.parts);
    return k;
}

// The turned boxes have a half diagonal of 0.636 x 0.707 = 0.45, which matches half the pier's
// width of 0.9, so the points meet its sides flush. The cap, 1.2 wide, is the widest part across
// the stream and gives the 0.6 in the row.
PrimitiveModel BridgePillar() {
    PrimitiveModel m;
    m.name = "obstacle_bridge_pillar";
    m.nodes = {{"Model"}};
    // A pier with pointed cutwaters up and down stream: a box and two boxes turned 45 degrees, whose
    // corners reach 0.95 along the stream. The foot sinks 0.3.
    m.pieces = {Solid("Model", Shape::Box, {0, 0.7f, 0}, {0.9f, 2.0f, 1.0f}, STONE),
                Solid("Model", Shape::Box, {0, 0.7f, 0.5f}, {0.636f, 2.0f, 0.636f}, STONE, {0, 45, 0}),
                Solid("Model", Shape::Box, {0, 0.7f, -0.5f}, {0.636f, 2.0f, 0.636f}, STONE, {0, 45, 0}),
                Decor("Model", Shape::Box, {0, 0.02f, 0}, {0.94f, 0.14f, 1.04f}, DARK_STONE),
                Decor("Model", Shape::Box, {0, 1.78f, 0}, {1.2f, 0.16f, 1.3f}, LIGHT_GREY),
                Decor("Model", Shape::Cylinder, {0.45f, 2.15f, 0}, {0.08f, 0.6f, 0}, CHARCOAL),
                Decor("Model", Shape::Sphere, {0.45f, 2.5f, 0}, glm::vec3(0.18f), LEMON)};
    return m;
}

// Lies along x like the log. The hoops are 0.04 wider than the barrel and so stand 0.02 proud of
// it. The farthest point from above is a rim corner, at sqrt(0.4² + 0.28²) = 0.49, within the
// row's 0.5.
PrimitiveModel Barrel() {
    PrimitiveModel m;
    m.name = "obstacle_barrel";
    m.nodes = {{"Float"}};
    m.pieces = {Solid("Float", Shape::Cylinder, {0, 0.12f, 0}, {0.56f, 0.8f, 0}, WOOD, {0, 0, 90}),
                Decor("Float", Shape::Cylinder, {0.28f, 0.12f, 0}, {0.6f, 0.06f, 0}, CHARCOAL, {0, 0, 90}),
                Decor("Float", Shape::Cylinder, {-0.28f, 0.12f, 0}, {0.6f, 0.06f, 0}, CHARCOAL, {0, 0, 90})};
    return m;
}

// A kind that stays beside the line.
ObstacleKind Beside(std::string_view name, PrimitiveModel model, std::string_view movingNode,
                    std::vector<AnimEntry> anims, double reach, bool turns = true) {
    // `crossing`, `footReach` and `parts` keep their defaults, which is what marks the kind as
    // staying beside the line.
    ObstacleKind k;
    k.name = name;
    k.model = std::move(model);
    k.movingNode = movingNode;
    k.defaultAnims = std::move(anims);
    k.reach = reach;
    k.turns = turns;
    return k;
}

// The reaches beside the line are the shipped models', which are a little larger than the primitive ones.
std::vector<ObstacleKind> MakeKinds() {
    std::vector<ObstacleKind> kinds;
    kinds.push_back(Beside(ObstacleKinds::ROCK, Rock(), "Model", {}, 0.95));
    kinds.push_back(Beside(ObstacleKinds::BUOY, Buoy(), "Float", Sway(), 0.35));
    // Not placed by the level generator: a trunk across the stream leaves no room beside the line.
    kinds.push_back(Beside(ObstacleKinds::LOG, Log(), "Float", {}, 0.0));
    kinds.push_back(
        Turning(ObstacleKinds::ROTATING_BAR, "obstacle_rotating_bar", 1, 3.6, 0.14, 9, RED, 4.0f));
    kinds.push_back(
        Turning(ObstacleKinds::DOUBLE_ARM, "obstacle_double_arm", 2, 3.0, 0.13, 10, ORANGE, 6.0f));
    kinds.push_back(SpikyBall());
    kinds.push_back(Gate());
    // Its reach holds across the stream only; the pier is longer along it.
    kinds.push_back(Beside(ObstacleKinds::BRIDGE_PILLAR, BridgePillar(), "Model", {}, 0.6, false));
    kinds.push_back(Beside(ObstacleKinds::BARREL, Barrel(), "Float", Sway(), 0.5));
    return kinds;
}

// Fills `root` with one obstacle of this kind. The level's own steps, when given, replace the
// default ones completely; the two are not merged.
void BuildKind(const ObstacleKind& kind, engine::SceneObject& root, const ObstacleParams& params,
               ModelKit& kit) {
    const PrimitiveModel& model = kind.model;
    kit.Build(model, root, ObstacleKinds::MaterialName(kind.name));
    model.AddColliders(root, ObstacleRegistry::TAG);
    // The gate takes only the delay from the level data, the same for both doors so that they move
    // together; `params.anims` is not read for it.
    if (kind.crossing == ObstacleKind::Crossing::Swing) {
        for (const char* door : {"LeftDoor", "RightDoor"})
            if (engine::SceneObject* node = model.FindNode(root, door))
                node->AddComponent<GateMovement>().delay = params.delay;
        return;
    }
    // A copy, because the steps are moved into the script below and the row must stay intact for
    // the next obstacle of its kind.
    std::vector<AnimEntry> steps = params.anims ? *params.anims : kind.defaultAnims;
    // A still kind gets no script unless the level gives a list. A list that is given but empty
    // still adds a script, one without steps.
    if (steps.empty() && !params.anims) return;
    if (engine::SceneObject* node = model.FindNode(root, kind.movingNode)) {
        auto& script = node->AddComponent<ObstacleScript>();
        script.delay = params.delay;
        script.anims = std::move(steps);
    }
}

} // namespace

// Built on the first call and never changed afterwards. Find hands out pointers to the rows and
// RegisterAll keeps references to them, so the vector must not grow, shrink or be rebuilt.
const std::vector<ObstacleKind>& ObstacleKinds::All() {
    static const std::vector<ObstacleKind> kinds = MakeKinds();
    return kinds;
}

// Compares the exact name, row by row; with two rows of one name the first would win. The result
// is null for an unknown type and otherwise stays valid until the program ends.
const ObstacleKind* ObstacleKinds::Find(std::string_view type) {
    for (const ObstacleKind& kind : All())
        if (kind.name == type) return &kind;
    return nullptr;
}

// Does not consult the table, so an unknown type gets a name too.
std::string ObstacleKinds::MaterialName(std::string_view type) {
    return "Obstacles/" + std::string(type);
}

// Returns a copy the caller may change freely, or an empty model for an unknown type.
PrimitiveModel ObstacleKinds::Model(std::string_view type) {
    const ObstacleKind* kind = Find(type);
    return kind ? kind->model : PrimitiveModel{};
}

// Empty both for an unknown type and for the gate; use Find to tell them apart.
std::string_view ObstacleKinds::MovingNode(std::string_view type) {
    const ObstacleKind* kind = Find(type);
    return kind ? kind->movingNode : std::string_view{};
}

// An empty list can mean an unknown type, a still kind or the gate.
std::vector<AnimEntry> ObstacleKinds::DefaultAnims(std::string_view type) {
    const ObstacleKind* kind = Find(type);
    return kind ? kind->defaultAnims : std::vector<AnimEntry>{};
}

void ObstacleKinds::RegisterAll(ObstacleRegistry& registry) {
    // Each builder captures its row by reference, which is sound because the rows live in All's
    // static table and not in this loop.
    for (const ObstacleKind& kind : All())
        registry.Register(std::string(kind.name),
                          [&kind](engine::SceneObject& root, const ObstacleParams& params, ModelKit& kit) {
                              BuildKind(kind, root, params, kit);
                          });
}

} // namespace game
