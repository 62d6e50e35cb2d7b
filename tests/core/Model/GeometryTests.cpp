#include "core/Model/Geometry/Rect.h"

#include <gtest/gtest.h>

using zuvo::Point;
using zuvo::Rect;

TEST(Rect, NullIsTheIdentityOfUnion)
{
    const Rect r(1, 2, 0, 0);
    EXPECT_EQ(Rect::null().united(r), r);
    EXPECT_EQ(r.united(Rect::null()), r);
    EXPECT_TRUE(Rect::null().united(Rect::null()).isNull());
}

TEST(Rect, ZeroSizeRectanglesTakePartInUnionAndIntersection)
{
    const Rect line(5, 0, 0, 10); // zero width
    EXPECT_EQ(line.united(Rect(0, 0, 1, 1)), Rect(0, 0, 5, 10));
    EXPECT_TRUE(line.intersects(Rect(0, 0, 10, 10)));
    EXPECT_EQ(line.intersected(Rect(0, 0, 10, 10)), Rect(5, 0, 0, 10));
}

TEST(Rect, DisjointIntersectionIsNullAndTouchingIsEdge)
{
    EXPECT_TRUE(Rect(0, 0, 1, 1).intersected(Rect(2, 2, 1, 1)).isNull());
    const Rect edge = Rect(0, 0, 1, 1).intersected(Rect(1, 0, 1, 1));
    EXPECT_FALSE(edge.isNull());
    EXPECT_TRUE(edge.isEmpty());
}

TEST(Rect, NegativeSizesAreStandardised)
{
    const Rect r(10, 10, -4, -6);
    EXPECT_EQ(r.standardized(), Rect(6, 4, 4, 6));
    EXPECT_DOUBLE_EQ(r.minX(), 6);
    EXPECT_DOUBLE_EQ(r.maxY(), 10);
    EXPECT_TRUE(r.contains(Point{7, 5}));
}
