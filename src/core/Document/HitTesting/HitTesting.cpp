/*
 * Finds the items under a point or within a selection rectangle. Both searches ask the culling
 * index for nearby ids and then run exact tests: connectors by their routed path, other items by
 * their layout. hitTest() sorts the candidates from the top down and stops at the first hit, while
 * itemsInRect() gathers all that qualify. The polyline functions serve connectors and paint
 * strokes alike.
 */
#include "core/Document/HitTesting/HitTesting.h"

#include "core/Document/Layout/DocumentGeometry.h"
#include "core/Document/Layout/Rotation.h"
#include "core/Model/Items/ItemData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zuvo {

namespace {

bool isFrame(const BoardItem& item) { return item.kind == ItemKind::frame; }

} // namespace

std::vector<double> segmentDistances(const std::vector<Point>& polyline, Point point)
{
    std::vector<double> distances;
    if (polyline.size() < 2)
        return distances;
    distances.reserve(polyline.size() - 1);
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
        const Point a = polyline[i];
        const Point v = polyline[i + 1] - a;
        // This is the squared length, which is what the projection below divides by.
        const double length = v.x * v.x + v.y * v.y;
        if (length > 0) {
            const Point w = point - a;
            // The nearest point as a fraction of the segment, clamped to its ends. From (0, 0) to
            // (10, 0) with the point at (3, 4), u is 30 / 100 = 0.3, so the nearest point is (3,
            // 0) and the distance 4.
            const double u = std::clamp((w.x * v.x + w.y * v.y) / length, 0.0, 1.0);
            distances.push_back(distance(point, a + v * u));
        } else {
            distances.push_back(distance(point, a));
        }
    }
    return distances;
}

double polylineDistance(const std::vector<Point>& polyline, Point point)
{
    if (polyline.empty())
        return std::numeric_limits<double>::infinity();
    // A single point forms no segment, so the list of distances would be empty and have no minimum
    // to read.
    if (polyline.size() == 1)
        return distance(point, polyline.front());
    const auto distances = segmentDistances(polyline, point);
    return *std::min_element(distances.begin(), distances.end());
}

bool isNearPolyline(const std::vector<Point>& polyline, Point point, double distance)
{
    // Written as a negation so that NaN is refused too. A negative distance must stop here, as
    // squaring would turn -3 into a limit of 9.
    if (polyline.empty() || !(distance >= 0))
        return false;
    const double limit = distance * distance;
    const auto near = [&](Point q) {
        const Point d = point - q;
        return d.x * d.x + d.y * d.y <= limit;
    };
    if (polyline.size() == 1)
        return near(polyline.front());
    // Outcodes against the point's square: a segment whose two ends lie beyond
    // the same side of it cannot be near the point (each point is classified once).
    const double left = point.x - distance;
    const double right = point.x + distance;
    const double top = point.y - distance;
    const double bottom = point.y + distance;
    const auto outcode = [&](Point p) {
        // One bit per side, 0 inside the square. Codes 5 (left and above) and 1 (left) share a
        // bit, so that segment is skipped; 5 and 2 share none and get the exact test.
        return (p.x < left ? 1 : 0) | (p.x > right ? 2 : 0) | (p.y < top ? 4 : 0) | (p.y > bottom ? 8 : 0);
    };
    int previous = outcode(polyline.front());
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
        const int next = outcode(polyline[i + 1]);
        const bool apart = (previous & next) != 0;
        // Updated before the skip, so the next segment starts from the right code.
        previous = next;
        if (apart)
            continue;
        const Point a = polyline[i];
        const Point v = polyline[i + 1] - a;
        const double length = v.x * v.x + v.y * v.y;
        const Point w = point - a;
        const double u = length > 0 ? std::clamp((w.x * v.x + w.y * v.y) / length, 0.0, 1.0) : 0.0;
        if (near(a + v * u))
            return true;
    }
    return false;
}

