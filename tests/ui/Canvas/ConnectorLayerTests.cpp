#include "ui/Canvas/Layers/ConnectorLayer.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

// The default width of 2 gives a head 13 long at zoom 1, the size behind most of the coordinates
// below.
ResolvedStyle lineStyle(ArrowHead start, ArrowHead end, double width = 2)
{
    ResolvedStyle style;
    style.lineColor = RGBA{1, 0, 0, 1};
    style.lineWidth = width;
    style.startArrow = start;
    style.endArrow = end;
    return style;
}

const std::vector<Point> straight{{0, 0}, {100, 0}};

// Compares edges with a small tolerance, since the head and notch positions come from
// floating-point arithmetic.
void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.left(), expected.left(), 1e-9);
    EXPECT_NEAR(actual.top(), expected.top(), 1e-9);
    EXPECT_NEAR(actual.right(), expected.right(), 1e-9);
    EXPECT_NEAR(actual.bottom(), expected.bottom(), 1e-9);
}

TEST(ConnectorLayerTests, LayersAndLook)
{
    ConnectorLayer layer;
    ASSERT_EQ(layer.children().size(), 2u);
    EXPECT_EQ(layer.children()[0], layer.line);
    EXPECT_EQ(layer.children()[1], layer.heads);
    EXPECT_EQ(layer.line->lineCap, Qt::RoundCap);
    EXPECT_EQ(layer.line->lineJoin, Qt::RoundJoin);

    layer.update(straight, lineStyle(ArrowHead::none, ArrowHead::filled), 1);
    // An unset colour means no fill here and no stroke for the heads, so the two children never
    // paint in the same way.
    EXPECT_FALSE(layer.line->fillColor);
    EXPECT_EQ(layer.line->strokeColor, QColor(Qt::red));
    EXPECT_EQ(layer.heads->fillColor, QColor(Qt::red));
    EXPECT_FALSE(layer.heads->strokeColor);
    EXPECT_TRUE(layer.line->dashPattern.isEmpty());
}

TEST(ConnectorLayerTests, LineWidthFollowsTheZoomWithAFloor)
{
    struct Case {
        double width;
        double zoom;
        double shown;
    };
    // The shown width is width × zoom, but at least 0.4: 4 × 0.05 gives 0.2 and is raised, while 2
    // × 3 stays 6.
    for (const Case& c : {Case{0.1, 1, 0.4}, Case{2, 1, 2}, Case{2, 3, 6}, Case{4, 0.05, 0.4}}) {
        ConnectorLayer layer;
        layer.update(straight, lineStyle(ArrowHead::none, ArrowHead::none, c.width), c.zoom);
        EXPECT_DOUBLE_EQ(layer.line->lineWidth, c.shown) << c.width << " at " << c.zoom;
    }
}

TEST(ConnectorLayerTests, FilledEndHeadIsThirteenLongAndTrimsTheLine)
{
    EXPECT_DOUBLE_EQ(ConnectorLayer::headLength(2, 1), 13);
    ConnectorLayer layer;
    // The line has to stop short of the tip: with its round cap and a width of 2, a line drawn to
    // x 100 would reach 101 and stick out. It ends at 100 - 9.36 = 90.64 instead.
    layer.update(straight, lineStyle(ArrowHead::none, ArrowHead::filled), 1);
    // The head: tip (100, 0), wings at x 87 and 6.5 either side.
    expectRect(layer.heads->path.boundingRect(), QRectF(QPointF(87, -6.5), QPointF(100, 6.5)));
    EXPECT_EQ(layer.heads->path.elementCount(), 5); // tip, wing, notch, wing, back to the tip
    // The line stops at the notch, 0.72 of the head length before the tip.
    expectRect(layer.line->path.boundingRect(), QRectF(QPointF(0, 0), QPointF(100 - 0.72 * 13, 0)));
}

