/*
 * Maps ids to positions in the item list and answers lookups by id, with null or nullopt for an
 * unknown id.
 */
#include "core/Document/Layout/BoardState.h"

namespace zuvo {

ItemIndex buildItemIndex(const std::vector<BoardItem>& items)
{
    ItemIndex index;
    index.reserve(items.size());
    // try_emplace keeps an existing entry, so the first item with an id wins: ids 7, 9, 7 give 7 →
    // 0 and 9 → 1.
    for (std::size_t i = 0; i < items.size(); ++i)
        index.try_emplace(items[i].id, i);
    return index;
}

const BoardItem* BoardState::item(std::int64_t id) const
{
    const auto found = indexByID.find(id);
    // The stored position is used unchecked, so the index must match the current items.
    return found == indexByID.end() ? nullptr : &items[found->second];
}

std::optional<std::size_t> BoardState::position(std::int64_t id) const
{
    const auto found = indexByID.find(id);
    if (found == indexByID.end())
        return std::nullopt;
    return found->second;
}

const ItemLayout* BoardState::layoutOf(std::int64_t id) const
{
    const auto found = layout.layouts.find(id);
    return found == layout.layouts.end() ? nullptr : &found->second;
}

const std::vector<Point>* BoardState::pathOf(std::int64_t id) const
{
    const auto found = layout.connectorPaths.find(id);
    return found == layout.connectorPaths.end() ? nullptr : &found->second;
}

} // namespace zuvo
