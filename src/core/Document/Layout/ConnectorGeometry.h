#pragma once
// Where connector ends sit on items: shape anchors and outlines, the world point
// and exit direction of each end, default anchor pairs, and the item and spot a
// dragged end snaps to. Relative points are fractions (fx, fy) of an item's box.
#include "core/Document/Layout/ItemLayout.h"
#include "core/Model/Geometry/Point.h"
#include "core/Model/Geometry/Size.h"
#include "core/Model/Style/StyleEnums.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zuvo {

// Names one end of a connector.
enum class ConnectorSide { start, end };

// An item a connector end may attach to. `edgeOnly` items (frames) take an end
// only near their outline, not anywhere inside.
struct AttachCandidate {
    std::int64_t id = 0;
    ItemLayout layout;
    bool edgeOnly = false;
    bool operator==(const AttachCandidate&) const = default;
};

// The item and the relative spot an end attaches to.
struct AttachTarget {
    std::int64_t id = 0;
    Point point; // fractions of the item's box
    bool operator==(const AttachTarget&) const = default;
};

// One resolved connector end: its world point and, when it leaves an item near
// one of its sides, the unit direction in which the line leaves.
struct ConnectorEndPoint {
    Point point;
    std::optional<Point> direction;
    bool operator==(const ConnectorEndPoint&) const = default;
};

struct ConnectorEnds {
    ConnectorEndPoint start;
    ConnectorEndPoint end;
    bool operator==(const ConnectorEnds&) const = default;
};

// The four anchors of a shape, in the order top, right, bottom, left.
std::array<Point, 4> shapeAnchors(ShapeKind shape);
// The relative outline polygon of a shape (closed from the last vertex back to
// the first).
std::vector<Point> shapeOutline(ShapeKind shape);
// 64 points of the circle inscribed in the unit square, from its rightmost point.
const std::vector<Point>& unitCirclePoints();

// Without a layout the stored point itself; with a layout and no stored point the
// layout's centre; with both the stored point mapped through the box.
std::optional<Point> anchorPosition(const std::optional<ItemLayout>& layout, const std::optional<Point>& stored);
// The end point of one end. Without a layout the stored point is a world point;
// with one, the stored point (or the anchor nearest `toward`) is mapped through the
// box and the exit direction follows from the nearest side.
std::optional<ConnectorEndPoint> attachedEndPoint(const std::optional<ItemLayout>& layout,
                                                  const std::optional<Point>& stored,
                                                  const std::optional<Point>& toward);
// The pair of anchors (one of a, one of b) with the smallest world distance; the
// first such pair in anchor order.
std::pair<Point, Point> closestAnchorPair(const ItemLayout& a, const ItemLayout& b);
// The rotated outward normal of the side nearest the relative point, or none when
// the point lies more than a quarter of the box away from every side.
std::optional<Point> anchorDirection(const ItemLayout& layout, Point relative);
// The anchor of the layout's shape nearest the world point.
Point nearestAnchor(const ItemLayout& layout, Point world);
// The relative spot a world point attaches to: the nearest anchor within
// `attachDistance`, else the nearest point of the outline.
Point attachPoint(const ItemLayout& layout, Point world, double attachDistance);
// The first candidate that holds the point (frames: on their outline), else the
// first within `margin` of it (frames: of their outline), with its attach point.
std::optional<AttachTarget> findAttachCandidate(const std::vector<AttachCandidate>& candidates, Point world,
                                                double margin, double attachDistance);
// The point of the shape's outline nearest a relative point, for a box of `size`.
Point nearestOutlinePoint(ShapeKind shape, Point relative, Size size);
// For each edge of the (already closed) vertex list, the point of that edge nearest
// the point: one result per pair of consecutive vertices.
std::vector<Point> closestPointOnSegment(const std::vector<Point>& vertices, Point point);

} // namespace zuvo
