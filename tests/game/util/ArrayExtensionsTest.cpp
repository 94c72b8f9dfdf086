/*
 * Runs an action over a growing vector and over a fixed array, recording the values in the order
 * they are visited.
 */
#include "game/util/ArrayExtensions.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

using game::ArrayExtensions;

TEST(ArrayExtensions, ActionVisitsElementsTheActionAppends) {
    std::vector<int> list{1, 2, 3};
    std::vector<int> visited;
    ArrayExtensions::Action(list, [&](int value) {
        visited.push_back(value);
        // Appending may move the list's storage; the action holds its own copy.
        if (value < 3) list.push_back(value + 10);
    });
    // The end is re-read as the list grows: 1 appends 11, 2 appends 12, and both are visited after
    // 3. Values of 3 or more append nothing, which ends the walk.
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 11, 12}));
}

TEST(ArrayExtensions, ActionRunsOverAnArrayFromIndexZero) {
    std::array<int, 4> array{4, 3, 2, 1};
    std::vector<int> visited;
    ArrayExtensions::Action(array, [&](int& value) {
        visited.push_back(value);
        // The element arrives by reference, so this writes into the array itself; the old value
        // was recorded first.
        value *= 10;
    });
    EXPECT_EQ(visited, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(array, (std::array<int, 4>{40, 30, 20, 10}));
}
