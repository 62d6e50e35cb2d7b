/*
 * Converts points between world and view through the viewport's origin and zoom, and derives the
 * visible world area and item rotations. The zoom must not be 0, since the way back to the world
 * divides by it.
 */
#include "ui/Canvas/Scene/CanvasViewMapping.h"

#include <cmath>

namespace zuvo {

Point CanvasViewMapping::worldToView(Point world) const
{
    return {(world.x - viewport.origin.x) * viewport.zoom, (world.y - viewport.origin.y) * viewport.zoom};
}

Point CanvasViewMapping::viewToWorld(Point view) const
{
    return {view.x / viewport.zoom + viewport.origin.x, view.y / viewport.zoom + viewport.origin.y};
}

QPointF CanvasViewMapping::toQt(Point world) const
{
    const Point v = worldToView(world);
    return {v.x, v.y};
}

Rect CanvasViewMapping::visibleWorldRect(double margin) const
{
    const double zoom = viewport.zoom;
    // A margin of 64 view points at zoom 2 is 32 world units.
    const double grow = margin / zoom;
    return Rect(viewport.origin.x - grow, viewport.origin.y - grow, viewSize.width / zoom + 2 * grow,
                viewSize.height / zoom + 2 * grow);
}

QTransform CanvasViewMapping::itemRotation(double degrees)
{
    QTransform transform;
    // An infinite or NaN angle leaves the identity.
    if (degrees != 0 && std::isfinite(degrees))
        transform.rotate(degrees);
    return transform;
}

} // namespace zuvo
