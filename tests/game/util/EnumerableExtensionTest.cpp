/*
 * Checks random picks and shuffles for their edge cases and, by counting many results, for even
 * distribution. Each test seeds its own generator, so runs do not affect one another.
 */
#include "game/util/EnumerableExtension.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using game::EnumerableExtension;

namespace {

// Pearson's statistic of observed counts against equal expected counts.
double ChiSquare(const std::vector<int>& counts) {
    // Counts of 10, 20 and 30 have an expected value of 20 and give 100/20 + 0 + 100/20 = 10;
    // equal counts give 0. The list must not be empty or all zeros, since both totals are
    // divisors.
    double total = 0.0;
    for (int c : counts)
        total += c;
    const double expected = total / static_cast<double>(counts.size());
    double sum = 0.0;
    for (int c : counts)
        sum += (c - expected) * (c - expected) / expected;
    return sum;
}

} // namespace

TEST(EnumerableExtension, PickRandomOfOneElementReturnsIt) {
    std::mt19937 random(1);
    EXPECT_EQ(EnumerableExtension::PickRandom(std::vector<std::string>{"only"}, random), "only");
}

TEST(EnumerableExtension, PickRandomOfNothingIsAnError) {
    std::mt19937 random(1);
    EXPECT_THROW(EnumerableExtension::PickRandom(std::vector<int>{}, random), std::out_of_range);
}

TEST(EnumerableExtension, PickRandomIsUniform) {
    std::mt19937 random(20240611);
    // The values equal their indexes, so a picked value can be used directly as the index of its
    // counter. Each is expected 10000 times.
    const std::array<int, 4> items{0, 1, 2, 3};
    std::vector<int> counts(4, 0);
    for (int i = 0; i < 40000; ++i)
        ++counts[EnumerableExtension::PickRandom(items, random)];
    // 16.27 is the 0.1 % critical value of chi-square with 3 degrees of freedom.
    EXPECT_LT(ChiSquare(counts), 16.27);
}

TEST(EnumerableExtension, ShuffleGivesEveryOrderAlike) {
    std::mt19937 random(77);
    const std::vector<char> items{'a', 'b', 'c'};
    std::map<std::string, int> seen;
    for (int i = 0; i < 30000; ++i) {
        const auto shuffled = EnumerableExtension::Shuffle(items, random);
        ++seen[std::string(shuffled.begin(), shuffled.end())];
    }
    // An order that never came up would have no entry in the map and so would not count as a zero
    // in the statistic. Requiring all 3! = 6 orders closes that gap; each is then expected 5000
    // times.
    ASSERT_EQ(seen.size(), 6u);
    std::vector<int> counts;
    for (const auto& [order, count] : seen)
        counts.push_back(count);
    // 20.52 is the 0.1 % critical value of chi-square with 5 degrees of freedom.
    EXPECT_LT(ChiSquare(counts), 20.52);
}

TEST(EnumerableExtension, PickRandomWithACountTakesDistinctElements) {
    std::mt19937 random(5);
    const std::vector<int> items{1, 2, 3, 4, 5};
    auto picked = EnumerableExtension::PickRandom(items, 3, random);
    ASSERT_EQ(picked.size(), 3u);
    // Sorting brings equal values together, so finding no equal neighbours proves that the picks
    // are distinct.
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(std::adjacent_find(picked.begin(), picked.end()), picked.end());
    // Asking for 9 of 5 elements is capped at 5 instead of failing or repeating some.
    EXPECT_EQ(EnumerableExtension::PickRandom(items, 9, random).size(), 5u);
    EXPECT_TRUE(EnumerableExtension::PickRandom(items, 0, random).empty());
}
