#pragma once
// Pieces of the canvas's decoration paths, built in view coordinates from world
// geometry: item outlines, open polylines, handle squares, the rotate knob with
// its stem, and small circles whose size stays fixed in view points.
#include "core/Document/Layout/ItemLayout.h"
#include "core/Model/Geometry/Point.h"
#include "ui/Canvas/Scene/CanvasViewMapping.h"

#include <QPainterPath>
#include <QPointF>

#include <vector>

namespace zuvo {

// The closed outline of a layout's rotated rectangle (top-left, top-right,
// bottom-right, bottom-left).
void addLayoutOutline(QPainterPath& path, const ItemLayout& layout, const CanvasViewMapping& map);
// An open polyline through world points; nothing for an empty list.
void addPolyline(QPainterPath& path, const std::vector<Point>& world, const CanvasViewMapping& map);
// A closed polygon through world points; nothing for an empty list.
void addPolygon(QPainterPath& path, const std::vector<Point>& world, const CanvasViewMapping& map);
// A circle of `diameter` view points around a view point.
void addCircle(QPainterPath& path, QPointF center, double diameter);
// The eight resize squares (9 × 9 view points) of a layout, then the rotate
// knob: a stem from the middle of the top edge and a circle of 9 view points.
// With a device scale (device pixels per view point), the squares' edges, the
// stem and the knob's centre lie on whole device pixels, so that the 2-point
// outline is drawn sharp rather than smeared over two pixels.
void addTransformHandles(QPainterPath& path, const ItemLayout& layout, const CanvasViewMapping& map,
                         double deviceScale = 0);

} // namespace zuvo
