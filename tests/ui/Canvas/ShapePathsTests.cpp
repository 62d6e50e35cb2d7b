#include "ui/Canvas/Scene/ShapePaths.h"

#include <gtest/gtest.h>

#include <vector>

namespace zuvo {
namespace {

// The points of a path's elements (move, line and curve points alike).
std::vector<QPointF> elementPoints(const QPainterPath& path)
{
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
    return points;
}

// The bounding boxes of the closed sub-paths, in order.
std::vector<QRectF> subpathBounds(const QPainterPath& path)
{
    std::vector<QRectF> boxes;
    for (const QPolygonF& polygon : path.toSubpathPolygons())
        boxes.push_back(polygon.boundingRect());
    return boxes;
}

void expectNear(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.left(), expected.left(), 1e-6);
    EXPECT_NEAR(actual.top(), expected.top(), 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

TEST(ShapePathsTests, RectanglesHaveSharpCornersWithoutRadiusAndRoundOnesWithIt)
{
    const QRectF box(0, 0, 100, 60);
    for (ShapeKind kind : {ShapeKind::rectangle, ShapeKind::roundedRectangle}) {
        const QPainterPath sharp = shapePath(kind, box, 0);
        EXPECT_TRUE(sharp.contains(QPointF(0.5, 0.5)));
        EXPECT_EQ(sharp.boundingRect(), box);
        const QPainterPath round = shapePath(kind, box, 20);
        EXPECT_FALSE(round.contains(QPointF(0.5, 0.5)));
        EXPECT_TRUE(round.contains(QPointF(50, 30)));
        EXPECT_EQ(round.boundingRect(), box);
    }
}

TEST(ShapePathsTests, PolygonsAreFlippedToYDown)
{
    const QRectF box(10, 20, 100, 50);
    // The apex of the triangle is on the top edge on screen (minY here).
    EXPECT_EQ(elementPoints(shapePath(ShapeKind::triangle, box, 0)),
              (std::vector<QPointF>{{60, 20}, {10, 70}, {110, 70}, {60, 20}}));
    EXPECT_EQ(elementPoints(shapePath(ShapeKind::diamond, box, 0)),
              (std::vector<QPointF>{{60, 20}, {110, 45}, {60, 70}, {10, 45}, {60, 20}}));
    expectNear(shapePath(ShapeKind::ellipse, box, 0).boundingRect(), box);
}

TEST(ShapePathsTests, RightArrowOfTwoHundredByHundred)
{
    const QPainterPath arrow = shapePath(ShapeKind::rightArrow, QRectF(0, 0, 200, 100), 0);
    EXPECT_EQ(elementPoints(arrow),
              (std::vector<QPointF>{{0, 25}, {140, 25}, {140, 0}, {200, 50}, {140, 100}, {140, 75}, {0, 75}, {0, 25}}));
    // The shaft spans y 25 to 75; the head starts at x 140.
    EXPECT_TRUE(arrow.contains(QPointF(10, 50)));
    EXPECT_FALSE(arrow.contains(QPointF(10, 20)));
    EXPECT_TRUE(arrow.contains(QPointF(150, 10)));
}

TEST(ShapePathsTests, CloudOfHundredSquareBox)
{
    const QPainterPath cloud = shapePath(ShapeKind::cloud, QRectF(0, 0, 100, 100), 0);
    const std::vector<QRectF> parts = subpathBounds(cloud);
    ASSERT_EQ(parts.size(), 9u);
    // Lobes of diameter 48 on an ellipse of radii 39, the first at the right and
    // the second above it on screen (towards smaller y).
    expectNear(parts[0], QRectF(89 - 24, 50 - 24, 48, 48));
    const double diagonal = 39 * std::sqrt(0.5);
    expectNear(parts[1], QRectF(50 + diagonal - 24, 50 - diagonal - 24, 48, 48));
    expectNear(parts[2], QRectF(50 - 24, 11 - 24, 48, 48));
    expectNear(parts[4], QRectF(11 - 24, 50 - 24, 48, 48));
    expectNear(parts[6], QRectF(50 - 24, 89 - 24, 48, 48));
    // The centre ellipse spans 15 to 85 on both axes.
    expectNear(parts[8], QRectF(15, 15, 70, 70));
}

TEST(ShapePathsTests, CloudFillsOverlapsAsOneArea)
{
    const QPainterPath cloud = cloudPath(QRectF(0, 0, 100, 100));
    EXPECT_EQ(cloud.fillRule(), Qt::WindingFill);
    // Where a lobe overlaps the centre ellipse, and where two lobes overlap, the
    // area is inside (an odd-even fill would leave holes there).
    EXPECT_TRUE(cloud.contains(QPointF(80, 50)));
    EXPECT_TRUE(cloud.contains(QPointF(50, 50)));
    EXPECT_TRUE(cloud.contains(QPointF(84, 30)));
    EXPECT_FALSE(cloud.contains(QPointF(1, 1)));
}

} // namespace
} // namespace zuvo
