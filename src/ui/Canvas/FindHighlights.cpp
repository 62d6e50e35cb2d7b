/*
 * Finds the world box of each find result, outlines the ones in view and computes a viewport that
 * focuses on one. `paths` gets its boxes from `targetRect`, skips those out of sight and sorts the
 * rest into the current match and the others. `focusViewport` takes such a box and depends on no
 * current viewport.
 */
#include "ui/Canvas/FindHighlights.h"

#include "core/Document/Connectors/ConnectorEditing.h"
#include "core/Document/Layout/DocumentGeometry.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

std::optional<Rect> FindHighlights::targetRect(const CanvasLayout& layout, std::int64_t id)
{
    if (const auto placed = layout.layouts.find(id); placed != layout.layouts.end())
        return rotatedBoundingBox(placed->second);
    if (const auto path = layout.connectorPaths.find(id); path != layout.connectorPaths.end())
        if (const std::optional<Point> middle = polylineMidpoint(path->second))
            return Rect(middle->x - connectorBox.width / 2, middle->y - connectorBox.height / 2, connectorBox.width,
                        connectorBox.height);
    return std::nullopt;
}

FindHighlights::Paths FindHighlights::paths(const CanvasLayout& layout, const std::vector<std::int64_t>& matches,
                                            std::optional<std::int64_t> current, const CanvasViewMapping& mapping)
{
    Paths paths;
    const double zoom = mapping.viewport.zoom;
    const Rect visible = mapping.visibleWorldRect(0);
    for (const std::int64_t id : matches) {
        const std::optional<Rect> target = targetRect(layout, id);
        // A negative inset grows the box, so a match just outside the edge still counts.
        if (!target || !target->insetBy(-visibleSlack, -visibleSlack).intersects(visible))
            continue;
        const Point topLeft = mapping.worldToView(target->origin);
        // The box scales with the zoom but the growth does not: 100 world units at zoom 2 become
        // 200 points, then 206 with 3 added on each side.
        const QRectF outline = QRectF(topLeft.x, topLeft.y, target->width() * zoom, target->height() * zoom)
                                   .adjusted(-outlineGrowth, -outlineGrowth, outlineGrowth, outlineGrowth);
        (current == id ? paths.current : paths.others).addRect(outline);
    }
    return paths;
}

std::optional<Viewport> FindHighlights::focusViewport(const Rect& target, Size viewSize)
{
    // The negated comparisons reject NaN sides along with zero and negative ones.
    if (!(viewSize.width > 0) || !(viewSize.height > 0) || !target.isFinite())
        return std::nullopt;
    // A view of 1000 × 600 gives a padding of 0.3 × 600 = 180 points.
    const double padding = focusPaddingFraction * std::min(viewSize.width, viewSize.height);
    // Without the cap, a tiny target would be enlarged to fill the view.
    const double zoom = std::min(focusMaxZoom, Viewport::fit(target, viewSize, padding).zoom);
    Viewport viewport;
    // Half the view in world units is taken off the target's middle: at zoom 2 a view 1000 points
    // wide starts 250 units to its left.
    viewport.origin = Point{target.midX() - viewSize.width / zoom / 2, target.midY() - viewSize.height / zoom / 2};
    viewport.zoom = Viewport::clampedZoom(zoom);
    if (!viewport.origin.isFinite())
        return std::nullopt;
    return viewport;
}

} // namespace zuvo
