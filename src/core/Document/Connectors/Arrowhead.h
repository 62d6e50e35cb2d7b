#pragma once
// The triangle of an arrowhead at the end of a polyline, and shortening a line
// under a filled head.
#include "core/Model/Geometry/Point.h"

#include <optional>
#include <vector>

namespace zuvo {

struct Arrowhead {
    Point tip;
    Point firstWing;
    Point secondWing;
    Point notch; // the inner point of a filled head, on the final direction
    bool operator==(const Arrowhead&) const = default;
};

// The head at the last point of the polyline, at most 0.45 of the line's length
// long; none for a line of zero length.
std::optional<Arrowhead> arrowheadGeometry(const std::vector<Point>& points, double length);

// The polyline shortened by `length` at its end (whole segments removed, the last
// one cut); at least the first point remains.
std::vector<Point> trimPolylineEnd(std::vector<Point> points, double length);

} // namespace zuvo
