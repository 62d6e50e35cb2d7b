// The picture budget's plan, on numbers alone: which sides the pictures of a
// pass are held at within the room the budget leaves.
#include "ui/Canvas/Images/BoardImageCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace zuvo {
namespace {

using Plan = BoardImageCache::SidePlan;

// Measures with the cache's own bytesAt, so the rooms below are in the same unit as held().
qint64 bytes(int sourceSide, int side) { return BoardImageCache::bytesAt(QSize(sourceSide, sourceSide), side); }

// A side of zero or less counts as no bytes.
qint64 held(const std::vector<Plan>& plans)
{
    qint64 total = 0;
    for (const Plan& p : plans)
        total += p.side > 0 ? BoardImageCache::bytesAt(p.source, p.side) : 0;
    return total;
}

std::vector<int> sides(const std::vector<Plan>& plans)
{
    std::vector<int> result;
    for (const Plan& p : plans)
        result.push_back(p.side);
    return result;
}

TEST(PictureSidePlanTest, PlansSidesWithinTheRoom)
{
    const QSize big(1024, 1024);
    const QSize small(256, 256);
    struct Case {
        const char* name;
        std::vector<Plan> plans;
        qint64 room;
        std::vector<int> expected;
    };
    // The first room is exactly what sides 512 and 256 take, so one halving has to be enough and
    // an exact fit has to be accepted. In the second the 1024 picture alone fills the room, yet
    // the other stops at smallestTrimmedSide, leaving the sum over. The fourth room is one byte
    // short of the old 64 and the new 128 held together.
    const std::vector<Case> cases{
        {"over budget, the largest is halved first",
         {{1024, 1024, 1024, big, false}, {256, 256, 256, small, false}},
         bytes(1024, 512) + bytes(256, 256),
         {512, 256}},
        {"a picture with a decode on its way keeps its side; the others shrink as far as they go",
         {{1024, 1024, 1024, big, true}, {256, 256, 256, small, false}},
         bytes(1024, 1024),
         {1024, BoardImageCache::smallestTrimmedSide}},
        {"room left, a small picture grows a level at a time to what it wants",
         {{64, 256, 64, small, false}},
         bytes(256, 256) * 2,
         {256}},
        {"its first step costs the whole new picture: without that room it stays",
         {{64, 256, 64, small, false}},
         bytes(256, 64) + bytes(256, 128) - 1,
         {64}},
        {"never below the smallest side", {{16, 16, 16, small, false}}, 0, {16}},
    };
    // Taken by value because planSides writes the new sides into the plans, and the cases are
    // const.
    for (Case c : cases) {
        // held() is evaluated before planSides starts, so it totals the starting sides.
        BoardImageCache::planSides(c.plans, c.room, held(c.plans));
        EXPECT_EQ(sides(c.plans), c.expected) << c.name;
    }
}

} // namespace
} // namespace zuvo
