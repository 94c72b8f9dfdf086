#include "engine/core/Engine.h"
#include "engine/math/SpaceMath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using engine::Engine;
using engine::SceneObject;

namespace {
void ExpectVec(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST(Transform, ChildWorldPoseComposesParentRotationAndScale) {
    Engine engine(true);
    SceneObject& parent = engine.ActiveScene().CreateObject("p");
    parent.transform.localPosition = {5, 0, 0};
    parent.transform.localRotation = engine::math::Euler(0, 90, 0);
    parent.transform.localScale = glm::vec3(2.0f);
    SceneObject& child = parent.CreateChild("c");
    child.transform.localPosition = {0, 0, 1};
    // A positive turn about up is clockwise seen from above: local forward becomes world right.
    ExpectVec(child.transform.Position(), {7, 0, 0});
    ExpectVec(child.transform.Forward(), {1, 0, 0});
    ExpectVec(child.transform.LossyScale(), {2, 2, 2});
    child.transform.SetPosition({5, 0, -4});
    ExpectVec(child.transform.localPosition, {2, 0, 0});
    ExpectVec(parent.transform.InverseTransformPoint(child.transform.Position()),
              child.transform.localPosition);
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    Engine engine(true);
    SceneObject& o = engine.ActiveScene().CreateObject("o");
    o.transform.localPosition = {1, 1, 1};
    o.transform.LookAt({1, 1, 11});
    ExpectVec(o.transform.Forward(), {0, 0, 1});
    o.transform.LookAt({-9, 1, 1});
    ExpectVec(o.transform.Forward(), {-1, 0, 0});
    ExpectVec(o.transform.Up(), {0, 1, 0});
}

namespace {
// The world matrix and rotation built afresh from the locals up the chain, for comparison with the cache.
glm::mat4 FreshMatrix(const engine::Transform& t) {
    const glm::mat4 local = t.LocalMatrix();
    return t.Parent() ? FreshMatrix(*t.Parent()) * local : local;
}
glm::quat FreshRotation(const engine::Transform& t) {
    return t.Parent() ? FreshRotation(*t.Parent()) * t.localRotation : t.localRotation;
}
} // namespace

// A three-deep chain is read (filling every cache), then one thing changes somewhere in it; every level's
// world values must then equal the ones built afresh, exactly, and those that did not depend on the change
// must not have been rebuilt.
TEST(Transform, CachedWorldValuesFollowEveryChangeUpTheChain) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& root, SceneObject& middle, SceneObject& leaf, SceneObject& other)>
            change;
        bool rootRebuilt, middleRebuilt, leafRebuilt;
    };
    const std::vector<Case> cases = {
        {"nothing", [](auto&, auto&, auto&, auto&) {}, false, false, false},
        {"root moves", [](SceneObject& r, auto&, auto&, auto&) { r.transform.localPosition.x += 1.0f; }, true,
         true, true},
        {"root turns",
         [](SceneObject& r, auto&, auto&, auto&) {
             r.transform.localRotation = engine::math::Euler(0, 30, 0);
         },
         true, true, true},
        {"middle scales", [](auto&, SceneObject& m, auto&, auto&) { m.transform.localScale.y = 3.0f; }, false,
         true, true},
        {"leaf moves", [](auto&, auto&, SceneObject& l, auto&) { l.transform.localPosition.z = -2.0f; },
         false, false, true},
        {"leaf zero turns negative",
         [](auto&, auto&, SceneObject& l, auto&) { l.transform.localPosition.y = -0.0f; }, false, false,
         true},
        {"middle set through world position",
         [](auto&, SceneObject& m, auto&, auto&) {
             m.transform.SetPosition({9, 9, 9});
         },
         false, true, true},
        {"leaf moves to another parent",
         [](auto&, auto&, SceneObject& l, SceneObject& o) { l.SetParent(&o, false); }, false, false, true},
        {"middle moves to the root level",
         [](auto&, SceneObject& m, auto&, auto&) { m.SetParent(nullptr, true); }, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine(true);
        SceneObject& root = engine.ActiveScene().CreateObject("root");
        root.transform.localPosition = {1, 2, 3};
        root.transform.localRotation = engine::math::Euler(10, 20, 30);
        SceneObject& middle = root.CreateChild("middle");
        middle.transform.localPosition = {0, 1, 0};
        middle.transform.localScale = {2, 2, 2};
        SceneObject& leaf = middle.CreateChild("leaf");
        leaf.transform.localPosition = {0.5f, 0, 4};
        leaf.transform.localRotation = engine::math::Euler(0, 45, 0);
        SceneObject& other = engine.ActiveScene().CreateObject("other");
        other.transform.localPosition = {-7, 0, 0};
        (void)leaf.transform.LocalToWorld();
        (void)other.transform.LocalToWorld();
        const std::uint64_t stamps[] = {root.transform.WorldStamp(), middle.transform.WorldStamp(),
                                        leaf.transform.WorldStamp()};
        c.change(root, middle, leaf, other);
        const SceneObject* chain[] = {&root, &middle, &leaf};
        const bool rebuilt[] = {c.rootRebuilt, c.middleRebuilt, c.leafRebuilt};
        // The leaf first, so the levels above it are brought up to date through it.
        for (int i = 2; i >= 0; --i) {
            const engine::Transform& t = chain[i]->transform;
            const glm::mat4 cached = t.LocalToWorld();
            const glm::mat4 freshMatrix = FreshMatrix(t);
            EXPECT_EQ(std::memcmp(&cached, &freshMatrix, sizeof cached), 0) << chain[i]->name;
            const glm::quat rotation = t.Rotation();
            const glm::quat fresh = FreshRotation(t);
            EXPECT_EQ(std::memcmp(&rotation, &fresh, sizeof rotation), 0) << chain[i]->name;
            EXPECT_EQ(t.WorldStamp() != stamps[i], rebuilt[i]) << chain[i]->name;
        }
    }
}

