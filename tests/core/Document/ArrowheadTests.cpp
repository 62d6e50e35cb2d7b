/*
 * Checks the geometry of arrowheads: cutting a given length off the end of a polyline, and placing
 * the tip, wings and notch of a head, including on bent lines and lines with no length.
 */
#include "core/Document/Connectors/Arrowhead.h"

#include "core/Document/GeometryTestItems.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zuvo {
namespace {

using namespace geometrytest;
using Path = std::vector<Point>;

// The corner line is 20 long. Cutting 15 drops the last segment of 10 and takes 5 off the first,
// ending at (5, 0); cutting 20 or more leaves the start point. A repeated end point has no length
// and is dropped on the way.
TEST(PolylineTrim, RemovesWholeSegmentsAndCutsTheLast)
{
    const Path corner{{0, 0}, {10, 0}, {10, 10}};
    EXPECT_EQ(trimPolylineEnd(corner, 15), (Path{{0, 0}, {5, 0}}));
    EXPECT_EQ(trimPolylineEnd(corner, 20), (Path{{0, 0}}));
    EXPECT_EQ(trimPolylineEnd(corner, 100), (Path{{0, 0}}));
    EXPECT_EQ(trimPolylineEnd(corner, 0), corner);
    EXPECT_EQ(trimPolylineEnd({{0, 0}, {4, 0}, {4, 0}}, 1), (Path{{0, 0}, {3, 0}}));
    EXPECT_TRUE(trimPolylineEnd({}, 5).empty());
    // A negative or unknown length leaves the line as it is.
    EXPECT_EQ(trimPolylineEnd(corner, -5), corner);
    EXPECT_EQ(trimPolylineEnd(corner, std::nan("")), corner);
}

TEST(Arrowheads, HeadIsAtMostNearlyHalfTheLine)
{
    // The requested 18 is capped at 0.45 * 20 = 9, so the wings sit at x = 20 - 9 = 11, half of 9
    // to either side.
    const auto head = arrowheadGeometry({{0, 0}, {20, 0}}, 18);
    ASSERT_TRUE(head.has_value());
    expectNear(head->tip, {20, 0});
    expectNear(head->firstWing, {11, -4.5});
    expectNear(head->secondWing, {11, 4.5});
    expectNear(head->notch, {20 - 0.72 * 9, 0});
}

TEST(Arrowheads, FollowTheFinalDirectionAcrossCorners)
{
    // 4 units of the requested 10 lie on the final segment: the base is cut back
    // onto the first segment and the head points along the chord.
    const auto head = arrowheadGeometry({{0, 0}, {100, 0}, {100, 4}}, 10);
    ASSERT_TRUE(head.has_value());
    expectNear(head->tip, {100, 4});
    // The final segment supplies 4 units and the first the other 6, so the base is at x = 100 - 6
    // = 94. The chord is shorter than 10, yet notch and wings are still measured from the
    // requested length: 0.72 * 10 and 10.
    const Point base{94, 0};
    const Point u = (head->tip - base) * (1 / distance(head->tip, base));
    expectNear(head->notch, head->tip - u * 7.2);
    EXPECT_NEAR(distance(head->firstWing, head->secondWing), 10, 1e-9);
}

TEST(Arrowheads, NoHeadOnALineWithoutLength)
{
    EXPECT_FALSE(arrowheadGeometry({}, 10).has_value());
    EXPECT_FALSE(arrowheadGeometry({{1, 1}}, 10).has_value());
    EXPECT_FALSE(arrowheadGeometry({{1, 1}, {1, 1}}, 10).has_value());
    EXPECT_FALSE(arrowheadGeometry({{0, 0}, {10, 0}}, 0).has_value());
    EXPECT_FALSE(arrowheadGeometry({{0, 0}, {10, 0}}, std::nan("")).has_value());
}

} // namespace
} // namespace zuvo
