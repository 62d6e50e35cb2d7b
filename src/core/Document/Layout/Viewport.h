#pragma once
// The transform between world coordinates and the canvas view's: the world point
// at the view's top-left corner and the zoom (view points per world unit). Both
// spaces grow downwards.
#include "core/Model/Geometry/Point.h"
#include "core/Model/Geometry/Rect.h"
#include "core/Model/Geometry/Size.h"

namespace zuvo {

struct Viewport {
    static constexpr double minZoom = 0.02;
    static constexpr double maxZoom = 10;

    Point origin;
    double zoom = 1;

    // The zoom kept within [minZoom, maxZoom]; a zoom that is not a number gives 1.
    static double clampedZoom(double zoom);

    // The viewport that shows the rectangle centred and as large as fits into the
    // view less `padding` on every side, zoom clamped. An empty rectangle or view
    // (or one that is not finite) gives the default viewport.
    static Viewport fit(const Rect& rect, Size viewSize, double padding);

    Point viewPoint(Point world) const { return (world - origin) * zoom; }
    Point worldPoint(Point view) const { return Point{view.x / zoom, view.y / zoom} + origin; }

    bool operator==(const Viewport&) const = default;
};

} // namespace zuvo
