#pragma once
// Dropping items into frames and out of them: which frame (or the canvas) an
// item belongs to at a point, and the edit entries that move re-parented items,
// with everything inside them, to the top of the drawing order.
#include "core/Document/History/BoardEdit.h"
#include "core/Document/Layout/BoardState.h"
#include "core/Document/Editing/ReparentTarget.h"

#include <optional>
#include <vector>

namespace zuvo {

// The frames of the board that have a layout, topmost (last in the list) first.
struct FrameCandidate {
    const BoardItem* item;
    const ItemLayout* layout;
};
std::vector<FrameCandidate> framesTopFirst(const BoardState& state);

// None when the item keeps its parent: frames, connectors, items not placed on
// the canvas or in a parent, items inside a container that is not a frame, and
// items whose frame under the point is already their parent.
std::optional<ReparentTarget> reparentTarget(const BoardState& state, const BoardItem& item, const IDSet& excluded,
                                             Point point);
// The same over a precomputed frame list, for moves of many items.
std::optional<ReparentTarget> reparentTarget(const BoardState& state, const std::vector<FrameCandidate>& frames,
                                             const BoardItem& item, const IDSet& excluded, Point point);

// Adds to the edit: the re-parented items (their first occurrences, by position)
// and every item inside them as removed, then the items' new values and their
// contents, unchanged and in list order, as added.
void reparentMoved(const BoardState& state, const std::vector<BoardItem>& moved, BoardEdit& edit);

} // namespace zuvo
