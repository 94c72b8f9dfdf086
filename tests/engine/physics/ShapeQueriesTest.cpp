/*
 * Checks shape contacts, ray and sphere queries and the distance functions beneath them against
 * answers known by hand or found by brute force. A table of shape pairs drives the contact test:
 * each description is built into colliders, one step is run and the number of touching pairs is
 * compared with the table, first with the body on one shape and then on the other. Rays and query
 * spheres are tried on small fixed layouts where distances, normals and order can be worked out on
 * paper. The distance functions need no scene and are compared with dense sampling of random
 * segments and boxes. Scenes are local to each test, so no state passes between them.
 */
#include "tests/engine/physics/PhysicsTestScene.h"

#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <random>

using engine::CapsuleDirection;
using engine::Collider;
using engine::SceneObject;
using physicstest::PhysicsScene;
using physicstest::Pose;

namespace {

enum class Kind { Box, Sphere, Capsule };

// Which fields count depends on the kind: a box reads size, a sphere reads radius, and a capsule
// reads radius, height and direction. The rest are ignored by Build.
struct ShapeDesc {
    Kind kind = Kind::Box;
    glm::vec3 size{1.0f}; // box edge lengths
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;
    Pose pose;
    Pose parent; // the shape sits on a child of an object with this pose
};

// The braces fill ShapeDesc by position, so this and the two helpers below must follow its field
// order. Boxes get unit edges here; other sizes in the table come from the scale in a pose.
ShapeDesc Box(Pose pose, Pose parent = {}) {
    return {Kind::Box, glm::vec3(1.0f), 0, 0, CapsuleDirection::Y, pose, parent};
}
ShapeDesc Sphere(float radius, Pose pose, Pose parent = {}) {
    return {Kind::Sphere, glm::vec3(1.0f), radius, 0, CapsuleDirection::Y, pose, parent};
}
ShapeDesc Capsule(float radius, float height, CapsuleDirection dir, Pose pose, Pose parent = {}) {
    return {Kind::Capsule, glm::vec3(1.0f), radius, height, dir, pose, parent};
}

// Builds the shape under its parent; the mover's body goes on the parent, so the collider is a child of it.
Collider& Build(PhysicsScene& s, const ShapeDesc& desc, const std::string& name, bool withBody) {
    SceneObject& root = s.Create(name + "Root", desc.parent);
    // The body goes in before the child and its collider exist. With withBody false the shape has
    // no body at all and serves as the static side of the pair.
    if (withBody) root.AddComponent<engine::KinematicBody>();
    SceneObject& o = s.Create(name, desc.pose, &root);
    switch (desc.kind) {
    case Kind::Box:
        return physicstest::AddBox(o, desc.size);
    case Kind::Sphere:
        return physicstest::AddSphere(o, desc.radius);
    case Kind::Capsule:
        return physicstest::AddCapsule(o, desc.radius, desc.height, desc.direction);
    }
    // Reached only if kind holds a value outside the enum; it gives every path a reference to
    // return.
    return physicstest::AddBox(o);
}

struct PairCase {
    const char* name;
    ShapeDesc mover;
    ShapeDesc fixed;
    // Whether the pair must be reported as touching, whichever of the two shapes carries the body.
    bool overlap;
    // The world bounds overlap, so only the exact test can tell (checked, so the case keeps its point).
    bool boundsOverlap;
};

// Euler angles in degrees, with no zero component. As a parent rotation it takes both shapes off
// the world axes while leaving their position relative to each other unchanged.
const glm::vec3 TILT{30.0f, 20.0f, 10.0f};

// Poses read as position, rotation in degrees, scale. The distances sit close to the limit on
// purpose. A sphere of radius 0.5 at 0.8 on each axis is 0.3 * sqrt(3) = 0.52 from the box corner
// and misses, while at 0.75 it is 0.43 away and touches. Capsule height includes the caps: height
// 2 centred at y 1.45 ends at 0.45, below the box top at 0.5, and at 1.55 it ends at 0.55, above
// it. A mover at 1.4 under a parent scaled by 0.5 has its centre at 0.7 and reaches 0.45.
const PairCase PAIR_CASES[] = {
    {"BoxBoxApart", Box({{1.05f, 0, 0}}), Box({}), false, false},
    {"BoxBoxOverlapping", Box({{0.9f, 0.2f, 0}}), Box({}), true, true},
    {"RotatedBoxesDiagonalGap", Box({{0, 0, 0}, {0, 45, 0}}), Box({{1, 0, 1}, {0, 45, 0}}), false, true},
    {"RotatedBoxesDiagonalOverlap", Box({{0, 0, 0}, {0, 45, 0}}), Box({{0.6f, 0, 0.6f}, {0, 45, 0}}), true,
     true},
    {"RotatedBoxCornerIntoFace", Box({{0, 0, 0}, {0, 45, 0}}), Box({{1.15f, 0, 0}}), true, true},
    // Crossed edges under a tilted parent: every face axis overlaps, only an edge-edge axis separates.
    {"CrossedEdgesApart", Box({{0, 0, 0}, {45, 0, 0}}, {{}, TILT}),
     Box({{0, 1.6f, 0}, {0, 0, 45}}, {{}, TILT}), false, true},
    {"CrossedEdgesTouching", Box({{0, 0, 0}, {45, 0, 0}}, {{}, TILT}),
     Box({{0, 1.3f, 0}, {0, 0, 45}}, {{}, TILT}), true, true},
    {"SphereNearBoxCorner", Sphere(0.5f, {{0.8f, 0.8f, 0.8f}}), Box({}), false, true},
    {"SphereOnBoxCorner", Sphere(0.5f, {{0.75f, 0.75f, 0.75f}}), Box({}), true, true},
    {"SphereAgainstRotatedBoxFace", Sphere(0.3f, {{0.9f, 0, 0}}), Box({{}, {0, 0, 30}}), true, true},
    {"CapsuleAcrossBoxEdgeApart", Capsule(0.25f, 2, CapsuleDirection::X, {{0.7f, 0.7f, 0}, {0, 0, -45}}),
     Box({}), false, true},
    {"CapsuleAcrossBoxEdgeTouching", Capsule(0.25f, 2, CapsuleDirection::X, {{0.6f, 0.6f, 0}, {0, 0, -45}}),
     Box({}), true, true},
    {"CapsuleCoreThroughBox", Capsule(0.1f, 4, CapsuleDirection::Z, {{0.2f, 0.3f, 1.6f}}), Box({}), true,
     true},
    {"CapsuleCapOnBoxTop", Capsule(0.25f, 2, CapsuleDirection::Y, {{0.3f, 1.45f, 0}}), Box({}), true, true},
    {"CapsuleCapAboveBoxTop", Capsule(0.25f, 2, CapsuleDirection::Y, {{0.3f, 1.55f, 0}}), Box({}), false,
     false},
    {"CapsuleBesideSphere", Capsule(0.25f, 2, CapsuleDirection::Z, {}), Sphere(0.3f, {{0.52f, 0, 0.2f}}),
     true, true},
    {"CapsuleCapNearSphere", Capsule(0.25f, 2, CapsuleDirection::Z, {}), Sphere(0.3f, {{0.4f, 0, 1.15f}}),
     false, true},
    {"CapsuleCapOnSphere", Capsule(0.25f, 2, CapsuleDirection::Z, {}), Sphere(0.3f, {{0.35f, 0, 1.1f}}), true,
     true},
    {"ParallelCapsulesApart", Capsule(0.2f, 2, CapsuleDirection::X, {}),
     Capsule(0.2f, 2, CapsuleDirection::X, {{0, 0.3f, 0.3f}}), false, true},
    {"ParallelCapsulesTouching", Capsule(0.2f, 2, CapsuleDirection::X, {}),
     Capsule(0.2f, 2, CapsuleDirection::X, {{0.5f, 0.25f, 0.25f}}), true, true},
    {"SpheresApartDiagonally", Sphere(0.5f, {}), Sphere(0.5f, {{0.75f, 0.75f, 0}}), false, true},
    {"SpheresTouching", Sphere(0.5f, {}), Sphere(0.5f, {{0.99f, 0, 0}}), true, true},
    // Scale from the parents: each of these would come out the other way unscaled.
    {"BoxStretchedByParent", Sphere(0.25f, {{1.2f, 0, 0}}), Box({}, {{}, {}, {2, 1, 1}}), true, true},
    {"SphereGrownByParent", Box({{1.9f, 0, 0}}), Sphere(0.5f, {}, {{}, {}, {3, 3, 3}}), true, true},
    {"BoxStretchedThenTurnedByParent", Sphere(0.25f, {{0, 0, 1.2f}}),
     Box({{}, {}, {2, 1, 1}}, {{}, {0, 90, 0}}), true, true},
    {"BoxStretchedThenTurnedMissesSideways", Sphere(0.25f, {{0.9f, 0, 0}}),
     Box({{}, {}, {2, 1, 1}}, {{}, {0, 90, 0}}), false, false},
    {"CapsuleLengthenedByParent", Box({{0, 2.3f, 0}}),
     Capsule(0.25f, 2, CapsuleDirection::Y, {}, {{}, {}, {1, 2, 1}}), true, true},
    {"MoverScaledWithItsBody", Box({{1.4f, 0, 0}}, {{}, {}, {0.5f, 0.5f, 0.5f}}), Box({}), true, true},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PairCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsShapePairs : public ::testing::TestWithParam<PairCase> {};

} // namespace

TEST_P(PhysicsShapePairs, OverlapDecidesContact) {
    const PairCase& c = GetParam();
    PhysicsScene s;
    Collider& mover = Build(s, c.mover, "mover", true);
    Collider& fixed = Build(s, c.fixed, "fixed", false);
    // Compared before the step, while both shapes are still where the table put them. If a pose is
    // edited so that the bounds answer changes, this fails even when the contact result stays
    // right.
    EXPECT_EQ(mover.Bounds().Overlaps(fixed.Bounds()), c.boundsOverlap)
        << "the case no longer tests what it says";
    s.Steps(1);
    // The scene holds two colliders and so at most one pair, which is why the count can stand for
    // a yes or no.
    EXPECT_EQ(s.world.LastStepStats().touching, c.overlap ? 1u : 0u);
    // The same answer with the roles swapped: the fixed shape on a body, the mover static.
    PhysicsScene swapped;
    // Creation order is reversed along with the roles, so a result that depends on which shape
    // comes first in the pair shows up here too. A second scene keeps the first step from
    // affecting this one.
    Build(swapped, c.fixed, "fixed", true);
    Build(swapped, c.mover, "mover", false);
    swapped.Steps(1);
    EXPECT_EQ(swapped.world.LastStepStats().touching, c.overlap ? 1u : 0u);
}

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique, so a new table row needs a name that fits both rules.
INSTANTIATE_TEST_SUITE_P(Table, PhysicsShapePairs, ::testing::ValuesIn(PAIR_CASES),
                         [](const ::testing::TestParamInfo<PairCase>& p) {
                             return std::string(p.param.name);
                         });

// No step is run before the rays are cast, so the colliders must be visible to queries as soon as
// they are created.
TEST(PhysicsQueries, RaycastFindsNearestEntryWithNormal) {
    PhysicsScene s;
    auto& nearBox = physicstest::AddBox(s.Create("near", {{0, 0, 5}}));
    auto& farBox = physicstest::AddBox(s.Create("far", {{0, 0, 9}}));
    auto& tilted = physicstest::AddBox(s.Create("tilted", {{4, 0, 0}, {0, 45, 0}}));
    auto& ball = physicstest::AddSphere(s.Create("ball", {{0, 4, 0}}), 0.5f);
    auto& pill = physicstest::AddCapsule(s.Create("pill", {{-4, 0, 0}}), 0.5f, 3, CapsuleDirection::Y);
    // Placed in front of the near box on the +z ray, so the same ray gives a different answer
    // depending on how triggers are treated.
    auto& trigger = physicstest::AddBox(s.Create("trigger", {{0, 0, 3}}), glm::vec3(1.0f), true);
    // Moves this box to a layer of its own, so that a mask can pass over the nearer box and still
    // reach this one.
    farBox.Object().layer = 4;

    // A null expected collider means the ray must hit nothing; distance and normal are then not
    // looked at.
    struct RayCase {
        const char* name;
        glm::vec3 origin;
        glm::vec3 direction;
        float maxDistance;
        std::uint32_t mask;
        engine::QueryTriggers triggers;
        Collider* expected;
        float distance;
        glm::vec3 normal;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const std::uint32_t all = engine::PhysicsWorld::ALL_LAYERS;
    // Distances are in world units whatever the length of the direction: the first ray has length
    // 2 and still reports 4.5, the near face of a box centred at z 5. The tilted box has its
    // corner at 4 - 0.7071 on the x axis; a ray offset by 0.2 in z meets the 45 degree face 0.2
    // further on, at 3.4929. The pill is 3 high with its caps, so its top is at y 1.5 and a ray
    // from y 5 travels 3.5.
    const RayCase cases[] = {
        {"NearestOfTwo",
         {0, 0, 0},
         {0, 0, 2},
         inf,
         all,
         engine::QueryTriggers::Ignore,
         &nearBox,
         4.5f,
         {0, 0, -1}},
        {"TriggerInFront",
         {0, 0, 0},
         {0, 0, 1},
         inf,
         all,
         engine::QueryTriggers::Include,
         &trigger,
         2.5f,
         {0, 0, -1}},
        {"MaskSkipsNearer",
         {0, 0, 0},
         {0, 0, 1},
         inf,
         engine::Layers::Mask(4),
         engine::QueryTriggers::Ignore,
         &farBox,
         8.5f,
         {0, 0, -1}},
        {"TooShort", {0, 0, 0}, {0, 0, 1}, 4.0f, all, engine::QueryTriggers::Ignore, nullptr, 0, {}},
        {"StartsInsideSkipsThatBox",
         {0, 0, 5},
         {0, 0, 1},
         inf,
         all,
         engine::QueryTriggers::Ignore,
         &farBox,
         3.5f,
         {0, 0, -1}},
        {"TiltedBoxFace",
         {0, 0, 0.2f},
         {1, 0, 0},
         inf,
         all,
         engine::QueryTriggers::Ignore,
         &tilted,
         4.0f - 0.70710678f + 0.2f,
         {-0.70710678f, 0, 0.70710678f}},
        {"SphereFromBelow",
         {0, 1, 0},
         {0, 1, 0},
         inf,
         all,
         engine::QueryTriggers::Ignore,
         &ball,
         2.5f,
         {0, -1, 0}},
        {"CapsuleSide",
         {0, 0.5f, 0},
         {-1, 0, 0},
         inf,
         all,
         engine::QueryTriggers::Ignore,
         &pill,
         3.5f,
         {1, 0, 0}},
        {"CapsuleCapFromAbove",
         {-4, 5, 0},
         {0, -1, 0},
         inf,
         all,
         engine::QueryTriggers::Ignore,
         &pill,
         3.5f,
         {0, 1, 0}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = s.world.Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value());
            // A miss has no hit to read, so the checks below are skipped.
            continue;
        }
        // Must be an ASSERT, since the lines below read through the optional. A failure ends the
        // whole test, not just this case.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider, c.expected) << hit->collider->Object().name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        const glm::vec3 n = c.normal;
        EXPECT_NEAR(hit->normal.x, n.x, 1e-4f);
        EXPECT_NEAR(hit->normal.y, n.y, 1e-4f);
        EXPECT_NEAR(hit->normal.z, n.z, 1e-4f);
        // The direction is normalised because distance counts world units; with the raw (0, 0, 2)
        // the expected point would lie at z 9 instead of 4.5.
        const glm::vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::length(hit->point - expectedPoint), 0.0f, 1e-4f);
    }
}