bool itemIsHit(const BoardItem& item, const ItemLayout& layout, Point point, double tolerance)
{
    // Turning the point back by the item's rotation lets the box be tested as upright and centred
    // on the origin.
    const Point local = rotated(point - layout.center, -layout.rotation);
    const double hw = layout.size.width / 2;
    const double hh = layout.size.height / 2;
    const double ax = std::abs(local.x);
    const double ay = std::abs(local.y);
    const bool nearBox = ax <= hw + tolerance && ay <= hh + tolerance;
    // A frame is hit only along its border, leaving its inside to other items. With a half width
    // of 50 and a tolerance of 4, the side band covers 46 to 54 from the centre.
    if (isFrame(item))
        return nearBox && (ax >= hw - tolerance || ay >= hh - tolerance);
    if (const auto stroke = paintStroke(item)) {
        // The point is measured from the box's corner here, to match the fitted stroke points.
        const Point fromCorner = local + Point{hw, hh};
        const auto points = fitPaintPoints(stroke->points, layout.size, stroke->width);
        // Half the drawn stroke counts as part of the line: width 6 at scale 2 reaches 6 to each
        // side, plus the tolerance.
        return isNearPolyline(points, fromCorner, layout.scale * stroke->width / 2 + tolerance);
    }
    return nearBox;
}

// Frames get keys from -n to -1 and other items 0 to n - 1, so every frame sorts below every other
// item. Of 5 items, a frame at position 3 gets -2. An unknown id gets 0.
std::int64_t zOrderKey(const BoardState& state, std::int64_t id)
{
    const auto position = state.position(id);
    if (!position)
        return 0;
    const auto i = static_cast<std::int64_t>(*position);
    const auto n = static_cast<std::int64_t>(state.items.size());
    return isFrame(state.items[*position]) ? i - n : i;
}

std::optional<std::int64_t> hitTest(const BoardState& state, Point point, double zoom)
{
    // The tolerance is fixed on screen, so zooming in to 2 halves it in world units. The check
    // below also turns away a zoom so small that the division overflows.
    const double t = hitTolerancePoints / zoom;
    if (!(zoom > 0) || !std::isfinite(t) || !point.isFinite())
        return std::nullopt;
    struct Candidate {
        std::int64_t key;
        std::int64_t id;
        std::size_t position;
    };
    const auto ids = state.culling.query(Rect(point.x - t, point.y - t, 2 * t, 2 * t));
    std::vector<Candidate> candidates;
    candidates.reserve(ids.size());
    const auto n = static_cast<std::int64_t>(state.items.size());
    for (const std::int64_t id : ids) {
        const auto position = state.position(id);
        if (!position)
            continue;
        const auto i = static_cast<std::int64_t>(*position);
        // The same key as zOrderKey(), worked out here because the position is already at hand.
        candidates.push_back({isFrame(state.items[*position]) ? i - n : i, id, *position});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.key > b.key; });
    for (const Candidate& candidate : candidates) {
        const BoardItem& item = state.items[candidate.position];
        // Only connectors have routed paths, and connectors have no item layout.
        if (item.connector) {
            if (const auto* path = state.pathOf(candidate.id); path && isNearPolyline(*path, point, t))
                return candidate.id;
        } else if (const auto* layout = state.layoutOf(candidate.id)) {
            if (itemIsHit(item, *layout, point, t))
                return candidate.id;
        }
    }
    return std::nullopt;
}

IDSet itemsInRect(const BoardState& state, const Rect& rect)
{
    IDSet selected;
    for (const std::int64_t id : state.culling.query(rect)) {
        const BoardItem* item = state.item(id);
        if (!item)
            continue;
        if (const auto* path = state.pathOf(id)) {
            // A rectangle is convex, so a path whose points all lie inside it lies inside as a
            // whole.
            if (std::all_of(path->begin(), path->end(), [&](const Point& p) { return rect.contains(p); }))
                selected.insert(selected.end(), id);
        } else if (const auto* layout = state.layoutOf(id)) {
            // Frames must fit entirely, rotation included; for other items, being returned by the
            // query is enough.
            if (!isFrame(*item) || rect.contains(rotatedBoundingBox(*layout)))
                selected.insert(selected.end(), id);
        }
    }
    return selected;
}

} // namespace zuvo
