/*
 * Exercises a random picker that keeps an internal chance for each item and lowers an item's
 * chance once it is drawn. The adjusted chances used for a draw leave out the item drawn last.
 * Scripted sources pin exact results and the edges of the random range, while seeded generators
 * check long runs and distribution.
 */
#include "game/util/SmartRandomizer.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <deque>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using engine::LogLevel;
using game::SmartRandomizer;
using testsupport::LogCapture;

namespace {

// A random source that plays back the given values, then repeats the last one.
SmartRandomizer<int>::RandomSource Scripted(std::deque<float> values) {
    // The lambda owns its copy of the values and is mutable so that it can consume them. The list
    // must hold at least one value, because the front is read on each call; {0.3, 0.7} plays 0.3,
    // 0.7, 0.7 and so on.
    return [values]() mutable {
        const float r = values.front();
        if (values.size() > 1) values.pop_front();
        return r;
    };
}

// Items run from 0 to n - 1, so an item equals its index and the tests can compare drawn items and
// drawn indexes alike.
std::vector<int> Items(int n) {
    std::vector<int> items(static_cast<std::size_t>(n));
    std::iota(items.begin(), items.end(), 0);
    return items;
}

} // namespace

TEST(SmartRandomizer, WorkedExampleOfFourItems) {
    SmartRandomizer<int> randomizer(Items(4), Scripted({0.0f}));
    for (float chance : randomizer.GetAdjustedChances())
        EXPECT_FLOAT_EQ(chance, 0.25f);
    EXPECT_EQ(randomizer.GetRandomIterator(), 0);
    const auto& chances = randomizer.GetInternalChances();
    // Item 0 falls from 1/4 to 3/16, and the 1/16 it loses is shared by the other three: 1/4 +
    // 1/48 = 13/48. The sum stays 1.
    EXPECT_FLOAT_EQ(chances[0], 3.0f / 16.0f);
    for (int i = 1; i < 4; ++i)
        EXPECT_FLOAT_EQ(chances[static_cast<std::size_t>(i)], 13.0f / 48.0f);
    const auto adjusted = randomizer.GetAdjustedChances();
    // Item 0 was drawn last and is left out. The others are scaled back up to a sum of 1: 13/48
    // out of 39/48 is 1/3.
    EXPECT_FLOAT_EQ(adjusted[0], 0.0f);
    for (int i = 1; i < 4; ++i)
        EXPECT_FLOAT_EQ(adjusted[static_cast<std::size_t>(i)], 1.0f / 3.0f);
}

TEST(SmartRandomizer, ItemFarAboveItsShareFallsBackToItExactly) {
    SmartRandomizer<int> randomizer(Items(4), Scripted({0.0f}));
    // Drawing the others again and again lifts item 0 well above a quarter.
    while (randomizer.GetInternalChances()[0] <= 0.25f + 0.075f)
        for (int other = 1; other < 4; ++other)
            randomizer.AdjustInternalChances(other);
    // From above 0.325 the chance must land on 0.25 itself, not on a reduced value, which is why
    // the comparison is exact. AdjustInternalChances is called directly, so no random value is
    // involved.
    randomizer.AdjustInternalChances(0);
    EXPECT_EQ(randomizer.GetInternalChances()[0], 0.25f);
}

TEST(SmartRandomizer, NeverDrawsTheSameItemTwiceInARow) {
    // With 2 items the rule leaves a single choice, so the draws must alternate strictly; larger
    // counts leave room for chance.
    for (int n : {2, 3, 5, 8}) {
        SCOPED_TRACE(n);
        std::mt19937 random(static_cast<unsigned>(n));
        SmartRandomizer<int> randomizer(Items(n), SmartRandomizer<int>::UniformFrom(random));
        // No item is -1, so the first draw can never count as a repeat.
        int previous = -1;
        for (int i = 0; i < 20000; ++i) {
            const int drawn = randomizer.GetRandomItem();
            ASSERT_NE(drawn, previous) << "draw " << i;
            previous = drawn;
        }
    }
}

// The fault: the walk accepted a zero chance, so r = 0 drew the first item again when it was the last one
// drawn, and a sum left short of r = 1 by rounding fell back to the last item even when it had just been
// drawn.
TEST(SmartRandomizer, EdgesOfTheRandomRangeNeverRepeatTheLastItem) {
    {
        // With r fixed at 0 the walk takes the first item that has a chance: 0 at first, then 1,
        // because 0 has just been drawn.
        SmartRandomizer<int> randomizer(Items(3), Scripted({0.0f}));
        EXPECT_EQ(randomizer.GetRandomIterator(), 0);
        EXPECT_EQ(randomizer.GetRandomIterator(), 1);
    }
    {
        // Sevenths have no exact binary form, so seven items make it likely that the running sum
        // misses 1.
        SmartRandomizer<int> randomizer(Items(7), Scripted({1.0f}));
        int previous = -1;
        for (int i = 0; i < 50; ++i) {
            const int drawn = randomizer.GetRandomIterator();
            ASSERT_NE(drawn, previous) << "draw " << i;
            previous = drawn;
        }
    }
}

