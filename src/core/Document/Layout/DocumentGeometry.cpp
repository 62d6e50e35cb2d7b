/*
 * Turns laid-out items and connector paths into axis-aligned rectangles in world coordinates and
 * files them for culling. The two list functions and buildCullingIndex share the same append
 * helpers, so the lists and the index hold the same boxes. A connector is tested in two stages:
 * its grown box is what the index stores, and connectorMeetsRect then checks the actual segments
 * with the same margin. Nothing here keeps state between calls.
 */
#include "core/Document/Layout/DocumentGeometry.h"

#include "core/Document/Layout/Rotation.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

Rect rotatedBoundingBox(const ItemLayout& layout)
{
    const RotationTerms t = rotationTerms(layout.rotation);
    const double w = layout.size.width;
    const double h = layout.size.height;
    // Each side adds the absolute projections of width and height: 100 by 50 turned by 90 degrees
    // gives 50 by 100. Without the absolute values, a turn into another quadrant would let the two
    // terms cancel.
    const double width = w * std::abs(t.cos) + h * std::abs(t.sin);
    const double height = w * std::abs(t.sin) + h * std::abs(t.cos);
    return Rect(layout.center.x - width / 2, layout.center.y - height / 2, width, height);
}

Rect connectorBoundingBox(const std::vector<Point>& path)
{
    if (path.empty())
        return Rect::null();
    // A path from (0, 0) to (100, 0) gives the box at (-8, -8) of 116 by 16, so a straight
    // horizontal line still has an area to hit.
    const Rect box = pathBounds(path);
    return Rect(box.origin.x - connectorBoxMargin, box.origin.y - connectorBoxMargin,
                box.size.width + 2 * connectorBoxMargin, box.size.height + 2 * connectorBoxMargin);
}

namespace {

struct Bounds {
    double minX, minY, maxX, maxY;
};

// Whether the segment from a to b meets the box: the segment clipped to each
// pair of edges in turn (Liang–Barsky) keeps a non-empty part.
bool segmentMeets(Point a, Point b, const Bounds& box)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // The part still inside runs from enter to leave, as fractions of the segment. From (-10, 5)
    // to (10, 5) against a box from 0 to 10 on both axes, the left edge raises enter to 0.5 and
    // the right edge keeps leave at 1, so they meet.
    double enter = 0;
    double leave = 1;
    // For each edge: p is the rate at which the segment moves outwards, q how far
    // inside its start lies.
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - box.minX, box.maxX - a.x, a.y - box.minY, box.maxY - a.y};
    for (int edge = 0; edge < 4; ++edge) {
        // Skipping zero avoids a division by zero. When a equals b all four rates are zero, and
        // the loop becomes a plain point-in-box test.
        if (p[edge] == 0) {
            if (q[edge] < 0)
                return false; // parallel to the edge and outside it
            continue;
        }
        const double t = q[edge] / p[edge];
        if (p[edge] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        // The strict comparison lets a segment that just touches an edge or corner count as
        // meeting.
        if (enter > leave)
            return false;
    }
    return true;
}

} // namespace

bool connectorMeetsRect(const std::vector<Point>& path, const Rect& rect)
{
    if (path.empty() || rect.isNull())
        return false;
    // A rectangle with a negative size would give a minimum above its maximum, and the clipping
    // would then miss segments inside it.
    const Rect view = rect.standardized();
    const Bounds box{view.minX() - connectorBoxMargin, view.minY() - connectorBoxMargin,
                     view.maxX() + connectorBoxMargin, view.maxY() + connectorBoxMargin};
    // A single point forms no pair for the loop below, so it is tested as a segment of zero
    // length.
    if (path.size() == 1)
        return segmentMeets(path.front(), path.front(), box);
    for (std::size_t i = 1; i < path.size(); ++i)
        if (segmentMeets(path[i - 1], path[i], box))
            return true;
    return false;
}

namespace {

using Boxes = std::vector<std::pair<std::int64_t, Rect>>;

void appendItemBoxes(const CanvasLayout& layout, Boxes& boxes)
{
    for (const auto& [id, itemLayout] : layout.layouts)
        boxes.emplace_back(id, rotatedBoundingBox(itemLayout));
}

void appendConnectorBoxes(const CanvasLayout& layout, Boxes& boxes)
{
    for (const auto& [id, path] : layout.connectorPaths)
        boxes.emplace_back(id, connectorBoundingBox(path));
}

} // namespace

std::vector<std::pair<std::int64_t, Rect>> itemBoundingBoxes(const CanvasLayout& layout)
{
    Boxes boxes;
    boxes.reserve(layout.layouts.size());
    appendItemBoxes(layout, boxes);
    return boxes;
}

std::vector<std::pair<std::int64_t, Rect>> connectorBoundingBoxes(const CanvasLayout& layout)
{
    Boxes boxes;
    boxes.reserve(layout.connectorPaths.size());
    appendConnectorBoxes(layout, boxes);
    return boxes;
}

// Ids are not merged: one present in both maps gets an entry from each.
CullingIndex buildCullingIndex(const CanvasLayout& layout)
{
    // Item boxes, then connector boxes, in one list.
    Boxes entries;
    entries.reserve(layout.layouts.size() + layout.connectorPaths.size());
    appendItemBoxes(layout, entries);
    appendConnectorBoxes(layout, entries);
    return CullingIndex(entries, documentCellSize);
}

} // namespace zuvo
