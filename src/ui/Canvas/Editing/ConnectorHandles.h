#pragma once
// The end knobs of a selected connector and the highlight of the item a dragged
// end would attach to: where the knobs sit, which knob a press takes, and the
// paths drawn for both in view coordinates. Sizes are fixed in view points.
#include "core/Document/Layout/BoardState.h"
#include "core/Document/Layout/ConnectorGeometry.h"
#include "core/Document/Layout/ItemLayout.h"
#include "core/Model/Geometry/Point.h"
#include "ui/Canvas/Scene/CanvasViewMapping.h"

#include <QPainterPath>

#include <cstdint>
#include <optional>

namespace zuvo {

inline constexpr double endpointKnobDiameter = 10;
inline constexpr double endpointPickRadius = 9;
inline constexpr double attachPointDiameter = 14;

// The two ends of the connector with this id as the current layout places them
// (its own waypoints, nothing moved); none when the id is no connector or an end
// cannot be placed.
std::optional<ConnectorEnds> storedConnectorEnds(const BoardState& state, std::int64_t id);

// The end within 9 / zoom (inclusive) of the world point: the end side first, so
// a very short connector is dragged by its end.
std::optional<ConnectorSide> endpointAt(const ConnectorEnds& ends, Point world, double zoom);

// A circle of 10 view points on each end.
void addEndpointKnobs(QPainterPath& path, const ConnectorEnds& ends, const CanvasViewMapping& map);

// The target's shape outline (rotated with the item) closed, and a circle of 14
// view points on the attach point given as fractions of the item's box.
QPainterPath attachHighlightPath(const ItemLayout& layout, Point relative, const CanvasViewMapping& map);

} // namespace zuvo
