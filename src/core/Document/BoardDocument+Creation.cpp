// Making new items and connectors with the canvas tools.
#include "core/Document/BoardDocument.h"

#include "core/Document/Editing/ItemCreation.h"
#include "core/Document/Editing/ItemIDs.h"

namespace zuvo {

std::optional<std::int64_t> BoardDocument::createItem(const NewItemKind& kind, Point start, Point end, double scale)
{
    // The id is worked out from the items now on the board, not reserved, so giving up below uses
    // none up.
    const auto id = nextItemID();
    if (!id)
        return std::nullopt;
    const auto item = newItem(state(), kind, start, end, scale, *id, newMiroID());
    return item ? insertItem(*item) : std::nullopt;
}

std::optional<std::int64_t> BoardDocument::createConnector(Point start, Point end, double zoom)
{
    const auto id = nextItemID();
    if (!id)
        return std::nullopt;
    const auto item = newConnector(state(), start, end, zoom, *id, newMiroID());
    return item ? insertItem(*item) : std::nullopt;
}

// The selection is set only after the commit, because the item is not on the board before it. A
// refused commit, such as one with a non-finite item, leaves the selection as it was.
std::optional<std::int64_t> BoardDocument::insertItem(const BoardItem& item)
{
    BoardEdit edit;
    edit.add(item);
    if (!commit(std::move(edit)))
        return std::nullopt;
    setSelection({item.id});
    return item.id;
}

} // namespace zuvo
