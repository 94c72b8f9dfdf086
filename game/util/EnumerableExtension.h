// Uniform random order and random picks over any sequence. Each element gets a fresh random 128-bit key
// and the elements are ordered by key; the keys come straight from the engine's 32-bit outputs, so a seed
// gives the same order with every standard library. The caller owns the random source (seeded by --seed).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

class EnumerableExtension {
public:
    EnumerableExtension() = delete;

    template <typename Sequence>
    using ElementOf = std::decay_t<decltype(*std::begin(std::declval<const Sequence&>()))>;

    template <typename Sequence>
    static std::vector<ElementOf<Sequence>> Shuffle(const Sequence& sequence, std::mt19937& random) {
        using Key = std::array<std::uint32_t, 4>;
        std::vector<std::pair<Key, std::size_t>> keyed;
        std::vector<ElementOf<Sequence>> elements;
        // The engine's result type may be wider than 32 bits; its values never are.
        const auto next = [&random] { return static_cast<std::uint32_t>(random()); };
        for (const auto& element : sequence) {
            keyed.push_back({Key{next(), next(), next(), next()}, elements.size()});
            elements.push_back(element);
        }
        // Ties (one in 2^128) fall back to the original order.
        std::sort(keyed.begin(), keyed.end());
        std::vector<ElementOf<Sequence>> shuffled;
        shuffled.reserve(elements.size());
        for (const auto& entry : keyed)
            shuffled.push_back(std::move(elements[entry.second]));
        return shuffled;
    }

    // The first `count` elements of a shuffle (all of them when the sequence is shorter).
    template <typename Sequence>
    static std::vector<ElementOf<Sequence>> PickRandom(const Sequence& sequence, int count,
                                                       std::mt19937& random) {
        auto shuffled = Shuffle(sequence, random);
        shuffled.resize(std::min(shuffled.size(), static_cast<std::size_t>(std::max(count, 0))));
        return shuffled;
    }

    // One element chosen uniformly. Throws std::out_of_range for an empty sequence: there is nothing to
    // return, and a caller that can meet one must check first.
    template <typename Sequence>
    static ElementOf<Sequence> PickRandom(const Sequence& sequence, std::mt19937& random) {
        auto picked = PickRandom(sequence, 1, random);
        if (picked.empty()) throw std::out_of_range("PickRandom: the sequence is empty");
        return std::move(picked.front());
    }
};

} // namespace game
