/*
 * Checks the geometry behind resize handles: resizeRotated turns a start layout, a handle,
 * options, a pointer and a minimum side into a new centre and size, and the handle functions give
 * directions and places. A table covers an unrotated box, where each result can be worked out by
 * hand. Separate tests cover rotation, zero sides and overflow. Resizing without the centre option
 * keeps the opposite side or corner fixed, so a change of size also shifts the centre by half of
 * it.
 */
#include "core/Document/Gestures/ResizeMaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <unordered_set>

using namespace zuvo;

namespace {

// Rotation is in degrees, and the fields not set here keep their defaults.
ItemLayout layout(Point center, Size size, double rotation = 0)
{
    ItemLayout l;
    l.center = center;
    l.size = size;
    l.rotation = rotation;
    return l;
}

// The first flag keeps the aspect ratio and the second resizes about the centre.
constexpr ResizeOptions kPlain{};
constexpr ResizeOptions kAspect{true, false};
constexpr ResizeOptions kCenter{false, true};
constexpr ResizeOptions kBoth{true, true};

struct ResizeCase {
    const char* name;
    ResizeHandle handle;
    ResizeOptions options;
    Point pointer;
    ResizeResult expected;
};

// Lets a failing case be reported by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const ResizeCase& c) { return os << c.name; }

class ResizeRotatedTest : public ::testing::TestWithParam<ResizeCase> {};

// All cases start from an unrotated 100 × 50 box centred at the origin, m = 8.
TEST_P(ResizeRotatedTest, GivesCentreAndSize)
{
    // The last argument is the minimum side, 8. A tolerance is used because the results come from
    // floating-point arithmetic.
    const ResizeCase& c = GetParam();
    const ResizeResult r = resizeRotated(layout({0, 0}, {100, 50}), c.handle, c.options, c.pointer, 8);
    EXPECT_NEAR(r.center.x, c.expected.center.x, 1e-9);
    EXPECT_NEAR(r.center.y, c.expected.center.y, 1e-9);
    EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-9);
    EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-9);
}

// Without options the right handle measures from the left edge: -50 to 80 gives width 130 and
// centre 15. From the centre, the half width is 80, so the width is 160. With aspect kept at a
// corner, (70, 40) gives factors 1.2 and 1.3, and the larger makes 130 by 65. In the last case the
// height 25 - 21 = 4 rises to 8 before the factor 8 / 50 = 0.16 is taken, giving width 16. A
// factor taken from 4 would give 8 instead.
INSTANTIATE_TEST_SUITE_P(
    Unrotated, ResizeRotatedTest,
    ::testing::Values(
        ResizeCase{"right edge keeps left edge", ResizeHandle::right, kPlain, {80, 30}, {{15, 0}, {130, 50}}},
        ResizeCase{"right edge from centre", ResizeHandle::right, kCenter, {80, 30}, {{0, 0}, {160, 50}}},
        ResizeCase{"right edge keeping aspect", ResizeHandle::right, kAspect, {80, 30}, {{15, 0}, {130, 65}}},
        ResizeCase{"corner keeping aspect takes larger factor",
                   ResizeHandle::bottomRight,
                   kAspect,
                   {70, 40},
                   {{15, 7.5}, {130, 65}}},
        ResizeCase{"corner without aspect", ResizeHandle::bottomRight, kPlain, {70, 40}, {{10, 7.5}, {120, 65}}},
        ResizeCase{
            "left dragged past fixed side gives minimum", ResizeHandle::left, kPlain, {60, 0}, {{46, 0}, {8, 50}}},
        ResizeCase{
            "top-left keeps bottom-right corner", ResizeHandle::topLeft, kPlain, {-70, -45}, {{-10, -10}, {120, 70}}},
        ResizeCase{"top edge keeps bottom edge and x", ResizeHandle::top, kPlain, {500, -35}, {{0, -5}, {100, 60}}},
        ResizeCase{"bottom edge keeping aspect grows width about centre line",
                   ResizeHandle::bottom,
                   kAspect,
                   {0, 75},
                   {{0, 25}, {200, 100}}},
        ResizeCase{"corner from centre keeping aspect", ResizeHandle::topRight, kBoth, {75, -30}, {{0, 0}, {150, 75}}},
        ResizeCase{
            "minimum applies again after the aspect factor", ResizeHandle::top, kAspect, {0, 21}, {{0, 21}, {16, 8}}}));

TEST(ResizeRotated, QuarterTurnedItemGrowsDownwardsByItsRightHandle)
{
    // Rotated 90 degrees, the item's own right side faces down on screen.
    const ResizeResult r = resizeRotated(layout({0, 0}, {100, 50}, 90), ResizeHandle::right, kPlain, {0, 80}, 8);
    // In the box's own axes the pointer is at x 80, so the width is 130 and the centre moves 15
    // along its own x axis. That axis points down the screen, hence (0, 15).
    EXPECT_NEAR(r.center.x, 0, 1e-9);
    EXPECT_NEAR(r.center.y, 15, 1e-9);
    EXPECT_NEAR(r.size.width, 130, 1e-9);
    EXPECT_NEAR(r.size.height, 50, 1e-9);
}

TEST(ResizeRotated, RotatedCornerKeepsOppositeCornerInPlace)
{
    // An angle that is not a multiple of 90 mixes x and y, so a centre shift applied without
    // turning it would make the fixed corner drift.
    const ItemLayout start = layout({30, -20}, {100, 50}, 37);
    const Point fixedBefore = resizeHandlePosition(start, ResizeHandle::topLeft);
    const ResizeResult r = resizeRotated(start, ResizeHandle::bottomRight, kPlain, {150, 90}, 8);
    // The result holds no rotation, so the start angle is supplied again to locate the corner
    // afterwards.
    const ItemLayout after = layout(r.center, r.size, 37);
    const Point fixedAfter = resizeHandlePosition(after, ResizeHandle::topLeft);
    EXPECT_NEAR(fixedAfter.x, fixedBefore.x, 1e-9);
    EXPECT_NEAR(fixedAfter.y, fixedBefore.y, 1e-9);
}

