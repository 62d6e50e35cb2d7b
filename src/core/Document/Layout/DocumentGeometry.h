#pragma once
// The rectangles the board document files in its culling index: the axis-aligned
// box of every item's rotated rectangle and the margin-grown box of every
// connector path.
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/CullingIndex.h"
#include "core/Document/Layout/ItemLayout.h"
#include "core/Model/Geometry/Rect.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace zuvo {

inline constexpr double documentCellSize = 1024;
inline constexpr double connectorBoxMargin = 8;

// The axis-aligned box of the layout's rotated rectangle, centred on its centre.
Rect rotatedBoundingBox(const ItemLayout& layout);

// The path's box (pathBounds) grown by connectorBoxMargin on every side; null for
// an empty path.
Rect connectorBoundingBox(const std::vector<Point>& path);

// Whether some segment of the path (or its only point) comes within
// connectorBoxMargin of the rectangle, edges included: the finer test behind a
// connector whose culling box meets a view.
bool connectorMeetsRect(const std::vector<Point>& path, const Rect& rect);

std::vector<std::pair<std::int64_t, Rect>> itemBoundingBoxes(const CanvasLayout& layout);
// connectorBoundingBox of every path.
std::vector<std::pair<std::int64_t, Rect>> connectorBoundingBoxes(const CanvasLayout& layout);

// Item boxes, then connector boxes, with cells of 1024.
CullingIndex buildCullingIndex(const CanvasLayout& layout);

} // namespace zuvo
