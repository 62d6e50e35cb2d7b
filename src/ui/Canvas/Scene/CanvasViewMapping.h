#pragma once
// The one place where world coordinates meet the canvas widget's. Both grow
// rightwards and downwards: a world point w is shown at (w − origin) × zoom and a
// view point v is the world point v / zoom + origin. An item's layer turns by its
// rotation clockwise on screen.
#include "core/Document/Layout/Viewport.h"
#include "core/Model/Geometry/Point.h"
#include "core/Model/Geometry/Rect.h"
#include "core/Model/Geometry/Size.h"

#include <QPointF>
#include <QTransform>

namespace zuvo {

struct CanvasViewMapping {
    // How far beyond the view's edges (in view points) items still get layers.
    static constexpr double cullingMargin = 64;

    Viewport viewport;
    Size viewSize; // the view's width and height in points

    Point worldToView(Point world) const;
    Point viewToWorld(Point view) const;
    QPointF toQt(Point world) const;

    // The world rectangle the view shows, grown by `margin` view points on
    // every side.
    Rect visibleWorldRect(double margin = cullingMargin) const;

    // The affine transform of an item layer turned by `degrees` (clockwise on
    // screen for a positive angle).
    static QTransform itemRotation(double degrees);
};

} // namespace zuvo
