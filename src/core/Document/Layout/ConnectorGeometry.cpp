/*
 * Turns fractions of an item's box into world points and back to settle where a connector end sits
 * and which way it leaves. Anchors and outlines are fractions of the unrotated box, so one table
 * serves a shape at any size and rotation. attachedEndPoint resolves an end from its stored
 * fraction, or from nearestAnchor when none is stored, and takes the direction from
 * anchorDirection. When a world point is to be attached, findAttachCandidate picks the item and
 * attachPoint the spot, with nearestOutlinePoint as the fallback. Apart from the circle points,
 * built once, no result is kept between calls.
 */
#include "core/Document/Layout/ConnectorGeometry.h"

#include "core/Document/Layout/Rotation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace zuvo {

namespace {

double squaredDistance(Point a, Point b)
{
    const Point d = a - b;
    return d.x * d.x + d.y * d.y;
}

// Index of the first smallest value (ties keep the earlier one).
template <class Values> std::size_t firstSmallest(const Values& values)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < values.size(); ++i)
        if (values[i] < values[best])
            best = i;
    return best;
}

// A world point in the layout's unrotated frame, relative to its centre.
Point unrotatedOffset(const ItemLayout& layout, Point world)
{
    return rotated(world - layout.center, -layout.rotation);
}

std::array<Point, 4> worldAnchors(const ItemLayout& layout, const std::array<Point, 4>& anchors)
{
    const RotationTerms terms = rotationTerms(layout.rotation);
    std::array<Point, 4> result;
    for (std::size_t i = 0; i < anchors.size(); ++i)
        result[i] = layout.boxPoint(anchors[i], terms);
    return result;
}

// Component-wise a / b, keeping `fallback` on an axis whose divisor is 0.
double dividedOr(double a, double b, double fallback) { return b != 0 ? a / b : fallback; }

} // namespace

std::array<Point, 4> shapeAnchors(ShapeKind shape)
{
    switch (shape) {
    case ShapeKind::triangle:
        // The side anchors are the midpoints of the slanted edges: (0.5, 0) to (1, 1) gives (0.75,
        // 0.5).
        return {Point{0.5, 0}, Point{0.75, 0.5}, Point{0.5, 1}, Point{0.25, 0.5}};
    case ShapeKind::rightArrow:
        // Top and bottom sit on the shaft's edges, because at x = 0.5 the arrow does not reach the
        // top or bottom of the box.
        return {Point{0.5, 0.25}, Point{1, 0.5}, Point{0.5, 0.75}, Point{0, 0.5}};
    default:
        return {Point{0.5, 0}, Point{1, 0.5}, Point{0.5, 1}, Point{0, 0.5}};
    }
}

std::vector<Point> shapeOutline(ShapeKind shape)
{
    switch (shape) {
    case ShapeKind::ellipse:
    case ShapeKind::cloud:
        return unitCirclePoints();
    case ShapeKind::triangle:
        return {{0.5, 0}, {1, 1}, {0, 1}};
    case ShapeKind::diamond:
        return {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
    case ShapeKind::rightArrow:
        return {{0, 0.25}, {0.7, 0.25}, {0.7, 0}, {1, 0.5}, {0.7, 1}, {0.7, 0.75}, {0, 0.75}};
    case ShapeKind::rectangle:
    case ShapeKind::roundedRectangle:
        break;
    }
    // A rounded rectangle shares the plain rectangle's square corners here.
    return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
}

const std::vector<Point>& unitCirclePoints()
{
    // A local static is initialised once, on the first call, so the returned reference stays valid
    // for later callers.
    static const std::vector<Point> points = [] {
        std::vector<Point> result;
        result.reserve(64);
        for (int j = 0; j < 64; ++j) {
            const double a = (j / 64.0) * 2 * std::numbers::pi;
            result.push_back({0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a)});
        }
        return result;
    }();
    return points;
}

