#pragma once
// Small pure readers over board items shared by the document and the canvas:
// freehand paint strokes, whether an item can be moved and transformed, and the
// item kinds the canvas draws.
#include "core/Model/Geometry/Point.h"
#include "core/Model/Geometry/Size.h"

#include <QString>

#include <optional>
#include <vector>

namespace zuvo {

struct BoardItem;

// The points of a freehand stroke, in the stroke's own space, and its width.
struct PaintStroke {
    std::vector<Point> points;
    double width = 4;
    bool operator==(const PaintStroke&) const = default;
};

// The stroke of a "paint" item: the usable points of source "points" (objects
// with numeric "x" and "y") and the width "t" (4 unless a number > 0); none when
// the item is not paint or has no usable point.
std::optional<PaintStroke> paintStroke(const BoardItem& item);

// (largest x + width, largest y + width); (width, width) without points.
Size paintStrokeExtent(const std::vector<Point>& points, double width);

// The stroke's points scaled into an item box of `itemSize`; a single point is
// returned twice so that it can be drawn as a line.
std::vector<Point> fitPaintPoints(const std::vector<Point>& points, Size itemSize, double width);

// False for connectors; otherwise true exactly for canvas, parent and grid positions.
bool isTransformable(const BoardItem& item);

} // namespace zuvo
