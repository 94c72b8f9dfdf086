/*
 * Checks the world values of parented SceneObjects and the cache that Transform keeps of them.
 * ExpectVec compares against positions worked out by hand, within a small tolerance, while
 * FreshMatrix and FreshRotation rebuild the world values from the locals and must match the cache
 * bit for bit. World stamps show whether a value was rebuilt: they are taken when the caches are
 * full, a change is made, the objects are read again, and a different stamp then means a rebuild.
 * A missed rebuild and a needless one both fail.
 */
#include "engine/core/Engine.h"
#include "engine/math/SpaceMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using engine::Engine;
using engine::SceneObject;

namespace {
// The tolerance is absolute and applies to each component by itself, which suits the small
// coordinates used here.
void ExpectVec(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST(Transform, ChildWorldPoseComposesParentRotationAndScale) {
    Engine engine(true);
    SceneObject& parent = engine.ActiveScene().CreateObject("p");
    parent.transform.SetLocalPosition({5, 0, 0});
    parent.transform.SetLocalRotation(engine::math::Euler(0, 90, 0));
    parent.transform.SetLocalScale(glm::vec3(2.0f));
    SceneObject& child = parent.CreateChild("c");
    // Scale, turn and shift apply in that order: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0,
    // 0), and the parent's 5 makes it (7, 0, 0).
    child.transform.SetLocalPosition({0, 0, 1});
    // A positive turn about up is clockwise seen from above: local forward becomes world right.
    ExpectVec(child.transform.Position(), {7, 0, 0});
    ExpectVec(child.transform.Forward(), {1, 0, 0});
    ExpectVec(child.transform.LossyScale(), {2, 2, 2});
    // Setting a world position runs the chain backwards: less the parent's position it is (0, 0,
    // -4), turned back it is (4, 0, 0), and halved by the scale it is (2, 0, 0).
    child.transform.SetPosition({5, 0, -4});
    ExpectVec(child.transform.LocalPosition(), {2, 0, 0});
    ExpectVec(parent.transform.InverseTransformPoint(child.transform.Position()),
              child.transform.LocalPosition());
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    Engine engine(true);
    SceneObject& o = engine.ActiveScene().CreateObject("o");
    o.transform.SetLocalPosition({1, 1, 1});
    // LookAt takes a point and not a direction. From (1, 1, 1) this target lies along (0, 0, 10),
    // and the next one along (-10, 0, 0).
    o.transform.LookAt({1, 1, 11});
    ExpectVec(o.transform.Forward(), {0, 0, 1});
    o.transform.LookAt({-9, 1, 1});
    ExpectVec(o.transform.Forward(), {-1, 0, 0});
    ExpectVec(o.transform.Up(), {0, 1, 0});
}

namespace {
// The world matrix and rotation built afresh from the locals up the chain, for comparison with the cache.
glm::mat4 FreshMatrix(const engine::Transform& t) {
    // The parent's full matrix is multiplied on the left, from the root down. Floating-point
    // products depend on how they are grouped, so the exact comparison needs this grouping: (root
    // * middle) * leaf.
    const glm::mat4 local = t.LocalMatrix();
    return t.Parent() ? FreshMatrix(*t.Parent()) * local : local;
}
// Multiplies the local rotations alone, so scale never enters, and does not normalise the result,
// since that could change its last bits.
glm::quat FreshRotation(const engine::Transform& t) {
    return t.Parent() ? FreshRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}
} // namespace

// A three-deep chain is read (filling every cache), then one thing changes somewhere in it; every level's
// world values must then equal the ones built afresh, exactly, and those that did not depend on the change
// must not have been rebuilt.
TEST(Transform, CachedWorldValuesFollowEveryChangeUpTheChain) {
    // The three flags say which levels must get a new stamp. A change rebuilds its own level and
    // those below it, never one above.
    struct Case {
        const char* what;
        std::function<void(SceneObject& root, SceneObject& middle, SceneObject& leaf, SceneObject& other)>
            change;
        bool rootRebuilt, middleRebuilt, leafRebuilt;
    };
    const std::vector<Case> cases = {
        {"nothing", [](auto&, auto&, auto&, auto&) {}, false, false, false},
        {"root moves",
         [](SceneObject& r, auto&, auto&, auto&) {
             glm::vec3 position = r.transform.LocalPosition();
             position.x += 1.0f;
             r.transform.SetLocalPosition(position);
         },
         true, true, true},
        {"root turns",
         [](SceneObject& r, auto&, auto&, auto&) {
             r.transform.SetLocalRotation(engine::math::Euler(0, 30, 0));
         },
         true, true, true},
        {"middle scales",
         [](auto&, SceneObject& m, auto&, auto&) {
             m.transform.SetLocalScale({2, 3, 2});
         },
         false, true, true},
        {"leaf moves",
         [](auto&, auto&, SceneObject& l, auto&) {
             l.transform.SetLocalPosition({0.5f, 0, -2});
         },
         false, false, true},
        {"leaf zero turns negative",
         [](auto&, auto&, SceneObject& l, auto&) {
             // Negative zero equals zero under ==, but its bits differ and can show in the matrix,
             // so this has to count as a change.
             l.transform.SetLocalPosition({0.5f, -0.0f, 4});
         },
         false, false, true},
        {"leaf given the values it holds",
         [](auto&, auto&, SceneObject& l, auto&) {
             // These repeat what the setup below gives the leaf and must be kept in step with it;
             // otherwise this case would become a real change.
             l.transform.SetLocalPosition({0.5f, 0, 4});
             l.transform.SetLocalRotation(engine::math::Euler(0, 45, 0));
             l.transform.SetLocalScale(glm::vec3(1.0f));
         },
         false, false, false},
        {"middle set through world position",
         [](auto&, SceneObject& m, auto&, auto&) {
             // A world position is stored by rewriting the middle's own local position, so the
             // root above it keeps its stamp.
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
        // A new engine for each case, so no cached value or stamp comes from the case before.
        Engine engine(true);
        SceneObject& root = engine.ActiveScene().CreateObject("root");
        root.transform.SetLocalPosition({1, 2, 3});
        root.transform.SetLocalRotation(engine::math::Euler(10, 20, 30));
        SceneObject& middle = root.CreateChild("middle");
        middle.transform.SetLocalPosition({0, 1, 0});
        middle.transform.SetLocalScale({2, 2, 2});
        SceneObject& leaf = middle.CreateChild("leaf");
        leaf.transform.SetLocalPosition({0.5f, 0, 4});
        leaf.transform.SetLocalRotation(engine::math::Euler(0, 45, 0));
        SceneObject& other = engine.ActiveScene().CreateObject("other");
        other.transform.SetLocalPosition({-7, 0, 0});
        (void)leaf.transform.LocalToWorld();
        (void)other.transform.LocalToWorld();
        // Reading the leaf's matrix just above filled the caches of its whole chain. Stamps taken
        // before such a read could change without any of the cases' changes.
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
            // Compares bits, because == on floats would let 0 and -0 pass as the same.
            EXPECT_EQ(std::memcmp(&cached, &freshMatrix, sizeof cached), 0) << chain[i]->name;
            const glm::quat rotation = t.Rotation();
            const glm::quat fresh = FreshRotation(t);
            EXPECT_EQ(std::memcmp(&rotation, &fresh, sizeof rotation), 0) << chain[i]->name;
            // Checked after the read, so a rebuild that was due has taken place.
            EXPECT_EQ(t.WorldStamp() != stamps[i], rebuilt[i]) << chain[i]->name;
        }
    }
}

// A family read in full (every cache filled), then changed; each case names whose world values must stay as
// they were built (same stamp) and checks every member against the values built afresh, reading them in the
// order given, so a parent brought up to date before its marked children is covered too.
TEST(Transform, ReadsAfterChangesSeeExactlyWhatChanged) {
    // Holds references into the engine of one case and must not outlive it.
    struct Family {
        SceneObject& grandparent;
        SceneObject& parent;
        SceneObject& child;
        SceneObject& sibling;
        SceneObject& other;
    };
    struct Case {
        const char* what;
        std::function<void(Family&)> change;
        std::vector<const char*> kept; // names whose stamps stay
        std::vector<const char*> readOrder;
        const char* probe; // an object whose world position is checked
        glm::vec3 probePosition;
    };
    // Reading the child first makes it bring its ancestors up to date on the way. Reading from the
    // roots leaves the parent current while the child is still marked, and the child must not take
    // that for being current itself.
    const std::vector<const char*> leavesFirst = {"child", "sibling", "parent", "grandparent", "other"};
    const std::vector<const char*> rootsFirst = {"grandparent", "parent", "other", "sibling", "child"};
    // The probe positions follow from the setup below, with the parent at (0, 2, 0) and the child
    // at (1, 0, 3) under it. A quarter turn of the parent swings the child's offset to (3, 0, -1),
    // so it stands at (3, 2, -1). Moved under the other root at x = -7 with its local values kept,
    // it stands at (-6, 0, 3).
    const std::vector<Case> cases = {
        {"a grandparent's move reaches the grandchild",
         [](Family& f) {
             // The offsets simply add up: (10, 0, 0) + (0, 2, 0) + (1, 0, 3) is (11, 2, 3).
             f.grandparent.transform.SetLocalPosition({10, 0, 0});
         },
         {"other"},
         leavesFirst,
         "child",
         {11, 2, 3}},
        {"a grandparent's move, with the parent read first",
         [](Family& f) {
             f.grandparent.transform.SetLocalPosition({10, 0, 0});
         },
         {"other"},
         rootsFirst,
         "child",
         {11, 2, 3}},
        {"a burst of sets on the grandparent",
         [](Family& f) {
             // The scale ends where it began, so the move alone remains and the child lands where
             // it did in the cases before.
             f.grandparent.transform.SetLocalScale(glm::vec3(2.0f));
             f.grandparent.transform.SetLocalPosition({10, 0, 0});
             f.grandparent.transform.SetLocalScale(glm::vec3(1.0f));
         },
         {"other"},
         leavesFirst,
         "child",
         {11, 2, 3}},
        {"the values already held",
         [](Family& f) {
             // The zero position, the identity rotation (glm takes w first) and the unit scale are
             // what a new object starts with, so not one stamp may change.
             f.grandparent.transform.SetLocalPosition({0, 0, 0});
             f.parent.transform.SetLocalPosition({0, 2, 0});
             f.child.transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
             f.sibling.transform.SetLocalScale(glm::vec3(1.0f));
         },
         {"grandparent", "parent", "child", "sibling", "other"},
         leavesFirst,
         "child",
         {1, 2, 3}},
        {"a set on the child leaves its parent and sibling",
         [](Family& f) {
             f.child.transform.SetLocalPosition({4, 0, 0});
         },
         {"grandparent", "parent", "sibling", "other"},
         rootsFirst,
         "child",
         {4, 2, 0}},
        {"a turn of the parent carries both children",
         [](Family& f) { f.parent.transform.SetLocalRotation(engine::math::Euler(0, 90, 0)); },
         {"grandparent", "other"},
         leavesFirst,
         "child",
         {3, 2, -1}},
        {"the child under the other root keeps its local values",
         [](Family& f) { f.child.SetParent(&f.other, false); },
         {"grandparent", "parent", "sibling", "other"},
         leavesFirst,
         "child",
         {-6, 0, 3}},
        {"the child under the other root keeps its world values",
         [](Family& f) { f.child.SetParent(&f.other, true); },
         {"grandparent", "parent", "sibling", "other"},
         leavesFirst,
         "child",
         {1, 2, 3}},
        {"the other root moved after taking the parent",
         [](Family& f) {
             // The move comes after the change of parent and has to reach the child over the new
             // link: (0, -5, 0) + (0, 2, 0) + (1, 0, 3) is (1, -3, 3).
             f.parent.SetParent(&f.other, false);
             f.other.transform.SetLocalPosition({0, -5, 0});
         },
         {"grandparent"},
         rootsFirst,
         "child",
         {1, -3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine(true);
        SceneObject& grandparent = engine.ActiveScene().CreateObject("grandparent");
        SceneObject& parent = grandparent.CreateChild("parent");
        parent.transform.SetLocalPosition({0, 2, 0});
        SceneObject& child = parent.CreateChild("child");
        child.transform.SetLocalPosition({1, 0, 3});
        SceneObject& sibling = parent.CreateChild("sibling");
        sibling.transform.SetLocalPosition({-1, 0, 0});
        SceneObject& other = engine.ActiveScene().CreateObject("other");
        other.transform.SetLocalPosition({-7, 0, 0});
        Family family{grandparent, parent, child, sibling, other};
        // The order here fixes the index that pairs each object with its entry in stamps.
        const std::vector<SceneObject*> all = {&grandparent, &parent, &child, &sibling, &other};
        // An unknown name fails the test but still returns an object, so the caller has something
        // valid to read.
        auto named = [&](std::string_view name) {
            for (SceneObject* o : all)
                if (o->name == name) return o;
            ADD_FAILURE() << "no " << name;
            return all.front();
        };
        std::vector<std::uint64_t> stamps;
        // No other read comes before the change, so this pass is what fills every cache.
        for (SceneObject* o : all)
            stamps.push_back(o->transform.CheckedWorldStamp());
        c.change(family);
        for (const char* name : c.readOrder) {
            const engine::Transform& t = named(name)->transform;
            const glm::mat4 cached = t.LocalToWorld();
            const glm::mat4 fresh = FreshMatrix(t);
            EXPECT_EQ(std::memcmp(&cached, &fresh, sizeof cached), 0) << name;
            const glm::quat rotation = t.Rotation();
            const glm::quat freshRotation = FreshRotation(t);
            EXPECT_EQ(std::memcmp(&rotation, &freshRotation, sizeof rotation), 0) << name;
        }
        // Runs once all five have been read, whatever the order was, and wants equality exactly
        // for the names in kept.
        for (std::size_t i = 0; i < all.size(); ++i) {
            const bool kept = std::find_if(c.kept.begin(), c.kept.end(), [&](const char* name) {
                                  return all[i]->name == name;
                              }) != c.kept.end();
            EXPECT_EQ(all[i]->transform.WorldStamp() == stamps[i], kept) << all[i]->name;
        }
        ExpectVec(named(c.probe)->transform.Position(), c.probePosition);
        // glm matrices are stored by column and the last column holds the translation, so the
        // matrix and Position must agree.
        ExpectVec(glm::vec3(named(c.probe)->transform.WorldMatrix()[3]), c.probePosition);
    }
}

// Sixty-four levels, each turned, scaled and shifted a little; changes at the top, in the middle and at the
// bottom, read from the bottom, give exactly the matrix built afresh down the chain.
TEST(Transform, DeepChainMatchesTheMatrixBuiltAfresh) {
    Engine engine(true);
    // The vector holds pointers to the objects and not the objects themselves, so its growth does
    // not disturb the chain.
    std::vector<SceneObject*> chain = {&engine.ActiveScene().CreateObject("level 0")};
    for (int i = 1; i < 64; ++i)
        chain.push_back(&chain.back()->CreateChild("level " + std::to_string(i)));
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const float f = static_cast<float>(i);
        engine::Transform& t = chain[i]->transform;
        // Position and rotation differ from level to level, so a level skipped or taken twice
        // would show. The two alternating scales nearly cancel, and 64 levels multiply to only
        // about 1.17.
        t.SetLocalPosition({0.1f * f, 0.25f, -0.05f * f});
        t.SetLocalRotation(engine::math::Euler(3.0f + f, 7.0f, -2.0f * f));
        t.SetLocalScale(glm::vec3(i % 2 == 0 ? 1.01f : 0.995f));
    }
    const engine::Transform& bottom = chain.back()->transform;
    auto expectFresh = [&](const char* when) {
        const glm::mat4 cached = bottom.LocalToWorld();
        const glm::mat4 fresh = FreshMatrix(bottom);
        EXPECT_EQ(std::memcmp(&cached, &fresh, sizeof cached), 0) << when;
        const glm::quat rotation = bottom.Rotation();
        const glm::quat freshRotation = FreshRotation(bottom);
        EXPECT_EQ(std::memcmp(&rotation, &freshRotation, sizeof rotation), 0) << when;
    };
    expectFresh("first read");
    // Nothing between level 0 and level 63 is touched, so the bottom has to notice a change 63
    // levels up.
    chain.front()->transform.SetLocalPosition({5, 5, 5});
    expectFresh("after the top moved");
    // Level 16 lies above the turned level 32 and does not depend on it. Reading it first must not
    // make the levels below 32 seem up to date.
    chain[32]->transform.SetLocalRotation(engine::math::Euler(0, 45, 0));
    (void)chain[16]->transform.LocalToWorld();
    expectFresh("after the middle turned, with a level above it read first");
    chain.back()->transform.SetLocalScale({1, 2, 3});
    expectFresh("after the bottom scaled");
    // With no change after this stamp, another full read and comparison must leave it as it is.
    const std::uint64_t stamp = bottom.CheckedWorldStamp();
    expectFresh("read again");
    EXPECT_EQ(bottom.WorldStamp(), stamp);
}
