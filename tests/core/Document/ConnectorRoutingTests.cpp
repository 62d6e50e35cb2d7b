/*
 * Checks the points a connector is drawn through. Most tests call routeConnector, which takes the
 * end points with any waypoints between them, a line kind and an optional leaving direction for
 * each end, and returns an elbow route, curve samples or the points unchanged. The last tests go
 * through CanvasLayout::connectorPath, which first places the ends from the layouts, shifts what
 * has moved and then routes.
 */
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/ConnectorRouting.h"

#include "core/Document/GeometryTestItems.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using namespace geometrytest;
using Path = std::vector<Point>;

// The end's direction is the way the line would leave that end, so {-1, 0} means it arrives
// heading right. Where the ends face each other the crossing lies halfway, at x 150 for "left".
// Otherwise the line runs past an end by the stub: "down" goes to 400 + 60 = 460 and comes back
// up. "short" has a distance of 50 and a stub of 12, so it turns at x 12 and at -30 - 12 = -42.
TEST(ElbowRouting, RoutesFromARightwardStartByTheEndsDirection)
{
    struct Case {
        const char* name;
        Point end;
        Point endDirection;
        Path route;
    };
    // A distance of 500 gives the longest stub, 60.
    const Case cases[] = {
        {"up", {300, 400}, {0, -1}, {{0, 0}, {300, 0}, {300, 400}}},
        {"down", {300, 400}, {0, 1}, {{0, 0}, {60, 0}, {60, 460}, {300, 460}, {300, 400}}},
        {"left", {300, 400}, {-1, 0}, {{0, 0}, {150, 0}, {150, 400}, {300, 400}}},
        {"left behind", {-300, 400}, {-1, 0}, {{0, 0}, {60, 0}, {60, 200}, {-360, 200}, {-360, 400}, {-300, 400}}},
        {"right", {300, 400}, {1, 0}, {{0, 0}, {360, 0}, {360, 400}, {300, 400}}},
        {"short", {-30, 40}, {-1, 0}, {{0, 0}, {12, 0}, {12, 20}, {-42, 20}, {-42, 40}, {-30, 40}}},
        {"facing", {100, 0}, {-1, 0}, {{0, 0}, {100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectPath(routeConnector({{0, 0}, c.end}, ConnectorLineKind::elbow, Point{1, 0}, c.endDirection), c.route);
    }
    // Without simplification the facing route keeps its corners on the line.
    EXPECT_EQ(elbowRoute(0, 0, 100, 0, 1, -1, 0), (Path{{0, 0}, {50, 0}, {50, 0}, {100, 0}}));
}

TEST(ElbowRouting, VerticalStartSwapsTheAxes)
{
    // This is the "up" case above with x and y exchanged, in both the input and the expected
    // corners.
    expectPath(routeConnector({{0, 0}, {400, 300}}, ConnectorLineKind::elbow, Point{0, 1}, Point{-1, 0}),
               {{0, 0}, {0, 300}, {400, 300}});
    // Directions are snapped to an axis first.
    expectPath(routeConnector({{0, 0}, {400, 300}}, ConnectorLineKind::elbow, Point{0.3, 0.95}, Point{-0.9, 0.1}),
               {{0, 0}, {0, 300}, {400, 300}});
}

TEST(ElbowRouting, FreeEndsLeaveAlongTheLongerAxis)
{
    // The height of 400 exceeds the width of 300, so both ends leave vertically and the crossing
    // lies halfway, at y 200.
    expectPath(routeConnector({{0, 0}, {300, 400}}, ConnectorLineKind::elbow, std::nullopt, std::nullopt),
               {{0, 0}, {0, 200}, {300, 200}, {300, 400}});
}

TEST(Routing, PointsPassUnchangedWhereNothingIsRouted)
{
    // Coinciding ends have no direction to route along and come back as the same two points.
    const Path twoEqual{{5, 5}, {5, 5}};
    const Path withWaypoint{{0, 0}, {50, 80}, {100, 0}};
    EXPECT_EQ(routeConnector(twoEqual, ConnectorLineKind::elbow, std::nullopt, std::nullopt), twoEqual);
    EXPECT_EQ(routeConnector(twoEqual, ConnectorLineKind::curved, std::nullopt, std::nullopt), twoEqual);
    // An elbow connector with a waypoint keeps its points as given, even with a start direction.
    EXPECT_EQ(routeConnector(withWaypoint, ConnectorLineKind::elbow, Point{1, 0}, std::nullopt), withWaypoint);
    EXPECT_EQ(routeConnector(withWaypoint, ConnectorLineKind::straight, Point{1, 0}, std::nullopt), withWaypoint);
    EXPECT_EQ(routeConnector({{1, 2}}, ConnectorLineKind::curved, std::nullopt, std::nullopt), (Path{{1, 2}}));
    EXPECT_TRUE(routeConnector({}, ConnectorLineKind::elbow, std::nullopt, std::nullopt).empty());
}

TEST(Simplification, MergesStraightRunsButKeepsTurningBack)
{
    EXPECT_EQ(simplifyRoute({{0, 0}, {0, 0}, {10, 0}, {20, 0}, {20, 5}}), (Path{{0, 0}, {20, 0}, {20, 5}}));
    // The middle point lies on the same line but the path reverses there; dropping it would lose
    // the stretch from 5 to 10.
    EXPECT_EQ(simplifyRoute({{0, 0}, {10, 0}, {5, 0}}), (Path{{0, 0}, {10, 0}, {5, 0}}));
    EXPECT_EQ(simplifyRoute({{0, 0}, {0, 10}, {0, 30}, {0, 30}}), (Path{{0, 0}, {0, 30}}));
    EXPECT_TRUE(simplifyRoute({}).empty());
}

TEST(CurvedRouting, FacingEndsGiveAStraightLine)
{
    // Just the two ends come back here, not a list of samples.
    EXPECT_EQ(routeConnector({{0, 0}, {100, 0}}, ConnectorLineKind::curved, Point{1, 0}, Point{-1, 0}),
              (Path{{0, 0}, {100, 0}}));
}

TEST(CurvedRouting, EndsLeavingTheSameWayBulgeThatWay)
{
    // 49 samples are 48 steps, so index 24 is the middle of the curve. A height of 18.75 there is
    // 3/4 of 25, which puts the inner control points a quarter of the distance of 100 out from the
    // ends.
    const Path curve = routeConnector({{0, 0}, {100, 0}}, ConnectorLineKind::curved, Point{0, 1}, Point{0, 1});
    ASSERT_EQ(curve.size(), 49u);
    expectNear(curve.front(), {0, 0});
    expectNear(curve[24], {50, 18.75});
    expectNear(curve.back(), {100, 0});
}

TEST(CurvedRouting, CurveThroughWaypointsPassesThroughEach)
{
    const Path curve = routeConnector({{0, 0}, {50, 80}, {100, 0}}, ConnectorLineKind::curved, Point{1, 0},
                                      Point{1, 0});
    // Two pieces of 48 steps share the waypoint: 2 * 48 + 1 = 97, with the waypoint at index 48.
    ASSERT_EQ(curve.size(), 97u);
    expectNear(curve[48], {50, 80});
    expectNear(curve.back(), {100, 0});
    // Leaving along the start direction: the first samples stay near the start's line.
    EXPECT_GT(curve[1].x, 0);
    EXPECT_NEAR(curve[1].y, 0, 1);
    EXPECT_EQ(curveThroughPoints({{3, 4}}, std::nullopt, std::nullopt), (Path{{3, 4}}));
}

TEST(CurvedRouting, BezierSamplesRunFromStartToEnd)
{
    const Path samples = bezierSamples({0, 0}, {0, 100}, {100, 100}, {100, 0});
    ASSERT_EQ(samples.size(), 49u);
    expectNear(samples[0], {0, 0});
    // At the middle the inner control points weigh 3/8 each, so y is 2 * 3/8 * 100 = 75.
    expectNear(samples[24], {50, 75});
    expectNear(samples[48], {100, 0});
    // Ends on the same spot give two equal points instead of 49 samples.
    EXPECT_EQ(curveBetween({7, 7}, {7, 7}, {1, 0}, {1, 0}), (Path{{7, 7}, {7, 7}}));
}

TEST(ConnectorPaths, WaypointsOnlyMoveWhenBothEndsMove)
{
    const LayoutMap layouts{{1, ItemLayout{{0, 0}, {100, 100}, 0, 1, false, ShapeKind::rectangle}},
                            {2, ItemLayout{{300, 0}, {100, 100}, 0, 1, false, ShapeKind::rectangle}}};
    Connector connector{attachedEnd(1, 1, 0.5), attachedEnd(2, 0, 0.5), {}, {}};
    connector.waypoints = waypointList({{150, 200}});
    // A waypoint whose x is a string and an entry that is no object are both skipped, so one
    // usable waypoint remains.
    connector.waypoints.append(JSONObject{{QStringLiteral("x"), "1"}, {QStringLiteral("y"), 2}});
    connector.waypoints.append(5);

    EXPECT_EQ(connectorWaypoints(connector, {1, 1}), (Path{{151, 201}}));
    // Nothing is listed as moved, so the offset of (10, 10) has no effect.
    const auto still = CanvasLayout::connectorPath(connector, ConnectorLineKind::straight, {}, layouts, {10, 10});
    ASSERT_TRUE(still.has_value());
    expectPath(*still, {{50, 0}, {150, 200}, {250, 0}});
    const auto both = CanvasLayout::connectorPath(connector, ConnectorLineKind::straight, {1, 2}, layouts, {10, 10});
    ASSERT_TRUE(both.has_value());
    expectPath(*both, {{60, 10}, {160, 210}, {260, 10}});
    // Only the end on item 2 moves. The waypoint stays, since it shifts only when the items at
    // both ends are moved.
    const auto one = CanvasLayout::connectorPath(connector, ConnectorLineKind::straight, {2}, layouts, {10, 10});
    ASSERT_TRUE(one.has_value());
    expectPath(*one, {{50, 0}, {150, 200}, {260, 10}});
}

TEST(ConnectorPaths, AttachedElbowLeavesAlongTheItemsSides)
{
    const LayoutMap layouts{{1, ItemLayout{{0, 0}, {100, 100}, 0, 1, false, ShapeKind::rectangle}},
                            {2, ItemLayout{{300, 400}, {100, 100}, 0, 1, false, ShapeKind::rectangle}}};
    const Connector connector{attachedEnd(1, 1, 0.5), attachedEnd(2, 0.5, 0), {}, {}};
    // The start leaves the right side and the end the top side, which gives a single corner at
    // (300, 0).
    const auto path = CanvasLayout::connectorPath(connector, ConnectorLineKind::elbow, {}, layouts, {0, 0});
    ASSERT_TRUE(path.has_value());
    expectPath(*path, {{50, 0}, {300, 0}, {300, 350}});
}

TEST(ConnectorPaths, EndsBeyondTheWorldRangeGiveNoPath)
{
    // The coordinates are finite doubles, yet even the straight kind gives no path.
    const Connector far{freeEnd(0, 0), freeEnd(1.7e308, -1.7e308), {}, {}};
    for (const auto kind : {ConnectorLineKind::straight, ConnectorLineKind::elbow, ConnectorLineKind::curved})
        EXPECT_FALSE(CanvasLayout::connectorPath(far, kind, {}, {}, {0, 0}).has_value());
    // These ends are still accepted. Squaring 1e300 overflows a double, so a length computed that
    // way would be infinite; the loop checks that no such value reaches a point.
    const Connector wide{freeEnd(-1e300, 0), freeEnd(1e300, 1e300), waypointList({{0, -1e300}}), {}};
    for (const auto kind : {ConnectorLineKind::straight, ConnectorLineKind::elbow, ConnectorLineKind::curved}) {
        const auto path = CanvasLayout::connectorPath(wide, kind, {}, {}, {0, 0});
        ASSERT_TRUE(path.has_value());
        for (const Point& p : *path)
            EXPECT_TRUE(isFinite(p));
    }
}

} // namespace
} // namespace zuvo