std::optional<Point> anchorPosition(const std::optional<ItemLayout>& layout, const std::optional<Point>& stored)
{
    if (!layout)
        return stored;
    // resolvedEnds uses this only as the target for the opposite end, so the centre serves while
    // no anchor is chosen.
    if (!stored)
        return layout->center;
    return layout->boxPoint(*stored);
}

std::optional<ConnectorEndPoint> attachedEndPoint(const std::optional<ItemLayout>& layout,
                                                  const std::optional<Point>& stored,
                                                  const std::optional<Point>& toward)
{
    if (!layout) {
        if (!stored)
            return std::nullopt;
        return ConnectorEndPoint{*stored, std::nullopt};
    }
    const Point relative = stored ? *stored : nearestAnchor(*layout, toward.value_or(layout->center));
    return ConnectorEndPoint{layout->boxPoint(relative), anchorDirection(*layout, relative)};
}

std::pair<Point, Point> closestAnchorPair(const ItemLayout& a, const ItemLayout& b)
{
    const auto anchorsA = shapeAnchors(a.shape);
    const auto anchorsB = shapeAnchors(b.shape);
    const auto worldA = worldAnchors(a, anchorsA);
    const auto worldB = worldAnchors(b, anchorsB);
    std::pair<std::size_t, std::size_t> best{0, 0};
    double bestDistance = std::numeric_limits<double>::infinity();
    bool found = false;
    for (std::size_t i = 0; i < worldA.size(); ++i)
        for (std::size_t j = 0; j < worldB.size(); ++j) {
            const double d = squaredDistance(worldA[i], worldB[j]);
            // The first pair is taken whatever its distance; after that the strict comparison
            // keeps the earlier pair on a tie.
            if (!found || d < bestDistance) {
                best = {i, j};
                bestDistance = d;
                found = true;
            }
        }
    // Fractions are returned, not world points, because resolvedEnds passes them on as stored
    // points that are mapped through the box again.
    return {anchorsA[best.first], anchorsB[best.second]};
}

std::optional<Point> anchorDirection(const ItemLayout& layout, Point relative)
{
    // The order top, right, bottom, left must match the normals below. The triangle's right anchor
    // (0.75, 0.5) gives {0.5, 0.25, 0.5, 0.75}, so the right side wins.
    const std::array<double, 4> distances{relative.y, 1 - relative.x, 1 - relative.y, relative.x};
    static constexpr std::array<Point, 4> normals{Point{0, -1}, Point{1, 0}, Point{0, 1}, Point{-1, 0}};
    const std::size_t side = firstSmallest(distances);
    // The limit is inclusive because the triangle's side anchors and the arrow's shaft anchors lie
    // exactly 0.25 from a side. The negated test also turns NaN into no direction.
    if (!(distances[side] <= 0.25))
        return std::nullopt;
    return rotated(normals[side], layout.rotation);
}

Point nearestAnchor(const ItemLayout& layout, Point world)
{
    const auto anchors = shapeAnchors(layout.shape);
    const auto placed = worldAnchors(layout, anchors);
    std::array<double, 4> distances{};
    for (std::size_t i = 0; i < anchors.size(); ++i)
        distances[i] = squaredDistance(placed[i], world);
    return anchors[firstSmallest(distances)];
}

Point attachPoint(const ItemLayout& layout, Point world, double attachDistance)
{
    const Point offset = unrotatedOffset(layout, world);
    const Size size = layout.size;
    // Dividing by the size and adding 0.5 moves the origin from the centre to the top left corner.
    // With width 200, an offset of 50 gives 0.75, while 150 gives 1.25 and is clamped to 1. An
    // axis of size 0 gives 0.5.
    const Point relative{std::clamp(dividedOr(offset.x, size.width, 0) + 0.5, 0.0, 1.0),
                         std::clamp(dividedOr(offset.y, size.height, 0) + 0.5, 0.0, 1.0)};
    const auto anchors = shapeAnchors(layout.shape);
    std::array<double, 4> lengths{};
    // Fractions are scaled back by the size so that attachDistance means the same length on both
    // axes of a wide or tall box. The length runs from the clamped point, not from the original
    // one.
    for (std::size_t i = 0; i < anchors.size(); ++i)
        lengths[i] = std::hypot((anchors[i].x - relative.x) * size.width, (anchors[i].y - relative.y) * size.height);
    const std::size_t best = firstSmallest(lengths);
    if (lengths[best] <= attachDistance)
        return anchors[best];
    return nearestOutlinePoint(layout.shape, relative, size);
}

