#pragma once
// Which item lies under the pointer and which items a marquee selects. Pure
// functions over a board's state; the tolerance stays six screen points at
// every zoom, frames are hit only near their border and connectors and
// freehand strokes by their drawn line.
#include "core/Document/Layout/BoardState.h"
#include "core/Document/Layout/ItemLayout.h"
#include "core/Model/BoardItem.h"
#include "core/Model/Geometry/Point.h"
#include "core/Model/Geometry/Rect.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zuvo {

inline constexpr double hitTolerancePoints = 6;

// The distance from the point to each segment of the polyline, in segment order
// (n − 1 values for n points).
std::vector<double> segmentDistances(const std::vector<Point>& polyline, Point point);
// The smallest segment distance; the distance to the only point of a one-point
// polyline; infinity for an empty one.
double polylineDistance(const std::vector<Point>& polyline, Point point);

// Whether some segment of the polyline (or its only point) lies within the
// distance of the point: polylineDistance(polyline, point) <= distance, with
// early exits for the long sampled paths of curved connectors.
bool isNearPolyline(const std::vector<Point>& polyline, Point point, double distance);

// Whether the point hits the placed item within the tolerance (board units).
bool itemIsHit(const BoardItem& item, const ItemLayout& layout, Point point, double tolerance);

// Stacking key: frames sort below every other item, each group in list order;
// 0 for an id the board does not hold.
std::int64_t zOrderKey(const BoardState& state, std::int64_t id);

// The topmost item or connector under the point at the zoom (> 0).
std::optional<std::int64_t> hitTest(const BoardState& state, Point point, double zoom);

// Connectors whose whole path lies inside the rectangle (right and bottom edges
// excluded), frames whose rotated box lies within it, and every other placed
// item whose box meets it.
IDSet itemsInRect(const BoardState& state, const Rect& rect);

} // namespace zuvo
