#pragma once
// New content made with the canvas tools: the default size, place and style of a
// frame, sticky note, text box or shape made by a click or a drag, and of a
// connector drawn between two points.
#include "core/Document/Layout/BoardState.h"
#include "core/Document/Layout/ConnectorGeometry.h"
#include "core/Document/Editing/NewItemKind.h"
#include "core/Model/BoardItem.h"
#include "core/Model/JSONValue.h"
#include "core/Model/Geometry/Point.h"

#include <cstdint>
#include <optional>

namespace zuvo {

inline constexpr double minimumCreationDragPoints = 8;

// The style keys of a new item of the kind.
JSONObject defaultItemStyle(const NewItemKind& kind);
// The "st" code written for a new shape (3 for a rectangle, 7 rounded, 4 ellipse,
// 8 diamond, 12 right arrow, 22 cloud).
std::int64_t shapeStyleCode(ShapeKind shape);

// The new item for a drag from start to end (a click when the dragged rectangle
// is smaller than 8·s on either side), placed inside the frame under its centre
// when there is one. None when the inputs give no finite item.
std::optional<BoardItem> newItem(const BoardState& state, const NewItemKind& kind, Point start, Point end, double scale,
                                 std::int64_t id, const QString& miroID);

// The new curved connector from start to end with each end attached to the item
// under it or free; none when the points are less than 8 / zoom apart or the
// zoom is not a positive finite number.
std::optional<BoardItem> newConnector(const BoardState& state, Point start, Point end, double zoom, std::int64_t id,
                                      const QString& miroID);

} // namespace zuvo