// Inside a read stretch a transform is compared with its locals once; what changed before the stretch is
// seen by every object below it, and what changes after it is seen by the next one.
TEST(Transform, ReadStretchesSeeEveryChangeMadeBetweenThem) {
    Engine engine(true);
    SceneObject& root = engine.ActiveScene().CreateObject("root");
    SceneObject& middle = root.CreateChild("middle");
    middle.transform.localPosition = {0, 2, 0};
    SceneObject& left = middle.CreateChild("left");
    left.transform.localPosition = {-1, 0, 0};
    SceneObject& right = middle.CreateChild("right");
    right.transform.localRotation = engine::math::Euler(0, 30, 0);
    auto expectCurrent = [](const SceneObject& o) {
        const glm::mat4 cached = o.transform.LocalToWorld();
        const glm::mat4 fresh = FreshMatrix(o.transform);
        EXPECT_EQ(std::memcmp(&cached, &fresh, sizeof cached), 0) << o.name;
    };
    EXPECT_EQ(engine.TransformReadPass(), 0u);
    std::uint64_t before = 0;
    {
        Engine::TransformReads reads(engine);
        before = engine.TransformReadPass();
        EXPECT_NE(before, 0u);
        expectCurrent(left);
        expectCurrent(right);
    }
    EXPECT_EQ(engine.TransformReadPass(), 0u);
    const std::function<void()> changes[] = {
        [&] { root.transform.localPosition.x = 4.0f; },   [&] { middle.transform.localScale = {1, 3, 1}; },
        [&] { left.transform.localPosition.z = -0.0f; },  [&] { right.SetParent(&left, false); },
        [&] { middle.transform.SetPosition({7, 7, 7}); },
    };
    for (const auto& change : changes) {
        change();
        Engine::TransformReads outer(engine);
        EXPECT_GT(engine.TransformReadPass(), before);
        before = engine.TransformReadPass();
        {
            Engine::TransformReads inner(engine);
            EXPECT_EQ(engine.TransformReadPass(), before) << "a nested stretch is the same stretch";
            expectCurrent(left);
        }
        EXPECT_EQ(engine.TransformReadPass(), before);
        expectCurrent(right);
        expectCurrent(middle);
        expectCurrent(root);
    }
}
