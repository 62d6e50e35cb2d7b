/*
 * Computes new viewports for zooming and panning, and turns raw wheel and pinch input into the
 * deltas and factors they take. Everything is a pure function: unusable input leaves the view
 * where it was instead of putting NaN or infinity into the origin.
 */
#include "ui/Canvas/Editing/CanvasNavigation.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

Viewport zoomedAbout(const Viewport& viewport, Point anchor, double factor)
{
    const double z1 = viewport.zoom;
    // Clamping first lets the origin below use the zoom really reached, so zooming at a limit does
    // not drift.
    const double z2 = std::min(Viewport::maxZoom, std::max(Viewport::minZoom, factor * z1));
    // The factor is tested itself because the clamp turns a NaN or infinite factor into a finite
    // zoom limit.
    if (!std::isfinite(factor) || !std::isfinite(z2) || !(z1 > 0) || !anchor.isFinite())
        return viewport;
    Viewport result = viewport;
    // From zoom 1 to 2 with the anchor at x = 100, the origin moves 100 - 50 = 50, and the anchor
    // still shows origin + 100.
    result.origin = viewport.origin + Point{anchor.x / z1 - anchor.x / z2, anchor.y / z1 - anchor.y / z2};
    result.zoom = z2;
    if (!result.origin.isFinite())
        return viewport;
    return result;
}

Viewport panned(const Viewport& viewport, Point delta)
{
    Viewport result = viewport;
    if (viewport.zoom > 0 && delta.isFinite()) {
        const Point moved = viewport.origin - Point{delta.x / viewport.zoom, delta.y / viewport.zoom};
        if (moved.isFinite())
            result.origin = moved;
    }
    result.zoom = Viewport::clampedZoom(viewport.zoom);
    return result;
}

Point wheelScrollDelta(QPoint angleDelta, QPoint pixelDelta, bool sideways)
{
    const double perUnit = wheelPointsPerNotch / wheelAngleUnitsPerNotch;
    const Point delta = !pixelDelta.isNull() ? Point{double(pixelDelta.x()), double(pixelDelta.y())}
                                             : Point{angleDelta.x() * perUnit, angleDelta.y() * perUnit};
    if (sideways && delta.x == 0)
        return {delta.y, 0};
    return delta;
}

double wheelZoomScroll(QPoint angleDelta, QPoint pixelDelta)
{
    if (!pixelDelta.isNull())
        return pixelDelta.y();
    // wheelZoomFactor(notch points) = wheelZoomPerNotch.
    const double pointsPerNotch = std::log(wheelZoomPerNotch) / 0.01;
    // ln(1.15) / 0.01 is about 13.98 points per notch, and exp(13.98 × 0.01) gives 1.15 back; two
    // notches multiply to 1.3225.
    return angleDelta.y() * pointsPerNotch / wheelAngleUnitsPerNotch;
}

double wheelZoomFactor(double scrollY) { return std::exp(scrollY * 0.01); }

double pinchZoomFactor(double magnification) { return 1 + magnification; }

} // namespace zuvo
