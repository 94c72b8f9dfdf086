/*
 * Checks two helpers that work on a whole subtree of a live scene: deletion of everything below a
 * transform, and setting a layer on an object and its descendants. Each test builds its own engine
 * and puts objects beside the subtree, so a helper that reaches too far fails as well.
 */
#include "game/util/TransformExtensions.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using engine::Engine;
using engine::SceneObject;
using game::TransformExtensions;

TEST(TransformExtensions, DestroyAllChildrenRemovesTheSubtreesAtTheEndOfTheFrame) {
    Engine engine(true);
    SceneObject& parent = engine.ActiveScene().CreateObject("parent");
    SceneObject& first = parent.CreateChild("first");
    first.CreateChild("grandchild");
    parent.CreateChild("second");
    SceneObject& sibling = engine.ActiveScene().CreateObject("sibling");
    engine.Frame();

    TransformExtensions::DestroyAllChildren(parent.transform);
    // The flag is already set before the frame runs; the child list is only checked after it.
    EXPECT_TRUE(first.IsDestroyed());
    engine.Frame();
    EXPECT_TRUE(parent.Children().empty());
    EXPECT_FALSE(parent.IsDestroyed());
    EXPECT_FALSE(sibling.IsDestroyed());
    // Of the five objects created, first, grandchild and second are gone, which leaves parent and
    // sibling.
    EXPECT_EQ(engine.ObjectCount(), 2u);
}

TEST(TransformExtensions, SetLayerRecursivelyReachesEveryDescendant) {
    Engine engine(true);
    SceneObject& root = engine.ActiveScene().CreateObject("root");
    SceneObject& branch = root.CreateChild("branch");
    SceneObject& leaf = branch.CreateChild("leaf");
    SceneObject& other = root.CreateChild("other");
    SceneObject& outside = engine.ActiveScene().CreateObject("outside");

    TransformExtensions::SetLayerRecursively(branch, 5);
    EXPECT_EQ(branch.layer, 5);
    EXPECT_EQ(leaf.layer, 5);
    EXPECT_EQ(root.layer, 0);
    EXPECT_EQ(other.layer, 0);
    EXPECT_EQ(outside.layer, 0);
}
