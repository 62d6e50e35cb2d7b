/*
 * Builds the list of points a connector is drawn through from its ends, waypoints and exit
 * directions. routeConnector handles a full point list and hands a plain pair to routeBetween,
 * which fills in absent directions before choosing a curve or an elbow. Elbows are worked out by
 * elbowRoute for a horizontal start only, with the axes swapped for a vertical one, and then
 * simplified. Curves are cubic Bezier segments sampled at fixed steps, so callers receive a
 * polyline for each kind.
 */
#include "core/Document/Layout/ConnectorRouting.h"

#include "core/Document/Layout/JSONLookup.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zuvo {

namespace {

constexpr int bezierIntervals = 48;

double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double length(Point v) { return std::hypot(v.x, v.y); }

// The axis direction a vector mostly points along; a zero component counts as
// non-negative.
Point axisDirection(Point v)
{
    // On a tie the vertical axis wins, so (5, 5) gives (0, 1).
    if (std::abs(v.y) >= std::abs(v.x))
        return {0, v.y >= 0 ? 1.0 : -1.0};
    return {v.x >= 0 ? 1.0 : -1.0, 0};
}

// Appends the samples of one cubic segment, optionally without its first point.
void appendBezier(std::vector<Point>& out, Point p0, Point c1, Point c2, Point p1, bool skipFirst)
{
    // Both ends of the range are sampled, giving 49 points, or 48 when the first is skipped
    // because the previous segment already ended there.
    for (int j = skipFirst ? 1 : 0; j <= bezierIntervals; ++j) {
        const double t = static_cast<double>(j) / bezierIntervals;
        const double u = 1 - t;
        const double a = u * u * u;
        const double b = 3 * u * u * t;
        const double c = 3 * u * t * t;
        const double d = t * t * t;
        out.push_back({a * p0.x + b * c1.x + c * c2.x + d * p1.x, a * p0.y + b * c1.y + c * c2.y + d * p1.y});
    }
}

// Whether q, the last kept point after `before`, lies on an exactly axis-aligned
// run from `before` to p that does not turn back, and can be dropped.
bool isStraightRun(Point before, Point q, Point p)
{
    // The product is negative when the path turns back, and the point is then kept: (0, 0), (5,
    // 0), (9, 0) drops the middle, while (0, 0), (5, 0), (2, 0) gives -15 and keeps it.
    return (before.x == q.x && q.x == p.x && (p.y - q.y) * (q.y - before.y) >= 0)
           || (before.y == q.y && q.y == p.y && (p.x - q.x) * (q.x - before.x) >= 0);
}

// simplifyRoute within the same list: kept points never overtake the read ones.
void simplifyInPlace(std::vector<Point>& points)
{
    std::size_t size = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point p = points[i];
        if (size > 0 && points[size - 1] == p)
            continue;
        // Stepping back lets p overwrite the middle point of the run.
        if (size >= 2 && isStraightRun(points[size - 2], points[size - 1], p))
            --size;
        points[size++] = p;
    }
    points.resize(size);
}

std::vector<Point> elbowBetween(Point p0, Point p1, Point startDirection, Point endDirection)
{
    const Point start = axisDirection(startDirection);
    const Point end = axisDirection(endDirection);
    std::vector<Point> route;
    if (start.y == 0) {
        route = elbowRoute(p0.x, p0.y, p1.x, p1.y, start.x, end.x, end.y);
    } else {
        // Swapping x and y in the ends and the end direction turns a vertical start into a
        // horizontal one; the loop below swaps the route back.
        route = elbowRoute(p0.y, p0.x, p1.y, p1.x, start.y, end.y, end.x);
        for (Point& p : route)
            std::swap(p.x, p.y);
    }
    simplifyInPlace(route);
    return route;
}

} // namespace

std::vector<Point> connectorWaypoints(const Connector& connector, Point offset)
{
    std::vector<Point> result;
    result.reserve(connector.waypoints.size());
    for (const JSONValue& element : connector.waypoints) {
        const auto x = numberMember(element, u"x");
        const auto y = numberMember(element, u"y");
        // A waypoint without both numbers is skipped, so the result can be shorter than the stored
        // list.
        if (x && y)
            result.push_back({*x + offset.x, *y + offset.y});
    }
    return result;
}

std::vector<Point> routeConnector(std::vector<Point> points, ConnectorLineKind kind,
                                  std::optional<Point> startDirection, std::optional<Point> endDirection)
{
    if (kind == ConnectorLineKind::straight || points.size() < 2)
        return points;
    if (points.size() > 2) {
        if (kind == ConnectorLineKind::curved)
            return curveThroughPoints(points, startDirection, endDirection);
        return points; // an elbow with waypoints runs straight through them
    }
    return routeBetween(points[0], points[1], kind, startDirection, endDirection);
}