TEST(PhysicsQueries, OverlapSphereListsCollidersInCreationOrderAndSeesFreshTransforms) {
    PhysicsScene s;
    // Created before "a", so the expected lists tell creation order apart from order by name. Its
    // near face is at x 0.7, inside the query radius of 1.
    auto& b = physicstest::AddBox(s.Create("b", {{1.2f, 0, 0}}));
    // The last argument makes this a trigger, which is what the two queries below differ on.
    auto& a = physicstest::AddSphere(s.Create("a", {{-1, 0, 0}}), 0.5f, true);
    SceneObject& moverObject = s.Create("mover", {{10, 0, 0}});
    moverObject.AddComponent<engine::KinematicBody>();
    auto& mover = physicstest::AddCapsule(moverObject, 0.25f, 1, CapsuleDirection::X);
    auto& far = physicstest::AddBox(s.Create("far", {{0, 0, 3}}));
    far.Object().layer = 2;
    // Runs a step with the mover at x 10, out of reach, so that anything remembered from the step
    // would give the wrong answer after the move.
    s.Steps(1);

    // Moved after the step: the query must not use the stale shape.
    moverObject.transform.SetLocalPosition({0, 0.5f, 0});
    std::vector<Collider*> found;
    s.world.OverlapSphere({0, 0, 0}, 1.0f, engine::PhysicsWorld::ALL_LAYERS, found);
    EXPECT_EQ(found, (std::vector<Collider*>{&b, &a, &mover}));

    // Passes the vector that still holds three results: the query must replace its contents, not
    // append to them.
    s.world.OverlapSphere({0, 0, 0}, 1.0f, engine::PhysicsWorld::ALL_LAYERS, found,
                          engine::QueryTriggers::Ignore);
    EXPECT_EQ(found, (std::vector<Collider*>{&b, &mover}));

    // The centre is 0.1 from the near face of the far box at z 2.5. Mask takes a layer index, so
    // Mask(2) matches layer 2, and the same sphere with Mask(0) finds nothing.
    EXPECT_EQ(s.world.OverlapSphere({0, 0, 2.4f}, 1.0f, engine::Layers::Mask(2)),
              (std::vector<Collider*>{&far}));
    EXPECT_TRUE(s.world.OverlapSphere({0, 0, 2.4f}, 1.0f, engine::Layers::Mask(0)).empty());
}

