/*
 * Describes each obstacle kind as a list of nodes and primitive pieces, and turns that description
 * into a working object. RegisterAll puts one factory per kind into the registry; when a factory
 * runs, BuildKind has the kit draw the model, adds colliders from the same model and then attaches
 * the animation to the moving node. Node names tie the steps together: the names used by the
 * pieces, by MovingNode and by the gate's door loop must match the nodes the model declares.
 * Nothing is kept between builds here, as each call makes its model anew.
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

constexpr glm::vec4 kRed{0.86f, 0.20f, 0.18f, 1.0f};
constexpr glm::vec4 kWhite{0.95f, 0.95f, 0.93f, 1.0f};
constexpr glm::vec4 kGrey{0.56f, 0.57f, 0.60f, 1.0f};
constexpr glm::vec4 kLightGrey{0.78f, 0.79f, 0.80f, 1.0f};
constexpr glm::vec4 kDarkGrey{0.32f, 0.33f, 0.35f, 1.0f};
constexpr glm::vec4 kCharcoal{0.18f, 0.18f, 0.20f, 1.0f};
constexpr glm::vec4 kYellow{0.98f, 0.82f, 0.20f, 1.0f};
constexpr glm::vec4 kOrange{0.98f, 0.55f, 0.15f, 1.0f};
constexpr glm::vec4 kPurple{0.55f, 0.30f, 0.75f, 1.0f};
constexpr glm::vec4 kLemon{0.98f, 0.93f, 0.35f, 1.0f};
constexpr glm::vec4 kWood{0.62f, 0.42f, 0.24f, 1.0f};
constexpr glm::vec4 kLightWood{0.82f, 0.66f, 0.44f, 1.0f};
constexpr glm::vec4 kBark{0.45f, 0.30f, 0.18f, 1.0f};
constexpr glm::vec4 kLeaf{0.36f, 0.66f, 0.28f, 1.0f};
constexpr glm::vec4 kStone{0.72f, 0.69f, 0.63f, 1.0f};
constexpr glm::vec4 kDarkStone{0.50f, 0.48f, 0.44f, 1.0f};
constexpr glm::vec4 kRubber{0.15f, 0.15f, 0.16f, 1.0f};

// Height of the booms' axis above the water: low enough that the boom meets every hull.
constexpr float kBoomHeight = 0.25f;

// Leaves `solid` at Piece's own default, which Decor below has to clear. Sizes are full extents,
// not radii or half lengths; a cylinder or cone takes diameter and height along its own y, with
// the third number unused at 0.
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

// For parts that are drawn but are not meant to stop the boat, so a lamp or a band can change
// without changing what the boat hits.
Piece Decor(std::string node, Shape shape, glm::vec3 center, glm::vec3 size, glm::vec4 color,
            glm::vec3 rotation = glm::vec3(0.0f)) {
    Piece piece = Solid(std::move(node), shape, center, size, color, rotation);
    piece.solid = false;
    return piece;
}

// Works on a copy and hands it back, so it can wrap a call to Solid or Decor; the piece's own
// colour stays as the first of the two.
Piece Striped(Piece piece, int stripes, glm::vec4 second) {
    piece.stripes = stripes;
    piece.stripeColor = second;
    return piece;
}

PrimitiveModel Rock() {
    PrimitiveModel m;
    m.name = "obstacle_rock_a";
    m.nodes = {{"Model"}};
    // The bases sink below the waterline so nothing seems to float. The shipped model's boulders are a
    // little larger, so the colliders stay inside them.
    m.pieces = {Solid("Model", Shape::Sphere, {0, 0.12f, 0}, glm::vec3(1.0f), kGrey),
                Solid("Model", Shape::Sphere, {0.55f, -0.02f, 0.22f}, glm::vec3(0.56f), kDarkGrey)};
    return m;
}

// Only the lowest cylinder is solid, from -0.15 to 0.35, which crosses the waterline at hull
// height. The other pieces stack on it: the cone runs from 0.38 to 0.74 and the ball on top
// reaches 0.87.
PrimitiveModel Buoy() {
    PrimitiveModel m;
    m.name = "obstacle_buoy";
    m.nodes = {{"Float"}};
    m.pieces = {Solid("Float", Shape::Cylinder, {0, 0.1f, 0}, {0.5f, 0.5f, 0}, kRed),
                Decor("Float", Shape::Cylinder, {0, 0.3f, 0}, {0.46f, 0.16f, 0}, kWhite),
                Decor("Float", Shape::Cone, {0, 0.56f, 0}, {0.46f, 0.36f, 0}, kRed),
                Decor("Float", Shape::Sphere, {0, 0.8f, 0}, glm::vec3(0.14f), kLemon)};
    return m;
}

// Cylinders stand along y, so the turn of 90 degrees about z lays the trunk along x, 1.2 to each
// side. The light core is thinner but 0.03 longer, so it shows at both ends as the cut wood.
PrimitiveModel Log() {
    PrimitiveModel m;
    m.name = "obstacle_log";
    m.nodes = {{"Float"}};
    m.pieces = {Solid("Float", Shape::Cylinder, {0, 0.02f, 0}, {0.36f, 2.4f, 0}, kBark, {0, 0, 90}),
                Decor("Float", Shape::Cylinder, {0, 0.02f, 0}, {0.28f, 2.43f, 0}, kLightWood, {0, 0, 90}),
                Decor("Float", Shape::Cylinder, {0.45f, 0.2f, 0.05f}, {0.1f, 0.34f, 0}, kBark, {20, 0, -35}),
                Decor("Float", Shape::Sphere, {0.56f, 0.38f, 0.1f}, {0.3f, 0.18f, 0.26f}, kLeaf)};
    return m;
}

void AddPost(PrimitiveModel& m) {
    m.pieces.push_back(Solid("Post", Shape::Cylinder, {0, 0.45f, 0}, {0.24f, 0.96f, 0}, kCharcoal));
    m.pieces.push_back(Decor("Post", Shape::Cylinder, {0, 0, 0}, {0.6f, 0.16f, 0}, kLightGrey));
    m.pieces.push_back(Decor("Post", Shape::Cylinder, {0, 0.95f, 0}, {0.2f, 0.14f, 0}, kYellow));
    m.pieces.push_back(Decor("Post", Shape::Sphere, {0, 1.06f, 0}, glm::vec3(0.16f), kOrange));
    m.pieces.push_back(Decor("Pivot", Shape::Cylinder, {0, 0, 0}, {0.36f, 0.26f, 0}, kDarkGrey));
}

PrimitiveModel RotatingBar() {
    PrimitiveModel m;
    m.name = "obstacle_rotating_bar";
    m.nodes = {{"Post"}, {"Pivot", "", {0, kBoomHeight, 0}}};
    AddPost(m);
    // The box is centred on the pivot, so the boom reaches 1.8 to each side and sweeps a circle
    // 3.6 across. At 0.14 thick it covers heights 0.18 to 0.32.
    m.pieces.push_back(Striped(Solid("Pivot", Shape::Box, {0, 0, 0}, {3.6f, 0.14f, 0.14f}, kRed), 9, kWhite));
    return m;
}

// Each arm reaches 1.5 from the post, less than the single bar's 1.8. With four arm ends, one
// passes a given spot every 1.5 s at the default 6 s a turn, against every 2 s for the single bar
// at 4 s.
PrimitiveModel DoubleArm() {
    PrimitiveModel m;
    m.name = "obstacle_double_arm";
    m.nodes = {{"Post"}, {"Pivot", "", {0, kBoomHeight, 0}}};
    AddPost(m);
    m.pieces.push_back(
        Striped(Solid("Pivot", Shape::Box, {0, 0, 0}, {3.0f, 0.13f, 0.13f}, kOrange), 10, kWhite));
    // A hair higher, so the crossing boxes do not flicker where they overlap.
    m.pieces.push_back(
        Striped(Solid("Pivot", Shape::Box, {0, 0.005f, 0}, {0.13f, 0.13f, 3.0f}, kOrange), 10, kWhite));
    return m;
}

PrimitiveModel SpikyBall() {
    PrimitiveModel m;
    m.name = "obstacle_spiky_ball";
    m.nodes = {{"Float"}, {"Ball", "", {0, 0.45f, 0}}};
    m.pieces = {Decor("Float", Shape::Cylinder, {0, 0.02f, 0}, {0.6f, 0.1f, 0}, kRubber),
                Solid("Ball", Shape::Sphere, {0, 0, 0}, glm::vec3(0.8f), kPurple)};
    // Six spikes along the axes; the ball reaches 0.66 from its centre at their tips.
    const std::array<std::pair<glm::vec3, glm::vec3>, 6> spikes = {{{{0, 1, 0}, {0, 0, 0}},
                                                                    {{0, -1, 0}, {180, 0, 0}},
                                                                    {{1, 0, 0}, {0, 0, -90}},
                                                                    {{-1, 0, 0}, {0, 0, 90}},
                                                                    {{0, 0, 1}, {90, 0, 0}},
                                                                    {{0, 0, -1}, {-90, 0, 0}}}};
    // A cone points along +y, and `turn` swings that onto `axis`: -90 degrees about z takes +y to
    // +x. Its centre at 0.53 less half its height of 0.26 gives 0.40, the ball's radius, so the
    // spike's base touches the surface. Another ball or spike size needs a new distance.
    for (const auto& [axis, turn] : spikes)
        m.pieces.push_back(Decor("Ball", Shape::Cone, axis * 0.53f, {0.16f, 0.26f, 0}, kLemon, turn));
    return m;
}

// Both doors are the same piece in their own node's space; only the node's place and turn make one
// the mirror of the other.
void AddDoor(PrimitiveModel& m, const std::string& door) {
    // The boom runs along the door's +x from the hinge to the middle of the river.
    m.pieces.push_back(
        Striped(Solid(door, Shape::Box, {0.975f, 0, 0}, {1.95f, 0.12f, 0.1f}, kRed), 6, kWhite));
    m.pieces.push_back(Decor(door, Shape::Cylinder, {0, 0, 0}, {0.22f, 0.24f, 0}, kDarkGrey, {90, 0, 0}));
}

// Each boom is 1.95 long from a hinge at 2.0, so the closed doors end at -0.05 and 0.05 and leave
// a gap of 0.1. The posts, 0.3 thick at 2.15, have their inner faces exactly at the hinges.
// RightHinge holds the half turn so that RightDoor starts unrotated like LeftDoor, and the same
// movement serves both.
PrimitiveModel Gate() {
    PrimitiveModel m;
    m.name = "obstacle_gate";
    // The right door's hinge is turned round so both doors open with a positive turn about their own z.
    m.nodes = {{"Posts"},
               {"LeftDoor", "", {-2.0f, kBoomHeight, 0}},
               {"RightHinge", "", {2.0f, kBoomHeight, 0}, {0, 180, 0}},
               {"RightDoor", "RightHinge"}};
    for (float x : {-2.15f, 2.15f}) {
        m.pieces.push_back(Solid("Posts", Shape::Cylinder, {x, 0.45f, 0}, {0.3f, 1.2f, 0}, kWhite));
        m.pieces.push_back(Decor("Posts", Shape::Cylinder, {x, 0.75f, 0}, {0.32f, 0.2f, 0}, kRed));
        m.pieces.push_back(Decor("Posts", Shape::Sphere, {x, 1.07f, 0}, glm::vec3(0.14f), kOrange));
    }
    AddDoor(m, "LeftDoor");
    AddDoor(m, "RightDoor");
    return m;
}

// Half the diagonal of a 0.636 square is 0.45, which is also half the pier's width of 0.9, so the
// turned boxes' side corners end flush with its walls. The three solid boxes share one height and
// centre, from -0.3 to 1.7, where the cap begins; changing one means changing all.
PrimitiveModel BridgePillar() {
    PrimitiveModel m;
    m.name = "obstacle_bridge_pillar";
    m.nodes = {{"Model"}};
    // A pier with pointed cutwaters up and down stream: a box and two boxes turned 45 degrees, whose
    // corners reach 0.95 along the stream. The foot sinks 0.3.
    m.pieces = {Solid("Model", Shape::Box, {0, 0.7f, 0}, {0.9f, 2.0f, 1.0f}, kStone),
                Solid("Model", Shape::Box, {0, 0.7f, 0.5f}, {0.636f, 2.0f, 0.636f}, kStone, {0, 45, 0}),
                Solid("Model", Shape::Box, {0, 0.7f, -0.5f}, {0.636f, 2.0f, 0.636f}, kStone, {0, 45, 0}),
                Decor("Model", Shape::Box, {0, 0.02f, 0}, {0.94f, 0.14f, 1.04f}, kDarkStone),
                Decor("Model", Shape::Box, {0, 1.78f, 0}, {1.2f, 0.16f, 1.3f}, kLightGrey),
                Decor("Model", Shape::Cylinder, {0.45f, 2.15f, 0}, {0.08f, 0.6f, 0}, kCharcoal),
                Decor("Model", Shape::Sphere, {0.45f, 2.5f, 0}, glm::vec3(0.18f), kLemon)};
    return m;
}

// Laid along x like the log, it covers heights -0.16 to 0.40. The hoops are 0.60 across against
// 0.56, so they stand out 0.02 all round.
PrimitiveModel Barrel() {
    PrimitiveModel m;
    m.name = "obstacle_barrel";
    m.nodes = {{"Float"}};
    m.pieces = {Solid("Float", Shape::Cylinder, {0, 0.12f, 0}, {0.56f, 0.8f, 0}, kWood, {0, 0, 90}),
                Decor("Float", Shape::Cylinder, {0.28f, 0.12f, 0}, {0.6f, 0.06f, 0}, kCharcoal, {0, 0, 90}),
                Decor("Float", Shape::Cylinder, {-0.28f, 0.12f, 0}, {0.6f, 0.06f, 0}, kCharcoal, {0, 0, 90})};
    return m;
}

AnimEntry Step(AnimAction action, float duration, glm::vec3 value, engine::Ease ease) {
    return AnimEntry{action, duration, value, ease};
}

// A gentle side-to-side rock that ends where it began, so the endless loop has no seam.
std::vector<AnimEntry> Sway() {
    // The turns are relative to the angle reached so far: 6, then back 12 to -6, then 6 to 0, in 4
    // s. New steps must also add up to zero, or the obstacle would tilt further with every loop.
    return {Step(AnimAction::LocalRotate, 1.0f, {0, 0, 6}, engine::Ease::InOutSine),
            Step(AnimAction::LocalRotate, 2.0f, {0, 0, -12}, engine::Ease::InOutSine),
            Step(AnimAction::LocalRotate, 1.0f, {0, 0, 6}, engine::Ease::InOutSine)};
}

// The order matters: the colliders and the animation both look for nodes that exist only once the
// kit has built the model.
void BuildKind(std::string_view type, engine::SceneObject& root, const ObstacleParams& params,
               ModelKit& kit) {
    const PrimitiveModel model = ObstacleKinds::Model(type);
    kit.Build(model, root, ObstacleKinds::MaterialName(type));
    model.AddColliders(root, ObstacleRegistry::TAG);
    if (type == ObstacleKinds::GATE) {
        for (const char* door : {"LeftDoor", "RightDoor"})
            if (engine::SceneObject* node = model.FindNode(root, door))
                node->AddComponent<GateMovement>().delay = params.delay;
        return;
    }
    // An absent list means the kind's own animation, while a list that is present but empty
    // replaces it. A buoy with no `anims` sways; one with an empty list gets a script without
    // steps and so does not.
    std::vector<AnimEntry> steps = params.anims ? *params.anims : ObstacleKinds::DefaultAnims(type);
    // A still kind without a list of its own, such as a rock, ends here and carries no script at
    // all.
    if (steps.empty() && !params.anims) return;
    if (engine::SceneObject* node = model.FindNode(root, ObstacleKinds::MovingNode(type))) {
        auto& script = node->AddComponent<ObstacleScript>();
        script.delay = params.delay;
        script.anims = std::move(steps);
    }
}

} // namespace

std::string ObstacleKinds::MaterialName(std::string_view type) {
    return "Obstacles/" + std::string(type);
}

// `type` is a string view, so these comparisons look at the characters and not at the pointers; a
// type read from a level file matches as well as the constants do.
PrimitiveModel ObstacleKinds::Model(std::string_view type) {
    if (type == ROCK) return Rock();
    if (type == BUOY) return Buoy();
    if (type == LOG) return Log();
    if (type == ROTATING_BAR) return RotatingBar();
    if (type == DOUBLE_ARM) return DoubleArm();
    if (type == SPIKY_BALL) return SpikyBall();
    if (type == GATE) return Gate();
    if (type == BRIDGE_PILLAR) return BridgePillar();
    if (type == BARREL) return Barrel();
    return {};
}

// The views point at string literals, so they stay valid after the call. Rock and pillar have a
// node here although they are still by default, because a level's `anims` may move them. The gate
// has none, as its doors are handled separately.
std::string_view ObstacleKinds::MovingNode(std::string_view type) {
    if (type == ROTATING_BAR || type == DOUBLE_ARM) return "Pivot";
    if (type == SPIKY_BALL) return "Ball";
    if (type == BUOY || type == LOG || type == BARREL) return "Float";
    if (type == ROCK || type == BRIDGE_PILLAR) return "Model";
    return {};
}

std::vector<AnimEntry> ObstacleKinds::DefaultAnims(std::string_view type) {
    // A whole turn at constant speed ends in the pose it started from, so the repeat shows neither
    // a jump nor a pause.
    if (type == ROTATING_BAR) return {Step(AnimAction::LocalRotate, 4.0f, {0, 360, 0}, engine::Ease::Linear)};
    if (type == DOUBLE_ARM) return {Step(AnimAction::LocalRotate, 6.0f, {0, 360, 0}, engine::Ease::Linear)};
    // Scale names the size to reach, not a factor on the present one: up to 1.6, hold, back to
    // 1.0, hold, which makes 0.5 + 0.75 + 0.5 + 0.75 = 2.5 s.
    if (type == SPIKY_BALL)
        return {Step(AnimAction::Scale, 0.5f, glm::vec3(1.6f), engine::Ease::InOutSine),
                Step(AnimAction::Wait, 0.75f, glm::vec3(0.0f), engine::Ease::Linear),
                Step(AnimAction::Scale, 0.5f, glm::vec3(1.0f), engine::Ease::InOutSine),
                Step(AnimAction::Wait, 0.75f, glm::vec3(0.0f), engine::Ease::Linear)};
    if (type == BUOY || type == BARREL) return Sway();
    return {};
}

// The lambdas run long after this call, which is sound because the captured `type` points to a
// string constant. A new kind needs an entry here and in Model, and in MovingNode if it is to
// move.
void ObstacleKinds::RegisterAll(ObstacleRegistry& registry) {
    for (const char* type :
         {ROCK, BUOY, LOG, ROTATING_BAR, DOUBLE_ARM, SPIKY_BALL, GATE, BRIDGE_PILLAR, BARREL})
        registry.Register(type, [type](engine::SceneObject& root, const ObstacleParams& params,
                                       ModelKit& kit) { BuildKind(type, root, params, kit); });
}

} // namespace game