// With a start width of 0 the factor 80 / 0 has no finite value. The aspect option is then
// ignored: the width follows the pointer to 80, the height stays 50, and the centre moves to 40.
TEST(ResizeRotated, ZeroStartSideIgnoresAspectRatio)
{
    const ResizeResult r = resizeRotated(layout({0, 0}, {0, 50}), ResizeHandle::right, kAspect, {80, 30}, 8);
    EXPECT_EQ(r.size, (Size{80, 50}));
    EXPECT_EQ(r.center, (Point{40, 0}));
}

TEST(ResizeRotated, ZeroSizedStartAndZeroMinimumStayFinite)
{
    for (ResizeHandle h : allResizeHandles) {
        for (ResizeOptions o : {kPlain, kAspect, kCenter, kBoth}) {
            // With every input zero, a ratio of sides would be 0 / 0. The size must come out as
            // exactly zero, not as NaN, for each handle and option set.
            const ResizeResult r = resizeRotated(layout({0, 0}, {0, 0}), h, o, {0, 0}, 0);
            EXPECT_EQ(r.size, (Size{0, 0}));
            EXPECT_TRUE(r.center.isFinite());
        }
    }
}

TEST(ResizeRotated, ExtremeInputsNeverGiveNonFiniteGeometry)
{
    const double big = std::numeric_limits<double>::max();
    // The starts mix sides near the limit of double, a ratio of sides that overflows, a zero size
    // and huge angles. No exact result is pinned, only that it is finite.
    const std::vector<ItemLayout> starts{layout({-1e308, -1e308}, {1e308, 1e308}, 1e300),
                                         layout({0, 0}, {1e-300, 1e300}, 45), layout({1e300, 0}, {0, 0}, -1e300)};
    for (const ItemLayout& start : starts) {
        for (ResizeHandle h : allResizeHandles) {
            for (ResizeOptions o : {kPlain, kAspect, kCenter, kBoth}) {
                for (Point p : {Point{1e308, 1e308}, Point{-big, big}, Point{0, 0}}) {
                    const ResizeResult r = resizeRotated(start, h, o, p, 1e300);
                    EXPECT_TRUE(r.center.isFinite());
                    EXPECT_TRUE(std::isfinite(r.size.width) && std::isfinite(r.size.height));
                }
            }
        }
    }
}

// The distance from -1e308 to 1e308 is 2e308, beyond the largest double. The expected fallback is
// the untouched start geometry, compared exactly because nothing should have been computed into
// it.
TEST(ResizeRotated, OverflowingDragLeavesStartGeometry)
{
    const ItemLayout start = layout({-1e308, 0}, {100, 50});
    const ResizeResult r = resizeRotated(start, ResizeHandle::right, kPlain, {1e308, 0}, 8);
    EXPECT_EQ(r.center, start.center);
    EXPECT_EQ(r.size, start.size);
}

TEST(ResizeHandles, OrderDirectionsAndPlaces)
{
    struct Row {
        ResizeHandle handle;
        ResizeDirection direction;
        Point place; // on an unrotated 100 × 50 box centred at (10, 20)
    };
    // The rows run clockwise from the top-left, with y growing downwards. Each place is the centre
    // plus the direction times half the size, so top-left is (10 - 50, 20 - 25) = (-40, -5).
    const Row rows[] = {
        {ResizeHandle::topLeft, {-1, -1}, {-40, -5}},   {ResizeHandle::top, {0, -1}, {10, -5}},
        {ResizeHandle::topRight, {1, -1}, {60, -5}},    {ResizeHandle::right, {1, 0}, {60, 20}},
        {ResizeHandle::bottomRight, {1, 1}, {60, 45}},  {ResizeHandle::bottom, {0, 1}, {10, 45}},
        {ResizeHandle::bottomLeft, {-1, 1}, {-40, 45}}, {ResizeHandle::left, {-1, 0}, {-40, 20}},
    };
    // Must hold before the loop, which indexes both lists with the same counter.
    ASSERT_EQ(allResizeHandles.size(), std::size(rows));
    const ItemLayout box = layout({10, 20}, {100, 50});
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(allResizeHandles[i], rows[i].handle) << i;
        EXPECT_EQ(resizeDirection(rows[i].handle), rows[i].direction) << i;
        EXPECT_EQ(resizeHandlePosition(box, rows[i].handle), rows[i].place) << i;
        // A corner is a handle with both direction parts non-zero, while an edge has one part
        // zero.
        EXPECT_EQ(isCornerHandle(rows[i].handle), rows[i].direction.rx != 0 && rows[i].direction.ry != 0);
    }
    // Also needs ResizeHandle to be hashable, and shows that no handle is listed twice.
    const std::unordered_set<ResizeHandle> distinct(allResizeHandles.begin(), allResizeHandles.end());
    EXPECT_EQ(distinct.size(), 8u);
}

TEST(ResizeHandles, RotatedHandleTurnsWithTheBox)
{
    // The right handle is 50 from the centre along the box's own x axis, which a quarter turn
    // points down the screen.
    const Point p = resizeHandlePosition(layout({0, 0}, {100, 50}, 90), ResizeHandle::right);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 50, 1e-9);
}

} // namespace