TEST(SmartRandomizer, ChancesStayAFairSplitAfterManyDraws) {
    for (int n : {2, 3, 7}) {
        SCOPED_TRACE(n);
        std::mt19937 random(99);
        SmartRandomizer<int> randomizer(Items(n), SmartRandomizer<int>::UniformFrom(random));
        for (int i = 0; i < 50000; ++i) {
            randomizer.GetRandomIterator();
            // The draw comes before this test, so all 50000 draws happen and only the check is
            // thinned out.
            if (i % 97 != 0) continue;
            // Summing in double keeps the check from adding float rounding of its own; the
            // tolerance is for drift built up inside the randomizer.
            double sum = 0.0;
            for (float chance : randomizer.GetInternalChances()) {
                ASSERT_GE(chance, 0.0f);
                sum += chance;
            }
            ASSERT_NEAR(sum, 1.0, 1e-4) << "draw " << i;
        }
    }
}

TEST(SmartRandomizer, FirstDrawIsUniform) {
    std::mt19937 random(4242);
    std::vector<int> counts(4, 0);
    for (int i = 0; i < 40000; ++i) {
        // A new randomizer is needed for each sample, since later draws depend on earlier ones.
        // All of them share one generator, which has to advance between them or every first draw
        // would be the same.
        SmartRandomizer<int> randomizer(Items(4), SmartRandomizer<int>::UniformFrom(random));
        ++counts[static_cast<std::size_t>(randomizer.GetRandomItem())];
    }
    double chiSquare = 0.0;
    for (int c : counts)
        chiSquare += (c - 10000.0) * (c - 10000.0) / 10000.0;
    // 16.27 is the 0.1 % critical value of chi-square with 3 degrees of freedom.
    EXPECT_LT(chiSquare, 16.27);
}

// With a single item the rule against repeats has to give way, as leaving out the last item would
// leave nothing to draw.
TEST(SmartRandomizer, OneItemIsDrawnEveryTime) {
    std::mt19937 random(3);
    SmartRandomizer<std::string> randomizer(std::vector<std::string>{"solo"},
                                            SmartRandomizer<std::string>::UniformFrom(random));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(randomizer.GetRandomItem(), "solo");
}

TEST(SmartRandomizer, GetItemByIteratorClampsAndIsNoDraw) {
    const std::vector<int> source{10, 20, 30};
    SmartRandomizer<int> randomizer(source, Scripted({0.5f}));
    // A copy, so that it still holds the old chances when compared below.
    const auto before = randomizer.GetInternalChances();
    // Indexes below 0 give the first item and those past the end the last one.
    EXPECT_EQ(randomizer.GetItemByIterator(-1), 10);
    EXPECT_EQ(randomizer.GetItemByIterator(1), 20);
    EXPECT_EQ(randomizer.GetItemByIterator(3), 30);
    EXPECT_EQ(randomizer.GetInternalChances(), before);
    // Before any draw no item is left out, so adjusted and internal chances are equal. A lookup
    // that counted as a draw would break this.
    EXPECT_EQ(randomizer.GetAdjustedChances(), before);
    EXPECT_EQ(randomizer.GetItemCount(), 3);
}

TEST(SmartRandomizer, ItemsAreCopiedAtConstruction) {
    std::vector<int> source{1, 2};
    SmartRandomizer<int> randomizer(source, Scripted({0.0f}));
    // Neither changing an element nor growing the caller's vector may reach the randomizer.
    source[0] = 99;
    source.push_back(3);
    EXPECT_EQ(randomizer.GetItemCount(), 2);
    EXPECT_EQ(randomizer.GetItemByIterator(0), 1);
}

TEST(SmartRandomizer, OutOfRangeAdjustmentIsLoggedAndChangesNothing) {
    SmartRandomizer<int> randomizer(Items(4), Scripted({0.0f}));
    const auto before = randomizer.GetInternalChances();
    LogCapture log;
    // -1 and 4 are the nearest indexes on either side of the valid range 0 to 3. Unlike a lookup,
    // an adjustment does not clamp: it logs an error and returns.
    randomizer.AdjustInternalChances(-1);
    randomizer.AdjustInternalChances(4);
    EXPECT_EQ(log.Count(LogLevel::Error, "Iterator out of range: -1 for array _chanceArray[4]."), 1)
        << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error, "Iterator out of range: 4 for array _chanceArray[4]."), 1)
        << log.Dump();
    EXPECT_EQ(randomizer.GetInternalChances(), before);
}

TEST(SmartRandomizer, EmptyRandomizerHasNothingToDraw) {
    // Capturing starts before construction, so an index error logged while building the empty
    // randomizer would also be counted.
    LogCapture log;
    SmartRandomizer<int> randomizer(std::vector<int>{}, Scripted({0.5f}));
    EXPECT_THROW(randomizer.GetRandomItem(), std::out_of_range);
    // Clamping cannot help here, because an empty list has no nearest item. This call adds no
    // index error to the one from the draw.
    EXPECT_THROW(randomizer.GetItemByIterator(0), std::out_of_range);
    EXPECT_EQ(log.Count(LogLevel::Error, "Iterator out of range: -1 for array _chanceArray[0]."), 1);
}
