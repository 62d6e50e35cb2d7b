/*
 * Builds an arrowhead by walking back along the polyline from its last point. arrowheadGeometry
 * limits the head's length, lets trimPolylineEnd find the point that far before the tip, and aims
 * the head along the straight line between the two, so bends near the end are averaged out.
 */
#include "core/Document/Connectors/Arrowhead.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

std::vector<Point> trimPolylineEnd(std::vector<Point> points, double length)
{
    // A negative or unknown length would lengthen the line or remove all of it.
    if (!(length >= 0))
        return points;
    while (points.size() >= 2) {
        const Point q = points.back();
        const Point p = points[points.size() - 2];
        const double s = distance(p, q);
        if (s > length) {
            // With a last segment of 10 and 4 left to trim, the end moves 4/10 of the way back
            // towards p.
            points.back() = q + (p - q) * (length / s);
            break;
        }
        points.pop_back();
        length -= s;
    }
    return points;
}

std::optional<Arrowhead> arrowheadGeometry(const std::vector<Point>& points, double length)
{
    if (points.empty())
        return std::nullopt;
    const Point tip = points.back();
    double total = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += distance(points[i - 1], points[i]);
    const double headLength = std::min(length, 0.45 * total);
    if (!(headLength > 0) || !std::isfinite(headLength))
        return std::nullopt;
    const Point base = trimPolylineEnd(points, headLength).back();
    const double c = distance(tip, base);
    // A path that loops back can put the base on the tip, which leaves no direction to normalise.
    if (!(c > 0))
        return std::nullopt;
    const Point u = (tip - base) * (1 / c);
    const Point d = tip - u * headLength;
    const Point across = Point{u.y, -u.x} * (headLength / 2);
    return Arrowhead{tip, d + across, d - across, tip - u * (0.72 * headLength)};
}

} // namespace zuvo