std::optional<AttachTarget> findAttachCandidate(const std::vector<AttachCandidate>& candidates, Point world,
                                                double margin, double attachDistance)
{
    const auto matches = [&](const AttachCandidate& candidate, double m) {
        const Point local = unrotatedOffset(candidate.layout, world);
        const double hw = candidate.layout.size.width / 2;
        const double hh = candidate.layout.size.height / 2;
        const double lx = std::abs(local.x);
        const double ly = std::abs(local.y);
        // Negating the whole test also rejects NaN coordinates.
        if (!(lx <= hw + m && ly <= hh + m))
            return false;
        // For an edge-only item with half width 100 and m = 10, lx = 95 matches and lx = 50 does
        // not, unless ly is near its own edge. With m = 0 only points exactly on the edge match.
        return !candidate.edgeOnly || lx >= hw - m || ly >= hh - m;
    };
    const auto usable = [](const AttachCandidate& candidate) {
        return candidate.layout.size.width > 0 && candidate.layout.size.height > 0;
    };
    // The pass without a margin covers all candidates first, so an item holding the point beats an
    // earlier one that is merely close. Within a pass the order of the list decides.
    for (const double m : {0.0, margin}) {
        for (const AttachCandidate& candidate : candidates) {
            if (usable(candidate) && matches(candidate, m))
                return AttachTarget{candidate.id, attachPoint(candidate.layout, world, attachDistance)};
        }
    }
    return std::nullopt;
}

Point nearestOutlinePoint(ShapeKind shape, Point relative, Size size)
{
    std::vector<Point> vertices = shapeOutline(shape);
    // Nearness is judged on the scaled outline, since distances between fractions would be
    // distorted whenever width and height differ.
    for (Point& v : vertices)
        v = {v.x * size.width, v.y * size.height};
    if (!vertices.empty())
        vertices.push_back(vertices.front());
    const Point q{relative.x * size.width, relative.y * size.height};

    const std::vector<Point> candidates = closestPointOnSegment(vertices, q);
    // Starting from q means the given point comes back if no candidate has a finite distance.
    Point nearest = q;
    double best = std::numeric_limits<double>::infinity();
    for (const Point& c : candidates) {
        const double d = squaredDistance(c, q);
        if (d < best) {
            best = d;
            nearest = c;
        }
    }
    return {dividedOr(nearest.x, size.width, relative.x), dividedOr(nearest.y, size.height, relative.y)};
}

std::vector<Point> closestPointOnSegment(const std::vector<Point>& vertices, Point point)
{
    std::vector<Point> result;
    if (vertices.size() < 2)
        return result;
    result.reserve(vertices.size() - 1);
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
        const Point v = vertices[i];
        const Point e = vertices[i + 1] - v;
        const double ee = e.x * e.x + e.y * e.y;
        // Two equal vertices, as in a box with a zero side, would otherwise divide by zero below.
        if (ee == 0) {
            result.push_back(v);
            continue;
        }
        const Point w = point - v;
        // The projection is clamped to stay on the edge: for (0, 0) to (10, 0) and the point (14,
        // 3), t = 1.4 becomes 1 and gives (10, 0).
        const double t = std::clamp((w.x * e.x + w.y * e.y) / ee, 0.0, 1.0);
        result.push_back(v + e * t);
    }
    return result;
}

} // namespace zuvo
