#pragma once
// Resizing and rotating one item or a group of items from a snapshot taken when
// the gesture began: each step rebuilds the items from the snapshot, so the last
// step alone decides the result.
#include "core/Document/Layout/BoardState.h"
#include "core/Document/Layout/ItemLayout.h"
#include "core/Model/BoardItem.h"
#include "core/Model/Geometry/Point.h"
#include "core/Model/Geometry/Rect.h"
#include "core/Model/Geometry/Size.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zuvo {

// An item and its layout as they were when a gesture began.
struct TransformBase {
    BoardItem item;
    ItemLayout layout;
    bool operator==(const TransformBase&) const = default;
};

// The items of a group gesture and the group's box, as they were at its start.
struct GroupBase {
    std::map<std::int64_t, TransformBase> items;
    Rect box;
    bool operator==(const GroupBase&) const = default;
};

// Exists, has a stored size, is not a connector, sits on the canvas, in a parent
// or in a grid, and has a layout.
bool canTransform(const BoardState& state, std::int64_t id);
// The movable roots of the selection, ascending, when there are at least two,
// each can be transformed and every selected id is one of them; else empty.
std::vector<std::int64_t> transformableSelection(const BoardState& state, const IDSet& selection);
// The union of the rotated boxes of the group; none when there is no group.
std::optional<Rect> groupBounds(const BoardState& state, const IDSet& selection);

// The snapshot item with its centre moved to `center` and world size `size`;
// none when the result would not be finite.
std::optional<BoardItem> resizedItem(const BoardState& state, const TransformBase& base, Point center, Size size);
// The snapshot item turned to `rotation` degrees; none when not finite.
std::optional<BoardItem> rotatedItem(const TransformBase& base, double rotation);

// The group's items stretched from the old box to the new one.
std::vector<BoardItem> resizedGroup(const BoardState& state, const GroupBase& base, const Rect& oldBox,
                                    const Rect& newBox);
// The group's items turned by `angle` degrees about the pivot.
std::vector<BoardItem> rotatedGroup(const BoardState& state, const GroupBase& base, Point pivot, double angle);

} // namespace zuvo
