/*
 * Registers callables that return distinct integers under string names, so calling what Find
 * returns shows which registration a name resolves to.
 */
#include "game/level/TypeRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Registry = game::TypeRegistry<std::function<int()>>;

TEST(TypeRegistry, FindsEachRegisteredTypeAndNothingElse) {
    Registry registry;
    registry.Register("rock", [] { return 1; });
    registry.Register("buoy", [] { return 2; });
    // "Rock" differs from the registered "rock" only in case, so expecting 0 pins lookup as
    // case-sensitive.
    const struct {
        const char* type;
        int made; // 0: not registered
    } cases[] = {{"rock", 1}, {"buoy", 2}, {"whirlpool", 0}, {"", 0}, {"Rock", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(registry.Has(c.type), c.made != 0);
        const auto* factory = registry.Find(c.type);
        ASSERT_EQ(factory != nullptr, c.made != 0);
        if (factory) {
            EXPECT_EQ((*factory)(), c.made);
        }
    }
}

TEST(TypeRegistry, ARepeatedNameReplacesItsFactoryAndTypesAreSorted) {
    Registry registry;
    EXPECT_TRUE(registry.Types().empty());
    registry.Register("pine", [] { return 1; });
    registry.Register("bush", [] { return 2; });
    registry.Register("pine", [] { return 3; });
    // "pine" went in first and twice, yet is listed once and after "bush"; a result of 3, not 1,
    // shows the later factory won.
    EXPECT_EQ(registry.Types(), (std::vector<std::string>{"bush", "pine"}));
    EXPECT_EQ((*registry.Find("pine"))(), 3);
}