std::vector<Point> routeBetween(Point p0, Point p1, ConnectorLineKind kind, std::optional<Point> startDirection,
                                std::optional<Point> endDirection)
{
    // Coincident ends give no direction to derive, so they also become a plain two-point line.
    if (kind == ConnectorLineKind::straight || p0 == p1)
        return {p0, p1};
    // Without a direction, each end heads for the other along the dominant axis: from (0, 0) to
    // (100, 30) the start gets (1, 0) and the end (-1, 0).
    const Point start = startDirection.value_or(axisDirection(p1 - p0));
    const Point end = endDirection.value_or(axisDirection(p0 - p1));
    if (kind == ConnectorLineKind::curved)
        return curveBetween(p0, p1, start, end);
    return elbowBetween(p0, p1, start, end);
}

// Routes from (a, b) to (c, d). The start leaves along x with sign e, and the end leaves along (f,
// g), of which exactly one is nonzero.
std::vector<Point> elbowRoute(double a, double b, double c, double d, double e, double f, double g)
{
    // The stub is how far a line runs out before turning: a fifth of the distance, kept within 12
    // to 60, so ends 100 apart get 20.
    const double stub = std::clamp(std::hypot(a - c, b - d) / 5, 12.0, 60.0);
    const double l = a + e * stub;
    const bool ahead = (c - a) * e > 0;
    const Point s{a, b};
    const Point end{c, d};
    if (g != 0) {
        // One corner is enough when the end lies ahead and faces the start's level: (0, 0) to
        // (100, 50) with e = 1 and g = -1 turns at (100, 0).
        if (ahead && (b - d) * g > 0)
            return {s, {c, b}, end};
        const double t = d + g * stub;
        return {s, {l, b}, {l, t}, {c, t}, end};
    }
    const double h = c + f * stub;
    // The ends face opposite ways. If the end is ahead, a single step halfway joins them;
    // otherwise both run out their stubs and cross at the middle level. From (0, 0) to (-60, 80)
    // with e = 1, the stub is 20 and the line passes x = 20, y = 40 and x = -80.
    if (f != e) {
        if (ahead) {
            const double k = (a + c) / 2;
            return {s, {k, b}, {k, d}, end};
        }
        const double m = (b + d) / 2;
        return {s, {l, b}, {l, m}, {h, m}, {h, d}, end};
    }
    // Both ends leave the same way, so the turn goes beyond whichever stub reaches further and
    // clears both.
    const double k = e > 0 ? std::max(l, h) : std::min(l, h);
    return {s, {k, b}, {k, d}, end};
}

std::vector<Point> curveBetween(Point p0, Point p1, Point startDirection, Point endDirection)
{
    const Point delta = p1 - p0;
    const double distance = length(delta);
    if (!(distance > 0) || !std::isfinite(distance))
        return {p0, p1};
    const Point u = delta * (1 / distance);
    // Both directions lie almost on the connecting line, so the curve would look straight and two
    // points suffice.
    if (dot(startDirection, u) > 0.9999 && dot(endDirection, u) < -0.9999)
        return {p0, p1};
    // An arm is half the distance when its direction points straight at the other end, and never
    // less than a quarter, so an end facing away still bends outwards.
    const double k1 = std::max(distance / 4, dot(startDirection, delta) / 2);
    const double k2 = std::max(distance / 4, -dot(endDirection, delta) / 2);
    return bezierSamples(p0, p0 + startDirection * k1, p1 + endDirection * k2, p1);
}

std::vector<Point> curveThroughPoints(const std::vector<Point>& points, std::optional<Point> startDirection,
                                      std::optional<Point> endDirection)
{
    std::vector<Point> result;
    if (points.empty())
        return result;
    const std::size_t n = points.size();
    result.reserve(1 + bezierIntervals * (n - 1));
    result.push_back(points[0]);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The tangent is half the step between the neighbouring points, or the exit direction
        // scaled to the segment's length at a directed start.
        const Point g = i == 0 && startDirection ? *startDirection * length(points[0] - points[1])
                                                 : (points[std::min(n - 1, i + 1)] - points[i == 0 ? 0 : i - 1]) * 0.5;
        // The end direction points out of the item while the path runs into it, hence the minus
        // sign.
        const Point r = i == n - 2 && endDirection ? *endDirection * -length(points[n - 2] - points[n - 1])
                                                   : (points[std::min(n - 1, i + 2)] - points[i]) * 0.5;
        // A third of each tangent gives the Bezier control points with the same slopes at both
        // ends.
        appendBezier(result, points[i], points[i] + g * (1.0 / 3), points[i + 1] - r * (1.0 / 3), points[i + 1], true);
    }
    return result;
}

std::vector<Point> bezierSamples(Point p0, Point c1, Point c2, Point p1)
{
    std::vector<Point> result;
    result.reserve(bezierIntervals + 1);
    appendBezier(result, p0, c1, c2, p1, false);
    return result;
}

// Applies the rules of simplifyInPlace to one point at a time, for a route that is still growing.
void appendRoutePoint(std::vector<Point>& route, Point point)
{
    if (!route.empty() && route.back() == point)
        return;
    if (route.size() >= 2 && isStraightRun(route[route.size() - 2], route.back(), point))
        route.pop_back();
    route.push_back(point);
}

std::vector<Point> simplifyRoute(const std::vector<Point>& points)
{
    std::vector<Point> route = points;
    simplifyInPlace(route);
    return route;
}

} // namespace zuvo
