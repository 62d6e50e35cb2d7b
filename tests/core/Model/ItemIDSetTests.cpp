// The flat set of item ids behind the unique-id step of pasted payloads.
#include "core/Model/Items/ItemIDSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

using namespace zuvo;

TEST(ItemIDSet, HoldsEveryIDOnceTheExtremesAndTheEmptyMarkerIncluded)
{
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    ItemIDSet set(4);
    for (const std::int64_t id : {lowest, highest, std::int64_t(0), std::int64_t(-1), std::int64_t(1)}) {
        EXPECT_FALSE(set.contains(id)) << id;
        EXPECT_TRUE(set.insert(id)) << id;
        EXPECT_TRUE(set.contains(id)) << id;
        EXPECT_FALSE(set.insert(id)) << id;
    }
    EXPECT_EQ(set.size(), 5u);
    EXPECT_FALSE(set.contains(lowest + 1));
    EXPECT_FALSE(set.contains(highest - 1));
}

// Ids that share their low bits (multiples of a large power of two), and more
// of them than the set was sized for: it grows and keeps them all.
TEST(ItemIDSet, KeepsCollidingIDsAndGrowsPastTheExpectedCount)
{
    ItemIDSet set(16);
    std::set<std::int64_t> model;
    for (std::int64_t i = 0; i < 5000; ++i) {
        const std::int64_t id = (i % 3000) << 20;
        EXPECT_EQ(set.insert(id), model.insert(id).second) << id;
    }
    EXPECT_EQ(set.size(), model.size());
    for (std::int64_t i = 0; i < 3100; ++i)
        EXPECT_EQ(set.contains(i << 20), i < 3000) << i;
}
