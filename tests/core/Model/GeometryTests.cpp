/*
 * Pins down how Rect's union, intersection, standardising and two forms of contains treat null,
 * zero-size and negative-size rectangles. Null and empty are separate states: null drops out of a
 * union, while an empty rectangle still has a position and can stretch one. The point and
 * rectangle forms of contains follow different edge rules, so each has its own table of cases. The
 * tests share no state and can run in any order.
 */
#include "core/Model/Geometry/Rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using zuvo::Point;
using zuvo::Rect;

TEST(Rect, NullIsTheIdentityOfUnion)
{
    // Zero size, but away from the origin: if null were treated as an ordinary zero rectangle at
    // (0, 0), the union would be Rect(0, 0, 1, 2) instead of r.
    const Rect r(1, 2, 0, 0);
    EXPECT_EQ(Rect::null().united(r), r);
    EXPECT_EQ(r.united(Rect::null()), r);
    EXPECT_TRUE(Rect::null().united(Rect::null()).isNull());
}

TEST(Rect, ZeroSizeRectanglesTakePartInUnionAndIntersection)
{
    const Rect line(5, 0, 0, 10); // zero width
    // The line stretches the unit square's right edge from 1 to 5 and its bottom edge from 1 to
    // 10. Skipping empty operands would leave the square unchanged.
    EXPECT_EQ(line.united(Rect(0, 0, 1, 1)), Rect(0, 0, 5, 10));
    EXPECT_TRUE(line.intersects(Rect(0, 0, 10, 10)));
    EXPECT_EQ(line.intersected(Rect(0, 0, 10, 10)), Rect(5, 0, 0, 10));
}

TEST(Rect, DisjointIntersectionIsNullAndTouchingIsEdge)
{
    EXPECT_TRUE(Rect(0, 0, 1, 1).intersected(Rect(2, 2, 1, 1)).isNull());
    // The squares meet at x = 1, so the overlap runs from x = 1 to x = 1 with height 1: empty, but
    // still placed. The pair above leaves a gap between 1 and 2, which gives null.
    const Rect edge = Rect(0, 0, 1, 1).intersected(Rect(1, 0, 1, 1));
    EXPECT_FALSE(edge.isNull());
    EXPECT_TRUE(edge.isEmpty());
}

TEST(Rect, NegativeSizesAreStandardised)
{
    // From 10, a width of -4 reaches 6 and a height of -6 reaches 4, hence the origin (6, 4). The
    // later checks query r itself, not its standardised form, so each accessor has to allow for
    // the sign.
    const Rect r(10, 10, -4, -6);
    EXPECT_EQ(r.standardized(), Rect(6, 4, 4, 6));
    EXPECT_DOUBLE_EQ(r.minX(), 6);
    EXPECT_DOUBLE_EQ(r.maxY(), 10);
    EXPECT_TRUE(r.contains(Point{7, 5}));
}

// Containment is half-open, as in Core Graphics: a rectangle holds the points
// of its left and top edges but not those of its right and bottom edges, so
// rectangles that tile the plane share no point; empty and null ones hold none.
TEST(Rect, ContainsThePointsOfItsLeftAndTopEdgesButNotItsRightAndBottom)
{
    struct Case {
        const char* name;
        Rect rect;
        Point point;
        bool inside;
    };
    const Rect r(10, 20, 30, 40); // x from 10 to 40, y from 20 to 60
    // Covers the same area as r but starts from the bottom-right corner: 40 - 30 = 10 and 60 - 40
    // = 20. Its left edge is therefore at 10, not at its stored x.
    const Rect flipped(40, 60, -30, -40);
    // The nextafter cases lie one representable double from an edge, so even a tiny tolerance in
    // the comparison would fail them.
    const std::vector<Case> cases{
        {"inside", r, {25, 30}, true},
        {"the top-left corner", r, {10, 20}, true},
        {"on the left edge", r, {10, 45}, true},
        {"on the top edge", r, {25, 20}, true},
        {"just inside the right edge", r, {std::nextafter(40.0, 0.0), 30}, true},
        {"just inside the bottom edge", r, {25, std::nextafter(60.0, 0.0)}, true},
        {"on the right edge", r, {40, 30}, false},
        {"on the bottom edge", r, {25, 60}, false},
        {"the top-right corner", r, {40, 20}, false},
        {"the bottom-left corner", r, {10, 60}, false},
        {"the bottom-right corner", r, {40, 60}, false},
        {"just outside the left edge", r, {std::nextafter(10.0, 0.0), 30}, false},
        {"just outside the top edge", r, {25, std::nextafter(20.0, 0.0)}, false},
        {"past the right edge", r, {41, 30}, false},
        {"past the bottom edge", r, {25, 61}, false},
        {"negative size, on its left edge", flipped, {10, 30}, true},
        {"negative size, on its right edge", flipped, {40, 30}, false},
        {"negative size, on its bottom edge", flipped, {25, 60}, false},
        {"zero width, on its line", Rect(10, 20, 0, 40), {10, 30}, false},
        {"zero height, on its line", Rect(10, 20, 30, 0), {25, 20}, false},
        {"zero size, at its point", Rect(10, 20, 0, 0), {10, 20}, false},
        {"null", Rect::null(), {0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rect.contains(c.point), c.inside) << c.name;
}

// A rectangle contains those that lie within its edges, its right and bottom
// edges included; a null rectangle contains none and is contained by none.
TEST(Rect, ContainsTheRectanglesWithinItsEdges)
{
    struct Case {
        const char* name;
        Rect outer;
        Rect inner;
        bool inside;
    };
    const Rect r(10, 20, 30, 40);
    // The right edge is at 40: an inner rectangle ending at 30 + 10 = 40 passes, one ending at 31
    // + 10 = 41 does not. The zero-size one at (40, 60) is contained although the point (40, 60)
    // is not, so this form cannot be built from point checks on the corners.
    const std::vector<Case> cases{
        {"itself", r, r, true},
        {"flush with its right and bottom edges", r, Rect(30, 50, 10, 10), true},
        {"a zero-size one at its bottom-right corner", r, Rect(40, 60, 0, 0), true},
        {"a line along its right edge", r, Rect(40, 20, 0, 40), true},
        {"past its right edge", r, Rect(31, 30, 10, 5), false},
        {"past its bottom edge", r, Rect(20, 51, 5, 10), false},
        {"past its left edge", r, Rect(9, 30, 5, 5), false},
        {"past its top edge", r, Rect(20, 19, 5, 5), false},
        {"of negative size, within it", r, Rect(40, 60, -30, -40), true},
        {"a null one", r, Rect::null(), false},
        {"in a null one", Rect::null(), r, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.outer.contains(c.inner), c.inside) << c.name;
}
