#include "ui/Canvas/Scene/CanvasViewMapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zuvo {
namespace {

// The unflipped view's rule, y upwards: a world point w is shown at
// ((w.x − origin.x) × zoom, H − (w.y − origin.y) × zoom). The widget's y grows
// downwards, so its y is H minus that.
Point upwardViewPoint(Point world, const Viewport& viewport, double height)
{
    return {(world.x - viewport.origin.x) * viewport.zoom, height - (world.y - viewport.origin.y) * viewport.zoom};
}

TEST(CanvasViewMapping, MapsWorldPointsAsTheUnflippedRuleDoesWithYTurnedDown)
{
    struct Case {
        Viewport viewport;
        Point world;
    };
    const double height = 600;
    const Case cases[] = {
        {{{100, 50}, 2}, {150, 80}}, // upward (100, 540): widget (100, 60)
        {{{0, 0}, 1}, {0, 0}},       // the origin sits at the top-left corner
        {{{-300, 250}, 0.5}, {-100, -50}},
        {{{10, 20}, 10}, {10.5, 20.25}},
    };
    for (const Case& c : cases) {
        const CanvasViewMapping map{c.viewport, Size{800, height}};
        const Point upward = upwardViewPoint(c.world, c.viewport, height);
        const Point view = map.worldToView(c.world);
        EXPECT_DOUBLE_EQ(view.x, upward.x);
        EXPECT_DOUBLE_EQ(view.y, height - upward.y);
        // And back: the upward rule's inverse ((v.x / zoom + origin.x, (H − v.y) / zoom + origin.y)).
        const Point world = map.viewToWorld(view);
        EXPECT_DOUBLE_EQ(world.x, upward.x / c.viewport.zoom + c.viewport.origin.x);
        EXPECT_DOUBLE_EQ(world.y, (height - upward.y) / c.viewport.zoom + c.viewport.origin.y);
        EXPECT_NEAR(world.x, c.world.x, 1e-12);
        EXPECT_NEAR(world.y, c.world.y, 1e-12);
    }
    const CanvasViewMapping map{{{100, 50}, 2}, Size{800, height}};
    EXPECT_EQ(map.worldToView({150, 80}), (Point{100, 60}));
}

TEST(CanvasViewMapping, TheVisibleRectangleIsGrownBySixtyFourViewPoints)
{
    const CanvasViewMapping map{{{100, 50}, 2}, Size{800, 600}};
    // (origin, size / zoom) grown by 64 / 2 = 32 world units on every side.
    EXPECT_EQ(map.visibleWorldRect(), Rect(68, 18, 464, 364));
    EXPECT_EQ(map.visibleWorldRect(0), Rect(100, 50, 400, 300));
}

TEST(CanvasViewMapping, APositiveRotationTurnsClockwiseOnScreen)
{
    // The unflipped layer turns by −θ with y upwards; the same turn with y
    // downwards sends the x axis to (cos θ, sin θ).
    const QTransform turn = CanvasViewMapping::itemRotation(30);
    const QPointF x = turn.map(QPointF(1, 0));
    EXPECT_NEAR(x.x(), std::cos(M_PI / 6), 1e-12);
    EXPECT_NEAR(x.y(), std::sin(M_PI / 6), 1e-12); // downwards: clockwise

    const QPointF quarter = CanvasViewMapping::itemRotation(90).map(QPointF(1, 0));
    EXPECT_EQ(quarter, QPointF(0, 1));
    EXPECT_TRUE(CanvasViewMapping::itemRotation(std::nan("")).isIdentity());
}

} // namespace
} // namespace zuvo
