/*
 * Appends outlines, circles and transform handles to a path the caller owns, so several pieces can
 * be gathered and drawn together. World points are mapped to the view before any fixed size is
 * applied, which keeps handles equally large at every zoom. The outline functions share one helper
 * and differ only in whether they close the subpath.
 */
#include "ui/Canvas/Editing/SelectionPath.h"

#include "core/Document/Gestures/ResizeHandle.h"
#include "ui/Canvas/Editing/TransformHandle.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

void addPoints(QPainterPath& path, const std::vector<Point>& world, const CanvasViewMapping& map, bool closed)
{
    // `front()` on an empty vector is undefined, so an empty list must leave before it.
    if (world.empty())
        return;
    path.moveTo(map.toQt(world.front()));
    for (std::size_t i = 1; i < world.size(); ++i)
        path.lineTo(map.toQt(world[i]));
    if (closed)
        path.closeSubpath();
}

} // namespace

void addLayoutOutline(QPainterPath& path, const ItemLayout& layout, const CanvasViewMapping& map)
{
    const auto corners = layoutCorners(layout);
    addPoints(path, std::vector<Point>(corners.begin(), corners.end()), map, true);
}

void addPolyline(QPainterPath& path, const std::vector<Point>& world, const CanvasViewMapping& map)
{
    addPoints(path, world, map, false);
}

void addPolygon(QPainterPath& path, const std::vector<Point>& world, const CanvasViewMapping& map)
{
    addPoints(path, world, map, true);
}

void addCircle(QPainterPath& path, QPointF center, double diameter)
{
    path.addEllipse(center, diameter / 2, diameter / 2);
}

void addTransformHandles(QPainterPath& path, const ItemLayout& layout, const CanvasViewMapping& map, double deviceScale)
{
    // The default scale of 0 turns rounding off, as does a negative or non-finite one.
    const bool snaps = deviceScale > 0 && std::isfinite(deviceScale);
    // At scale 1.5 the value 10.2 is 15.3 device pixels, rounds to 15 and comes back as 10.
    const auto onPixel = [&](double v) { return snaps ? std::round(v * deviceScale) / deviceScale : v; };
    const auto pointOnPixel = [&](QPointF p) { return QPointF(onPixel(p.x()), onPixel(p.y())); };
    // The size is rounded once for all the squares; rounding both edges of each could make them
    // differ by a pixel. At scale 1.5, 13.5 pixels become 14, about 9.33 points. The minimum keeps
    // a square from vanishing at very small scales.
    const double size = snaps ? std::max(1.0, onPixel(handleSquareSize)) : handleSquareSize;
    const double half = handleSquareSize / 2;
    for (const ResizeHandle handle : allResizeHandles) {
        const QPointF p = map.toQt(resizeHandlePosition(layout, handle));
        path.addRect(QRectF(onPixel(p.x() - half), onPixel(p.y() - half), size, size));
    }
    // The rounded knob point serves as both the stem's end and the circle's centre, so the two
    // cannot come apart.
    const QPointF knob = pointOnPixel(map.toQt(rotateHandlePosition(layout, map.viewport.zoom)));
    path.moveTo(pointOnPixel(map.toQt(rotateHandleAnchor(layout))));
    path.lineTo(knob);
    addCircle(path, knob, handleSquareSize);
}

} // namespace zuvo