TEST(ConnectorLayerTests, OpenHeadLeavesTheLineWhole)
{
    ConnectorLayer layer;
    layer.update(straight, lineStyle(ArrowHead::none, ArrowHead::open), 1);
    // An open head is stroked, so it belongs to the line's path and the filled path stays empty.
    EXPECT_TRUE(layer.heads->path.isEmpty());
    const QList<QPolygonF> parts = layer.line->path.toSubpathPolygons();
    ASSERT_EQ(parts.size(), 2);
    // Wing, tip and wing form one stroke that comes first in the path. The line follows as its own
    // part, running from the end back to the start.
    EXPECT_EQ(parts[0], QPolygonF({QPointF(87, -6.5), QPointF(100, 0), QPointF(87, 6.5)}));
    EXPECT_EQ(parts[1], QPolygonF({QPointF(100, 0), QPointF(0, 0)}));
}

TEST(ConnectorLayerTests, HeadsAtBothEndsPointOutwards)
{
    ConnectorLayer layer;
    // The path turns a corner, so each head must take its direction from the segment next to it
    // and not from the straight line between the two ends.
    layer.update(std::vector<Point>{{0, 0}, {50, 0}, {50, 100}}, lineStyle(ArrowHead::filled, ArrowHead::filled), 1);
    const QList<QPolygonF> heads = layer.heads->path.toSubpathPolygons();
    ASSERT_EQ(heads.size(), 2);
    // The end head's tip is the end (pointing down), the start head's the start
    // (pointing left).
    EXPECT_EQ(heads[0].front(), QPointF(50, 100));
    expectRect(heads[0].boundingRect(), QRectF(QPointF(43.5, 87), QPointF(56.5, 100)));
    EXPECT_EQ(heads[1].front(), QPointF(0, 0));
    expectRect(heads[1].boundingRect(), QRectF(QPointF(0, -6.5), QPointF(13, 6.5)));
    // The line runs between the two notches.
    const QList<QPolygonF> line = layer.line->path.toSubpathPolygons();
    ASSERT_EQ(line.size(), 1);
    const double notch = 0.72 * 13;
    // The points run from the end to the start: (50, 90.64), the corner, then (9.36, 0). Both ends
    // are trimmed by the same 9.36.
    EXPECT_EQ(line[0], QPolygonF({QPointF(50, 100 - notch), QPointF(50, 0), QPointF(notch, 0)}));
}

TEST(ConnectorLayerTests, HeadOnAShortPathIsShortened)
{
    // A path 20 long takes a head of 0.45 of it: 9 instead of 13.
    ConnectorLayer layer;
    layer.update(std::vector<Point>{{0, 0}, {20, 0}}, lineStyle(ArrowHead::none, ArrowHead::filled), 1);
    // The wings shrink with the length, to 4.5 either side, so the head keeps its shape. Its back
    // lies at 20 - 9 = 11.
    expectRect(layer.heads->path.boundingRect(), QRectF(QPointF(11, -4.5), QPointF(20, 4.5)));
}

TEST(ConnectorLayerTests, ASinglePointOrNoPointDrawsNothing)
{
    // One point gives neither a length nor a direction for a head, so it has to be treated like an
    // empty list, even though the style asks for heads at both ends.
    for (const std::vector<Point>& points : {std::vector<Point>{}, std::vector<Point>{{5, 5}}}) {
        ConnectorLayer layer;
        layer.update(points, lineStyle(ArrowHead::filled, ArrowHead::open), 1);
        EXPECT_TRUE(layer.line->path.isEmpty());
        EXPECT_TRUE(layer.heads->path.isEmpty());
    }
}

TEST(ConnectorLayerTests, UpdateReplacesThePreviousPaths)
{
    ConnectorLayer layer;
    layer.update(straight, lineStyle(ArrowHead::none, ArrowHead::filled), 1);
    // The second update has no heads, so the old filled head must be cleared and the line must
    // reach its full length again.
    layer.update(std::vector<Point>{{0, 0}, {0, 50}}, lineStyle(ArrowHead::none, ArrowHead::none), 2);
    EXPECT_TRUE(layer.heads->path.isEmpty());
    expectRect(layer.line->path.boundingRect(), QRectF(QPointF(0, 0), QPointF(0, 50)));
    // The zoom scales the width, 2 × 2 = 4, but not the points: the path above is still 50 long at
    // zoom 2. Callers therefore pass points that are already in the layer's coordinates.
    EXPECT_DOUBLE_EQ(layer.line->lineWidth, 4);
}

} // namespace
} // namespace zuvo
