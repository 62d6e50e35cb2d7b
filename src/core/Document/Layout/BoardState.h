#pragma once
// Read-only view of an open board for the document's pure kernels (hit testing,
// moving, editing, transforms): the items, the position of each id's first item
// and the derived geometry. Kernels read it and return plans; only the document
// changes the board.
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/CullingIndex.h"
#include "core/Document/Layout/IDMap.h"
#include "core/Model/BoardItem.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace zuvo {

// Item id to the position of the first item with that id.
using ItemIndex = IDMap<std::size_t>;
// A set of item ids in ascending order (selections, marquee and descendant sets).
using IDSet = std::set<std::int64_t>;

ItemIndex buildItemIndex(const std::vector<BoardItem>& items);

struct BoardState {
    const std::vector<BoardItem>& items;
    const ItemIndex& indexByID;
    const CanvasLayout& layout;
    const CullingIndex& culling;

    // The first item with the id, or null.
    const BoardItem* item(std::int64_t id) const;
    std::optional<std::size_t> position(std::int64_t id) const;
    const ItemLayout* layoutOf(std::int64_t id) const;
    const std::vector<Point>* pathOf(std::int64_t id) const;
};

} // namespace zuvo
