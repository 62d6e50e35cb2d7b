#include "core/Document/Layout/CullingIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <limits>

namespace zuvo {
namespace {

using Cell = CullingIndex::Cell;
using Ids = std::vector<std::int64_t>;

constexpr double inf = std::numeric_limits<double>::infinity();

CullingIndex indexOf(const std::vector<std::pair<std::int64_t, Rect>>& entries) { return CullingIndex(entries, 1024); }

TEST(CullingIndexCells, CoverCellsColumnByColumnIncludingTheFarEdges)
{
    EXPECT_EQ(CullingIndex::coveredCells(Rect(-1, -1, 2, 2), 1024),
              (std::vector<Cell>{{-1, -1}, {-1, 0}, {0, -1}, {0, 0}}));
    // The right edge on a boundary reaches into the next column; -1024..-1 does not.
    EXPECT_EQ(CullingIndex::coveredCells(Rect(0, 0, 1024, 10), 1024), (std::vector<Cell>{{0, 0}, {1, 0}}));
    EXPECT_EQ(CullingIndex::coveredCells(Rect(-1024, 5, 1023, 10), 1024), (std::vector<Cell>{{-1, 0}}));
    // A rectangle stored with a negative size is standardised first.
    EXPECT_EQ(CullingIndex::coveredCells(Rect(10, 10, -20, -20), 1024),
              CullingIndex::coveredCells(Rect(-10, -10, 20, 20), 1024));
}

TEST(CullingIndexCells, UnplaceableRectanglesCoverNothing)
{
    const double huge = 1e300;
    for (const Rect& rect : {Rect::null(), Rect(0, 0, inf, 10), Rect(0, 0, 10, std::nan("")), Rect(huge, 0, 10, 10),
                             Rect(-huge, -huge, 10, 10)}) {
        EXPECT_FALSE(CullingIndex::cellRange(rect, 1024).has_value());
        EXPECT_TRUE(CullingIndex::coveredCells(rect, 1024).empty());
    }
    EXPECT_FALSE(CullingIndex::cellRange(Rect(0, 0, 1, 1), 0).has_value());
    EXPECT_FALSE(CullingIndex::cellRange(Rect(0, 0, 1, 1), -1024).has_value());
}

TEST(CullingIndexCells, CellNumbersMustFitSixtyFourBits)
{
    // 2^63 - 1024 is the largest cell number a double can name below 2^63.
    const double lastFitting = 9223372036854774784.0 * 1024;
    const double firstTooLarge = 9223372036854775808.0 * 1024;
    EXPECT_EQ(CullingIndex::coveredCells(Rect(lastFitting, 0, 1, 1), 1024).size(), 1u);
    EXPECT_TRUE(CullingIndex::coveredCells(Rect(firstTooLarge, 0, 1, 1), 1024).empty());
    EXPECT_EQ(CullingIndex::coveredCells(Rect(-firstTooLarge, 0, 1, 1), 1024).size(), 1u); // -2^63 fits
}

TEST(CullingIndexQuery, EmptyIndexFindsNothing)
{
    const CullingIndex index;
    EXPECT_TRUE(index.query(Rect(-1e6, -1e6, 2e6, 2e6)).empty());
}

TEST(CullingIndexQuery, ReturnsEachIntersectingIdOnceInAscendingOrder)
{
    const CullingIndex index = indexOf({
        {7, Rect(100, 100, 10, 10)},
        {3, Rect(2000, 100, 10, 10)},
        {5, Rect(-500, -500, 1200, 1200)}, // spans four cells
        {9, Rect(900, 900, 50, 50)},       // in a covered cell, but outside the query
    });
    EXPECT_EQ(index.query(Rect(0, 0, 2100, 800)), (Ids{3, 5, 7}));
    EXPECT_EQ(index.query(Rect(-600, -600, 2000, 2000)), (Ids{5, 7, 9}));
}

TEST(CullingIndexQuery, TouchingEdgesCount)
{
    const CullingIndex index = indexOf({{1, Rect(0, 0, 10, 10)}, {2, Rect(20, 20, 0, 0)}});
    EXPECT_EQ(index.query(Rect(10, 10, 5, 5)), (Ids{1}));
    EXPECT_EQ(index.query(Rect(15, 15, 5, 5)), (Ids{2})); // a zero-size rectangle at a corner
}

TEST(CullingIndexQuery, UnplaceableQueriesAndEntriesFindNothing)
{
    const CullingIndex index = indexOf({{1, Rect(0, 0, 10, 10)}, {2, Rect::null()}, {3, Rect(0, 0, inf, 10)}});
    EXPECT_EQ(index.size(), 3u); // stored, but never found
    EXPECT_EQ(index.query(Rect(-100, -100, 200, 200)), (Ids{1}));
    EXPECT_TRUE(index.query(Rect::null()).empty());
    EXPECT_TRUE(index.query(Rect(0, 0, inf, 10)).empty());
}

TEST(CullingIndexQuery, ReinsertedIdUsesItsLatestRectangle)
{
    CullingIndex index = indexOf({{4, Rect(0, 0, 10, 10)}});
    index.insert(4, Rect(5000, 5000, 10, 10));
    EXPECT_TRUE(index.query(Rect(0, 0, 20, 20)).empty());
    EXPECT_EQ(index.query(Rect(4990, 4990, 30, 30)), (Ids{4}));
    EXPECT_EQ(index.query(Rect(0, 0, 6000, 6000)), (Ids{4}));
}

TEST(CullingIndexOversized, HugeRectangleIsKeptApartAndStillFound)
{
    // One item scaled to a billion units would otherwise fill ~10^12 cells.
    const CullingIndex index = indexOf({{1, Rect(-1e9, -1e9, 2e9, 2e9)}, {2, Rect(10, 10, 5, 5)}});
    EXPECT_EQ(index.oversized(), (Ids{1}));
    EXPECT_EQ(index.cellCount(), 1u);
    EXPECT_EQ(index.query(Rect(0, 0, 100, 100)), (Ids{1, 2}));
    EXPECT_EQ(index.query(Rect(5e8, 5e8, 10, 10)), (Ids{1}));
    EXPECT_TRUE(index.query(Rect(2e9, 0, 10, 10)).empty());
}

TEST(CullingIndexOversized, BoundaryBetweenCellListsAndOversizedList)
{
    // 32 × 32 cells stay in the grids; 33 × 32 go to the oversized list.
    const CullingIndex index = indexOf(
        {{1, Rect(0, 0, 31 * 1024 + 1, 31 * 1024 + 1)}, {2, Rect(0, 0, 32 * 1024 + 1, 31 * 1024 + 1)}});
    EXPECT_EQ(index.oversized(), (Ids{2}));
    EXPECT_LE(index.cellCount(), 4u); // filed in a coarser grid, not in 1024 cells
    EXPECT_EQ(index.query(Rect(100, 100, 1, 1)), (Ids{1, 2}));
}

TEST(CullingIndexQuery, HugeQueryOverSparseIndexWalksOnlyStoredCells)
{
    const CullingIndex index = indexOf({{1, Rect(0, 0, 10, 10)}, {2, Rect(1e12, 1e12, 10, 10)}});
    // About 10^24 cells: answered from the two stored cells, not by visiting each.
    EXPECT_EQ(index.query(Rect(-1e15, -1e15, 2e15, 2e15)), (Ids{1, 2}));
    EXPECT_EQ(index.query(Rect(5, 5, 1e12, 1e12)), (Ids{1, 2}));
    EXPECT_EQ(index.query(Rect(20, 20, 1e12, 1e12)), (Ids{2}));
}

TEST(CullingIndexLevels, LargeRectanglesAreFiledInAFewCoarseCells)
{
    // A long connector's box, about 600 cells of the finest grid.
    const CullingIndex index = indexOf({{1, Rect(-15000, -10000, 30000, 20000)}, {2, Rect(0, 0, 100, 100)}});
    EXPECT_LE(index.cellCount(), 5u);
    EXPECT_TRUE(index.oversized().empty());
    EXPECT_EQ(index.query(Rect(14000, 9000, 10, 10)), (Ids{1}));
    EXPECT_EQ(index.query(Rect(50, 50, 10, 10)), (Ids{1, 2}));
    EXPECT_TRUE(index.query(Rect(15001, 0, 10, 10)).empty());
}

// The index answers exactly what a scan of every stored rectangle answers.
TEST(CullingIndexQuery, AgreesWithAFullScanOnRandomRectangles)
{
    std::mt19937 random(7);
    const auto uniform = [&](double lo, double hi) {
        return lo + (hi - lo) * (static_cast<double>(random()) / static_cast<double>(std::mt19937::max()));
    };
    const auto randomRect = [&] {
        const double scale = std::pow(10.0, uniform(0, 6.5)); // from a few units to millions
        return Rect(uniform(-1e5, 1e5), uniform(-1e5, 1e5), uniform(-scale, scale), uniform(-scale, scale));
    };
    std::vector<std::pair<std::int64_t, Rect>> entries;
    for (std::int64_t id = 0; id < 3000; ++id)
        entries.emplace_back(id * 7 % 3001, randomRect());
    const CullingIndex index = indexOf(entries);
    for (int q = 0; q < 300; ++q) {
        const Rect query = randomRect();
        Ids expected;
        for (const auto& [id, rect] : entries)
            if (rect.intersects(query))
                expected.push_back(id);
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(index.query(query), expected) << q;
    }
}

// Moving and removing entries leaves the index answering every query as an index
// built from the final rectangles does: small boxes, boxes spanning coarse cells,
// oversized ones, and moves between all three.
TEST(CullingIndexUpdate, MovedAndRemovedEntriesAnswerAsARebuiltIndex)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-20000, 20000);
    std::uniform_int_distribution<int> sizeClass(0, 3);
    const auto randomRect = [&] {
        const double extent[] = {50, 3000, 40000, 2000000};
        const double size = extent[sizeClass(random)];
        return Rect(coordinate(random), coordinate(random), size, size / 2);
    };
    std::vector<std::pair<std::int64_t, Rect>> entries;
    for (std::int64_t id = 0; id < 300; ++id)
        entries.emplace_back(id, randomRect());
    CullingIndex live = indexOf(entries);
    std::uniform_int_distribution<std::int64_t> anyID(0, 299);
    for (int step = 0; step < 400; ++step) {
        const std::int64_t id = anyID(random);
        const auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == id; });
        if (step % 7 == 0 && entry != entries.end()) {
            live.remove(id);
            entries.erase(entry);
        } else {
            const Rect rect = step % 11 == 0 ? Rect::null() : randomRect();
            live.update(id, rect);
            if (entry == entries.end())
                entries.emplace_back(id, rect);
            else
                entry->second = rect;
        }
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const CullingIndex rebuilt = indexOf(entries);
    ASSERT_EQ(live.size(), rebuilt.size());
    for (const auto& [id, rect] : entries) {
        ASSERT_NE(live.bounds(id), nullptr);
        EXPECT_EQ(*live.bounds(id), rect);
    }
    for (int q = 0; q < 300; ++q) {
        const Rect query = randomRect();
        ASSERT_EQ(live.query(query), rebuilt.query(query)) << q;
    }
    EXPECT_EQ(live.bounds(1000), nullptr);
    live.remove(1000); // an id never stored: nothing happens
    EXPECT_EQ(live.size(), rebuilt.size());
}

} // namespace
} // namespace zuvo
