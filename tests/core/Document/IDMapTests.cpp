/*
 * Checks IDMap against the behaviour of standard maps. The first test applies the same random
 * operations to an IDMap and a std::map and compares the results; the others cover equality,
 * clearing and reserving with fixed values.
 */
#include "core/Document/Layout/IDMap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <stdexcept>
#include <string>

namespace zuvo {
namespace {

TEST(IDMap, BehavesLikeAMapUnderRandomInsertionsAndErasures)
{
    IDMap<std::string> map;
    std::map<std::int64_t, std::string> reference;
    // The fixed seed repeats the same sequence on every run, so a failure can be reproduced.
    std::mt19937 random(11);
    for (int step = 0; step < 20000; ++step) {
        // Few distinct keys, many collisions and erasures, negative ids included.
        const std::int64_t key = static_cast<std::int64_t>(random() % 300) - 100;
        switch (random() % 4) {
        case 0:
            EXPECT_EQ(map.erase(key), reference.erase(key));
            break;
        case 1:
            // A missing key first gets an empty string, so this step inserts as well as changes.
            map[key] += "x";
            reference[key] += "x";
            break;
        // Two of the four cases land here. An existing value must survive, and the returned flag
        // tells whether the key was new.
        default: {
            const std::string value = std::to_string(step);
            EXPECT_EQ(map.try_emplace(key, value).second, reference.try_emplace(key, value).second);
        }
        }
    }
    ASSERT_EQ(map.size(), reference.size());
    for (const auto& [key, value] : reference) {
        ASSERT_TRUE(map.contains(key)) << key;
        EXPECT_EQ(map.at(key), value);
    }
    std::size_t visited = 0;
    for (const auto& [key, value] : map) {
        EXPECT_EQ(reference.at(key), value);
        ++visited;
    }
    // The count catches an entry visited twice or skipped, which the lookups in the loop would
    // miss.
    EXPECT_EQ(visited, reference.size());
    // Keys run from -100 to 199, so 1000 was never inserted.
    EXPECT_EQ(map.find(1000), map.end());
    EXPECT_THROW(map.at(1000), std::out_of_range);
}

TEST(IDMap, EqualityIgnoresOrder)
{
    IDMap<int> a{{1, 10}, {2, 20}, {3, 30}};
    IDMap<int> b;
    b.emplace(3, 30);
    b.emplace(1, 10);
    b.emplace(2, 20);
    EXPECT_EQ(a, b);
    b.insert_or_assign(2, 21);
    EXPECT_NE(a, b);
    b.erase(2);
    EXPECT_NE(a, b);
    EXPECT_EQ(b.count(2), 0u);
    EXPECT_FALSE(b.emplace(1, 99).second);
    EXPECT_EQ(b.at(1), 10);
}

TEST(IDMap, ClearAndReserveKeepItUsable)
{
    IDMap<int> map;
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find(5), map.end());
    EXPECT_EQ(map.erase(5), 0u);
    map.reserve(1000);
    // Multiples of 1024 share their low ten bits, which makes them collide if slots are picked
    // from low bits alone.
    for (int i = 0; i < 1000; ++i)
        map.emplace(i * 1024, i);
    EXPECT_EQ(map.size(), 1000u);
    EXPECT_EQ(map.at(999 * 1024), 999);
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.contains(0));
    map[7] = 3;
    EXPECT_EQ(map.at(7), 3);
}

} // namespace
} // namespace zuvo
