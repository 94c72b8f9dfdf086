// Draws items from a fixed set so that the run looks random to a viewer without the streaks of plain
// uniform draws: the item drawn last can never come next, a drawn item becomes less likely for a while and
// one left out for long becomes more likely. Each item has an internal chance; the chances add up to 1.
// The random source is injected (a uniform float in [0, 1], both ends included), so tests can steer it.
#pragma once

#include "engine/core/Log.h"

#include <algorithm>
#include <fmt/format.h>
#include <functional>
#include <random>
#include <span>
#include <stdexcept>
#include <vector>

namespace game {

template <typename T> class SmartRandomizer {
public:
    using RandomSource = std::function<float()>;

    // A source drawing from `random`, which must outlive the randomizer. Every 32-bit output maps to one
    // float, 0 and 1 included.
    static RandomSource UniformFrom(std::mt19937& random) {
        return [&random] { return static_cast<float>(static_cast<double>(random()) / 4294967295.0); };
    }

    SmartRandomizer(const std::vector<T>& list, RandomSource randomSource) : random(std::move(randomSource)) {
        InitNewArraay(list);
    }
    SmartRandomizer(std::span<const T> array, RandomSource randomSource)
        : _array(array.begin(), array.end()), random(std::move(randomSource)) {
        initChances();
    }

    // Copies the items (later changes of the source do not reach the randomizer) and starts them fair.
    void InitNewArraay(const std::vector<T>& array) {
        _array = array;
        initChances();
    }

    void initChances() {
        _chanceArray.assign(_array.size(), _array.empty() ? 0.0f : 1.0f / static_cast<float>(_array.size()));
        _lastReturned = -1;
    }

    // Throws std::out_of_range when there are no items.
    T GetRandomItem() {
        const int it = GetRandomIterator();
        if (it < 0) throw std::out_of_range("SmartRandomizer: no items to draw from");
        return _array[static_cast<std::size_t>(it)];
    }

    // Draws an index and counts it as drawn; -1 (with an error logged) when there are no items.
    int GetRandomIterator() {
        const std::vector<float> chances = GetAdjustedChances();
        const float r = random();
        int drawn = -1;
        int lastPositive = -1;
        int lastNonNegative = -1;
        float sum = 0.0f;
        for (int i = 0; i < static_cast<int>(chances.size()); ++i) {
            const float chance = chances[static_cast<std::size_t>(i)];
            if (chance < 0.0f) continue;
            lastNonNegative = i;
            // A zero chance is the item drawn last; it must stay out even when r is exactly 0.
            if (chance == 0.0f) continue;
            lastPositive = i;
            sum += chance;
            if (sum >= r) {
                drawn = i;
                break;
            }
        }
        // Rounding can leave the sum just short of r; the fallback must not be the item drawn last either,
        // unless it is the only item.
        if (drawn < 0) drawn = lastPositive >= 0 ? lastPositive : lastNonNegative;
        AdjustInternalChances(drawn);
        if (drawn >= 0) _lastReturned = drawn;
        return drawn;
    }

    // The item at `it` clamped to the valid range; not a draw. Throws std::out_of_range when there are no
    // items.
    T GetItemByIterator(int it) const {
        if (_array.empty()) throw std::out_of_range("SmartRandomizer: no items");
        return _array[static_cast<std::size_t>(std::clamp(it, 0, GetItemCount() - 1))];
    }

    int GetItemCount() const { return static_cast<int>(_array.size()); }

    // The chances for the next draw: the internal ones with the share of the item drawn last spread evenly
    // over the others.
    std::vector<float> GetAdjustedChances() const {
        std::vector<float> chances = _chanceArray;
        if (_lastReturned == -1) return chances;
        const std::size_t last = static_cast<std::size_t>(_lastReturned);
        const float taken = chances[last];
        chances[last] = 0.0f;
        if (chances.size() > 1) {
            const float share = taken / static_cast<float>(chances.size() - 1);
            for (std::size_t i = 0; i < chances.size(); ++i)
                if (i != last) chances[i] += share;
        }
        return chances;
    }

    void AdjustInternalChances(int selected) {
        const int n = GetItemCount();
        if (selected < 0 || selected >= n) {
            engine::Log::Error(
                fmt::format("Iterator out of range: {} for array _chanceArray[{}].", selected, n));
            return;
        }
        const std::size_t chosen = static_cast<std::size_t>(selected);
        const float a = _chanceArray[chosen];
        const float fair = 1.0f / static_cast<float>(n);
        // An item that had grown well above its fair share falls back to it; otherwise it loses a quarter.
        const float updated = a > fair + 0.075f ? fair : 0.75f * a;
        _chanceArray[chosen] = updated;
        if (n > 1) {
            const float share = (a - updated) / static_cast<float>(n - 1);
            for (std::size_t i = 0; i < _chanceArray.size(); ++i)
                if (i != chosen) _chanceArray[i] += share;
        }
    }

    // The internal chances, for tests.
    const std::vector<float>& GetInternalChances() const { return _chanceArray; }

private:
    std::vector<T> _array;
    std::vector<float> _chanceArray;
    int _lastReturned = -1; // index drawn last; -1 before the first draw
    RandomSource random;
};

} // namespace game
