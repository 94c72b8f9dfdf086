// Runs an action on every element of a fixed array or of a list, index 0 upward. For a list the size is
// read again before each step, so elements the action appends are visited too; the action receives a copy
// of the element, so appending (which may move the list's storage) never leaves it holding a dangling
// reference. Lists in this game hold pointers or small values.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace game {

class ArrayExtensions {
public:
    ArrayExtensions() = delete;

    template <typename T, std::size_t N, typename F> static void Action(std::array<T, N>& array, F&& action) {
        for (std::size_t i = 0; i < N; ++i)
            action(array[i]);
    }

    template <typename T, std::size_t N, typename F>
    static void Action(const std::array<T, N>& array, F&& action) {
        for (std::size_t i = 0; i < N; ++i)
            action(array[i]);
    }

    template <typename T, typename F> static void Action(const std::vector<T>& list, F&& action) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            T element = list[i];
            action(element);
        }
    }
};

} // namespace game
