#pragma once
// Parent chains of a board's items: what lies inside a set of items, and which
// selected items a drag or transform moves (the others move with them).
#include "core/Document/Layout/BoardState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zuvo {

// Ids of the items whose parent chain reaches one of the ids. An id of the set
// is itself included only when one of its own ancestors is in the set. Each walk
// takes at most as many steps as the board has items, so parent cycles end.
IDSet descendants(const BoardState& state, const IDSet& ids);
// The list positions of those items (every item whose chain reaches the ids,
// items sharing an id included), ascending.
std::vector<std::size_t> descendantPositions(const BoardState& state, const IDSet& ids);

// The ids, ascending, of the items that exist, can be moved and transformed and
// have no ancestor in the set.
std::vector<std::int64_t> movableRoots(const BoardState& state, const IDSet& ids);

// Whether one of the item's ancestors is in the set (bounded walk).
bool hasAncestorIn(const BoardState& state, const BoardItem& item, const IDSet& ids);

} // namespace zuvo