namespace {

// Takes the smallest of 2001 evenly spaced samples, both ends included. The samples lie on the
// segment, so the result can't be below the true minimum beyond rounding, and it exceeds it by
// less than one sample spacing, because distance changes no faster than the point moves.
float SampledSegmentDistance(glm::vec3 a, glm::vec3 b,
                             const std::function<float(glm::vec3)>& distanceSquared) {
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i <= 2000; ++i)
        best = std::min(best, distanceSquared(glm::mix(a, b, static_cast<float>(i) / 2000.0f)));
    return std::sqrt(best);
}

} // namespace

TEST(PhysicsShapes, ExactDistancesAgreeWithDenseSampling) {
    // The fixed seed repeats the same trials on each run, so the trial number in a failure is
    // enough to reproduce it.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    auto point = [&] { return glm::vec3(u(rng), u(rng), u(rng)); };
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        // Applied right to left: scale, then rotation, then translation. Scales run from 0.2 to
        // 1.2 because the added 0.2 keeps the box from collapsing to zero thickness on an axis.
        const glm::mat4 m = glm::translate(glm::mat4(1.0f), point() * 0.3f) *
                            glm::mat4_cast(engine::math::Euler(point() * 90.0f)) *
                            glm::scale(glm::mat4(1.0f), glm::abs(point()) * 0.5f + 0.2f);
        const engine::WorldShape box = engine::shapes::MakeBox(m, glm::vec3(0.0f), glm::vec3(1.0f));
        const glm::vec3 a = point();
        // Every tenth segment is a single point, the sphere's case.
        const glm::vec3 b = trial % 10 == 0 ? a : point();
        // The sampling error allowed below. It is zero when both ends coincide, so in those trials
        // the two results must agree to within 1e-4.
        const float spacing = glm::length(b - a) / 2000.0f;

        const float exactBox = std::sqrt(engine::shapes::SegmentBoxDistanceSquared(a, b, box));
        const float sampledBox = SampledSegmentDistance(
            a, b, [&](glm::vec3 p) { return engine::shapes::PointBoxDistanceSquared(p, box); });
        // The exact distance is a minimum over the whole segment, so no sample may beat it. The
        // next check bounds it from the other side; together they catch results that are too large
        // and too small.
        EXPECT_LE(exactBox, sampledBox + 1e-4f);
        EXPECT_GE(exactBox, sampledBox - spacing - 1e-4f);

        const glm::vec3 c = point();
        // Parallel segments have no unique closest pair, which makes them a special case. At
        // trials 0, 70, 140, 210 and 280 the first segment is also a point, so d equals c and two
        // points are compared.
        const glm::vec3 d = trial % 7 == 0 ? c + (b - a) * 0.5f : point(); // some parallel pairs
        const float exactSegments = std::sqrt(engine::shapes::SegmentSegmentDistanceSquared(a, b, c, d));
        // Only the first segment is sampled; the closest point on the second is computed for each
        // sample, so the error bound is still one spacing.
        const float sampledSegments = SampledSegmentDistance(a, b, [&](glm::vec3 p) {
            const glm::vec3 q = engine::shapes::ClosestPointOnSegment(p, c, d);
            return glm::dot(p - q, p - q);
        });
        EXPECT_LE(exactSegments, sampledSegments + 1e-4f);
        EXPECT_GE(exactSegments, sampledSegments - spacing - 1e-4f);
    }
}
