/*
 * Works out containment by walking up from an item through parent ids, looking each parent up on
 * the board. The other functions here rest on that one walk and differ in what they collect:
 * positions, ids or the outermost movable items.
 */
#include "core/Document/Editing/ItemTree.h"

#include "core/Model/Items/ItemData.h"

namespace zuvo {

bool hasAncestorIn(const BoardState& state, const BoardItem& item, const IDSet& ids)
{
    std::optional<std::int64_t> parent = item.parent;
    // A chain without a cycle has no more links than the board has items, so the bound cuts short
    // only cyclic chains.
    for (std::size_t steps = 0; parent && steps < state.items.size(); ++steps) {
        if (ids.contains(*parent))
            return true;
        const BoardItem* parentItem = state.item(*parent);
        if (!parentItem)
            return false;
        parent = parentItem->parent;
    }
    return false;
}

std::vector<std::size_t> descendantPositions(const BoardState& state, const IDSet& ids)
{
    std::vector<std::size_t> positions;
    if (ids.empty())
        return positions;
    for (std::size_t i = 0; i < state.items.size(); ++i) {
        const BoardItem& item = state.items[i];
        if (item.parent && hasAncestorIn(state, item, ids))
            positions.push_back(i);
    }
    return positions;
}

IDSet descendants(const BoardState& state, const IDSet& ids)
{
    IDSet result;
    for (const std::size_t i : descendantPositions(state, ids))
        result.insert(state.items[i].id);
    return result;
}

std::vector<std::int64_t> movableRoots(const BoardState& state, const IDSet& ids)
{
    // With a frame and a sticker inside it both in the set, only the frame is returned; moving the
    // sticker too would shift it twice.
    std::vector<std::int64_t> roots;
    for (const std::int64_t id : ids) {
        const BoardItem* item = state.item(id);
        if (item && isTransformable(*item) && !hasAncestorIn(state, *item, ids))
            roots.push_back(id);
    }
    return roots;
}

} // namespace zuvo
