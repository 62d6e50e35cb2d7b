#pragma once
// Turning a connector's resolved ends and waypoints into the polyline it is drawn
// as: straight segments, orthogonal elbow routes with stubs, or sampled cubic curves.
#include "core/Document/Layout/ConnectorLineKind.h"
#include "core/Model/BoardItem.h"
#include "core/Model/Geometry/Point.h"

#include <optional>
#include <vector>

namespace zuvo {

// The connector's usable waypoints (objects with numeric "x" and "y"), moved by
// the offset, in order.
std::vector<Point> connectorWaypoints(const Connector& connector, Point offset);

// Routes the points (start, waypoints..., end) by line kind. Directions are unit
// vectors in world coordinates; missing ones are derived from the points.
std::vector<Point> routeConnector(std::vector<Point> points, ConnectorLineKind kind,
                                  std::optional<Point> startDirection, std::optional<Point> endDirection);

// routeConnector of the two points {p0, p1} (a connector without waypoints).
std::vector<Point> routeBetween(Point p0, Point p1, ConnectorLineKind kind, std::optional<Point> startDirection,
                                std::optional<Point> endDirection);

// Orthogonal route in primary/secondary coordinates: start (a, b), end (c, d),
// e the start's direction along the primary axis (±1), (f, g) the end's direction.
std::vector<Point> elbowRoute(double a, double b, double c, double d, double e, double f, double g);

// A cubic curve leaving p0 along startDirection and arriving at p1 against
// endDirection, sampled at 49 points (two points when the ends face each other).
std::vector<Point> curveBetween(Point p0, Point p1, Point startDirection, Point endDirection);
// A smooth curve through every point, 48 samples per segment.
std::vector<Point> curveThroughPoints(const std::vector<Point>& points, std::optional<Point> startDirection,
                                      std::optional<Point> endDirection);
// 49 points of the cubic Bézier curve from p0 to p1.
std::vector<Point> bezierSamples(Point p0, Point c1, Point c2, Point p1);

// Drops repeated points and merges straight axis-aligned runs.
std::vector<Point> simplifyRoute(const std::vector<Point>& points);
void appendRoutePoint(std::vector<Point>& route, Point point);

} // namespace zuvo
