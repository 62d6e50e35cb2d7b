/*
 * Turns a canvas layout into axis-aligned world boxes paired with ids, and loads them into the
 * spatial index used for culling. Two helpers append to a list the caller owns, so the same code
 * fills the separate item and connector lists and the combined list for the index. Nothing is
 * cached: each call reads the layout afresh.
 */
#include "core/Document/DocumentGeometry.h"

#include "core/Document/Rotation.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

Rect rotatedBoundingBox(const ItemLayout& layout)
{
    const RotationTerms t = rotationTerms(layout.rotation);
    const double w = layout.size.width;
    const double h = layout.size.height;
    // Each side adds up the projections of both edges on that axis, with absolute values so that
    // the turn's direction does not matter. A 200 × 100 item turned by a quarter circle gets a 100
    // × 200 box about the same centre.
    const double width = w * std::abs(t.cos) + h * std::abs(t.sin);
    const double height = w * std::abs(t.sin) + h * std::abs(t.cos);
    return Rect(layout.center.x - width / 2, layout.center.y - height / 2, width, height);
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
    for (const auto& [id, path] : layout.connectorPaths) {
        if (path.empty()) {
            // A connector without a path keeps its entry in the list; the index stores a null
            // rectangle but never finds it.
            boxes.emplace_back(id, Rect::null());
            continue;
        }
        // Plain extremes: this runs for every connector after every change.
        double minX = path.front().x;
        double maxX = minX;
        double minY = path.front().y;
        double maxY = minY;
        for (const Point& p : path) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // The margin goes on both sides, hence twice into the size; a level path has no height of
        // its own.
        boxes.emplace_back(id, Rect(minX - connectorBoxMargin, minY - connectorBoxMargin,
                                    maxX - minX + 2 * connectorBoxMargin, maxY - minY + 2 * connectorBoxMargin));
    }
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
