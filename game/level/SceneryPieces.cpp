/*
 * Turns a piece's type name into a small model assembled from primitive shapes, and registers a
 * factory for each type. A factory holds only its type name: when it runs, it has Model build the
 * shape list afresh and hands the result to the kit, to be drawn with the shared scenery material.
 * The shapes of a piece hang on a single node and none is solid. Positions are shape centres
 * relative to the piece's origin, so a shape standing on the ground has its centre at half its
 * height.
 */
#include "game/level/SceneryPieces.h"

#include "game/level/ModelKit.h"
#include "game/level/SceneryRegistry.h"
#include "game/level/SharedMaterials.h"

#include <string>

namespace game {

namespace {

using Shape = PrimitiveModel::Shape;

// Scenery pieces share one material, so the differences in hue within and between them have to
// come from these per-shape colours.
constexpr glm::vec4 BARK{0.45f, 0.30f, 0.18f, 1.0f};
constexpr glm::vec4 PINE_GREEN{0.20f, 0.48f, 0.30f, 1.0f};
constexpr glm::vec4 LEAF{0.40f, 0.70f, 0.30f, 1.0f};
constexpr glm::vec4 BUSH_GREEN{0.34f, 0.62f, 0.26f, 1.0f};
constexpr glm::vec4 REED{0.55f, 0.62f, 0.30f, 1.0f};
constexpr glm::vec4 ROCK{0.60f, 0.60f, 0.62f, 1.0f};
constexpr glm::vec4 HILL{0.44f, 0.70f, 0.34f, 1.0f};
constexpr glm::vec4 WOOD{0.62f, 0.42f, 0.24f, 1.0f};
constexpr glm::vec4 WALL{0.95f, 0.92f, 0.85f, 1.0f};
constexpr glm::vec4 ROOF{0.80f, 0.30f, 0.24f, 1.0f};
constexpr glm::vec4 DOOR{0.40f, 0.26f, 0.16f, 1.0f};
constexpr glm::vec4 WHITE{0.95f, 0.95f, 0.93f, 1.0f};
constexpr glm::vec4 CHARCOAL{0.18f, 0.18f, 0.20f, 1.0f};
constexpr glm::vec4 PALM_GREEN{0.30f, 0.72f, 0.36f, 1.0f};
constexpr glm::vec4 STRAW{0.96f, 0.73f, 0.24f, 1.0f};
constexpr glm::vec4 AUTUMN{0.96f, 0.56f, 0.23f, 1.0f};
constexpr glm::vec4 WATER_BLUE{0.30f, 0.68f, 0.92f, 1.0f};
constexpr glm::vec4 BALLOON_RED{0.90f, 0.33f, 0.29f, 1.0f};
constexpr glm::vec4 BRICK_RED{0.80f, 0.45f, 0.32f, 1.0f};

// Sizes are full extents around the centre; cylinders and cones take their height from y and leave
// z at 0. Rotation is in degrees.
PrimitiveModel::Piece Part(Shape shape, glm::vec3 center, glm::vec3 size, glm::vec4 color,
                           glm::vec3 rotation = glm::vec3(0.0f)) {
    PrimitiveModel::Piece piece;
    // Must stay the same as the node name declared in Named, the only node these models have.
    piece.node = "Model";
    piece.shape = shape;
    piece.center = center;
    piece.size = size;
    piece.rotation = rotation;
    piece.color = color;
    piece.solid = false;
    return piece;
}

// Wraps the shapes into a model with its one node. The prefix means a known piece never has an
// empty name, which is how callers tell it from the result for an unknown type.
PrimitiveModel Named(std::string name, std::vector<PrimitiveModel::Piece> pieces) {
    PrimitiveModel m;
    m.name = "scenery_" + std::move(name);
    m.nodes = {{"Model"}};
    m.pieces = std::move(pieces);
    return m;
}

} // namespace

PrimitiveModel SceneryPieces::Model(std::string_view type) {
    // The tiers overlap so that no gap shows between them: the trunk ends at 0.5 and the lowest
    // cone starts at 0.4, reaching 1.2, while the next starts at 0.9.
    if (type == PINE)
        return Named("pine", {Part(Shape::Cylinder, {0, 0.25f, 0}, {0.16f, 0.5f, 0}, BARK),
                              Part(Shape::Cone, {0, 0.8f, 0}, {0.9f, 0.8f, 0}, PINE_GREEN),
                              Part(Shape::Cone, {0, 1.25f, 0}, {0.7f, 0.7f, 0}, PINE_GREEN),
                              Part(Shape::Cone, {0, 1.6f, 0}, {0.45f, 0.55f, 0}, PINE_GREEN)});
    // The model is named "scenery_tree_round", so a model name cannot be derived from the type
    // name here.
    if (type == ROUND_TREE)
        return Named("tree_round", {Part(Shape::Cylinder, {0, 0.3f, 0}, {0.16f, 0.6f, 0}, BARK),
                                    Part(Shape::Sphere, {0, 1.0f, 0}, {0.9f, 0.8f, 0.9f}, LEAF)});
    if (type == BUSH)
        return Named("bush", {Part(Shape::Sphere, {0, 0.25f, 0}, {1.0f, 0.7f, 1.0f}, BUSH_GREEN),
                              Part(Shape::Sphere, {0.55f, 0.18f, 0.2f}, {0.7f, 0.5f, 0.7f}, LEAF)});
    if (type == REEDS) {
        std::vector<PrimitiveModel::Piece> stalks;
        const glm::vec3 at[] = {
            {0, 0, 0}, {0.3f, 0, 0.2f}, {-0.25f, 0, 0.3f}, {0.15f, 0, -0.35f}, {-0.4f, 0, -0.1f}};
        // The bound is the number of positions in the array above; change both together.
        for (int i = 0; i < 5; ++i) {
            // Heights run from 0.9 for the first stalk to 1.22 for the fifth, and half of that
            // lifts each centre so the stalk's foot stays near the ground.
            const float height = 0.9f + 0.08f * static_cast<float>(i);
            // The remainders vary the lean without random numbers, so the clump looks the same
            // each time: stalk 0 leans -6 degrees about x and -4 about z, stalk 1 leans 0 and 4,
            // stalk 2 leans 6 and -4.
            stalks.push_back(
                Part(Shape::Cylinder, at[i] + glm::vec3(0, height * 0.5f, 0), {0.05f, height, 0}, REED,
                     {static_cast<float>(i % 3) * 6.0f - 6.0f, 0, static_cast<float>(i % 2) * 8.0f - 4.0f}));
        }
        return Named("reeds", stalks);
    }
    if (type == ROCKS)
        return Named("rocks", {Part(Shape::Sphere, {0, 0.1f, 0}, {0.9f, 0.6f, 0.8f}, ROCK),
                               Part(Shape::Sphere, {0.6f, 0.05f, 0.3f}, {0.5f, 0.4f, 0.5f}, ROCK)});
    // Centred on the ground, the sphere shows only its upper half: a mound 0.6 high.
    if (type == HILL_SMALL)
        return Named("hill_small", {Part(Shape::Sphere, {0, 0, 0}, {2.8f, 1.2f, 2.6f}, HILL)});
    if (type == JETTY) {
        std::vector<PrimitiveModel::Piece> parts = {
            Part(Shape::Box, {0, 0.3f, 0}, {2.8f, 0.12f, 1.0f}, WOOD)};
        // Four piles just inside the deck's edges. They run from -0.4 to 0.4, so they reach below
        // the ground level and stand 0.04 proud of the deck's top at 0.36.
        for (float x : {-1.25f, 1.25f})
            for (float z : {-0.4f, 0.4f})
                parts.push_back(Part(Shape::Cylinder, {x, 0.0f, z}, {0.12f, 0.8f, 0}, BARK));
        return Named("jetty", parts);
    }
    if (type == HILL_LARGE)
        return Named("hill_large", {Part(Shape::Sphere, {0, 0, 0}, {3.8f, 1.8f, 3.6f}, HILL),
                                    Part(Shape::Sphere, {0.8f, 0.3f, 0.7f}, {2.2f, 1.2f, 2.0f}, BUSH_GREEN)});
    // The roof's 1.56 square has a diagonal of about 2.2, the width of the walls, so its side
    // corners meet the wall tops at 1.6 and its ridge lies near 2.7. Changing the wall width means
    // resizing that square.
    if (type == HOUSE)
        // The roof is a box turned on its edge, its lower half inside the walls: a gable.
        return Named("house", {Part(Shape::Box, {0, 0.8f, 0}, {2.2f, 1.6f, 1.8f}, WALL),
                               Part(Shape::Box, {0, 1.6f, 0}, {1.56f, 1.56f, 1.9f}, ROOF, {0, 0, 45}),
                               Part(Shape::Box, {0, 0.4f, 0.91f}, {0.4f, 0.8f, 0.05f}, DOOR)});
    if (type == START_ARCH) {
        // Spans 2.5 to 3.1 in height, which hides the post tops at 3.0.
        PrimitiveModel::Piece banner = Part(Shape::Box, {0, 2.8f, 0}, {4.6f, 0.6f, 0.12f}, WHITE);
        banner.stripes = 8;
        banner.stripeColor = CHARCOAL;
        return Named("start_arch", {Part(Shape::Cylinder, {-2.2f, 1.5f, 0}, {0.25f, 3.0f, 0}, WHITE),
                                    Part(Shape::Cylinder, {2.2f, 1.5f, 0}, {0.25f, 3.0f, 0}, WHITE), banner});
    }
    // Leaning by 8 degrees carries the trunk's top to about x 0.25, which is why the crown sits
    // off centre at 0.3.
    if (type == PALM)
        return Named("palm", {Part(Shape::Cylinder, {0.1f, 1.1f, 0}, {0.22f, 2.2f, 0}, WOOD, {0, 0, -8}),
                              Part(Shape::Cone, {0.3f, 2.35f, 0}, {1.8f, 0.4f, 0}, PALM_GREEN)});
    if (type == SNOW_PINE)
        return Named("snow_pine", {Part(Shape::Cylinder, {0, 0.25f, 0}, {0.16f, 0.5f, 0}, BARK),
                                   Part(Shape::Cone, {0, 0.9f, 0}, {0.9f, 0.9f, 0}, PINE_GREEN),
                                   Part(Shape::Cone, {0, 1.6f, 0}, {0.5f, 0.7f, 0}, WHITE)});
    if (type == AUTUMN_TREE)
        return Named("autumn_tree", {Part(Shape::Cylinder, {0, 0.3f, 0}, {0.16f, 0.6f, 0}, BARK),
                                     Part(Shape::Sphere, {0, 1.1f, 0}, {1.1f, 0.9f, 1.1f}, AUTUMN)});
    // Each ball sinks into the one below: the lowest tops out at 0.83 and the middle one starts at
    // 0.63.
    if (type == SNOWMAN)
        return Named("snowman", {Part(Shape::Sphere, {0, 0.38f, 0}, glm::vec3(0.9f), WHITE),
                                 Part(Shape::Sphere, {0, 0.95f, 0}, glm::vec3(0.64f), WHITE),
                                 Part(Shape::Sphere, {0, 1.4f, 0}, glm::vec3(0.46f), WHITE)});
    if (type == DUCK_POND)
        return Named("duck_pond", {Part(Shape::Cylinder, {0, 0.02f, 0}, {2.0f, 0.04f, 0}, WATER_BLUE),
                                   Part(Shape::Sphere, {0.1f, 0.12f, 0.1f}, {0.4f, 0.3f, 0.5f}, WHITE)});
    if (type == HUT)
        return Named("hut", {Part(Shape::Box, {0, 0.9f, 0}, {1.4f, 1.2f, 1.1f}, WOOD),
                             Part(Shape::Cone, {0, 1.9f, 0}, {2.0f, 0.9f, 0}, STRAW)});
    if (type == WINDMILL)
        return Named("windmill", {Part(Shape::Cone, {0, 1.6f, 0}, {1.3f, 3.2f, 0}, WHITE),
                                  Part(Shape::Box, {0, 2.8f, 0.6f}, {2.4f, 0.3f, 0.05f}, WOOD),
                                  Part(Shape::Box, {0, 2.8f, 0.6f}, {0.3f, 2.4f, 0.05f}, WOOD)});
    if (type == BALLOON)
        return Named("balloon", {Part(Shape::Sphere, {0, 3.0f, 0}, {1.7f, 1.9f, 1.7f}, BALLOON_RED),
                                 Part(Shape::Box, {0, 1.35f, 0}, glm::vec3(0.4f), WOOD)});
    if (type == CACTUS)
        return Named("cactus", {Part(Shape::Cylinder, {0, 0.8f, 0}, {0.4f, 1.6f, 0}, PALM_GREEN),
                                Part(Shape::Cylinder, {0.4f, 1.0f, 0}, {0.24f, 0.6f, 0}, PALM_GREEN)});
    if (type == MESA) return Named("mesa", {Part(Shape::Cylinder, {0, 1.0f, 0}, {2.6f, 2.0f, 0}, BRICK_RED)});
    // An unknown type ends here with a default model, without a log message.
    return {};
}

// A type absent from this list can still be built through Model, but the registry will not know
// it.
void SceneryPieces::RegisterAll(SceneryRegistry& registry) {
    for (const char* type : {PINE,       ROUND_TREE, BUSH,       REEDS,   ROCKS,     HILL_SMALL,  JETTY,
                             HILL_LARGE, HOUSE,      START_ARCH, PALM,    SNOW_PINE, AUTUMN_TREE, SNOWMAN,
                             DUCK_POND,  HUT,        WINDMILL,   BALLOON, CACTUS,    MESA})
        registry.Register(type, [type](engine::SceneObject& root, ModelKit& kit) {
            // Capturing the bare pointer is enough because it refers to a string constant that
            // lives as long as the program.
            kit.Build(Model(type), root, SharedMaterials::SCENERY);
        });
}

} // namespace game
