#pragma once
// The canvas side of snapping: the rectangles other items offer as snap targets,
// the snapped offset of a drag-move with the guides it shows, and the guide path
// in view coordinates. Items snap by the axis-aligned box of their rotated
// rectangle; connectors are never snapped to. Pure functions of the board state.
#include "core/Document/Layout/BoardState.h"
#include "core/Document/Gestures/SnapGuide.h"
#include "core/Model/Geometry/Point.h"
#include "core/Model/Geometry/Rect.h"
#include "ui/Canvas/Scene/CanvasViewMapping.h"

#include <QPainterPath>

#include <cstdint>
#include <vector>

namespace zuvo {

// The snapping threshold in view points.
inline constexpr double snapThresholdPoints = 6;

// The boxes of every item within the whole board and the moving rectangle, in
// ascending id order, leaving out excluded ids, connectors and items without a
// layout.
std::vector<Rect> snapCandidates(const BoardState& state, const IDSet& excluded, const Rect& moving);

// The union of the rotated boxes of the ids that have a layout; null when none has.
Rect movingBounds(const BoardState& state, const std::vector<std::int64_t>& ids);

struct SnappedDrag {
    Point delta;
    std::vector<SnapGuide> guides;
    bool operator==(const SnappedDrag&) const = default;
};

// The raw drag delta snapped: the moving rectangle (at the start of the drag)
// shifted by the delta is pulled onto the candidates within 6 / zoom. A null
// moving rectangle gives the raw delta and no guides.
SnappedDrag snapDrag(const std::vector<Rect>& candidates, const Rect& moving, Point rawDelta, double zoom);

// One segment per guide, in view coordinates.
QPainterPath guidePath(const std::vector<SnapGuide>& guides, const CanvasViewMapping& map);

} // namespace zuvo
