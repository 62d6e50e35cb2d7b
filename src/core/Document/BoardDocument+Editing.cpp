// Keyboard and menu editing of the board document: Tab cycling, deleting,
// copying, inserting and replacing an item's text.
#include "core/Document/BoardDocument.h"

#include "core/Document/Editing/ItemIDs.h"

namespace zuvo {

bool BoardDocument::isSelectable(const BoardItem& item) const { return zuvo::isSelectable(state(), item); }

// When no next item is found, the selection stays as it is.
void BoardDocument::selectNext(bool backwards)
{
    if (const auto id = nextSelectableID(state(), selection_, backwards))
        setSelection({*id});
}

// Applying the deletion already drops the removed ids from the selection; the explicit clearing
// covers selected items the plan left on the board. An empty plan fails to commit and keeps the
// selection.
void BoardDocument::deleteSelection()
{
    if (commit(planDeletion(state(), selection_)))
        setSelection({});
}

ConnectorDetachment BoardDocument::detachConnector(const Connector& connector, const IDSet& doomed) const
{
    return zuvo::detachConnector(state(), connector, doomed);
}

void BoardDocument::copySelection()
{
    auto copied = copiedItems(state(), selection_);
    // Copying nothing keeps the earlier clipboard contents.
    if (!copied.empty())
        clipboard_ = std::move(copied);
}

bool BoardDocument::insertItems(const std::vector<BoardItem>& items, Point offset)
{
    auto plan = planInsertion(state(), items, offset, newMiroID);
    if (!plan || !commit(std::move(plan->edit)))
        return false;
    // Comes after the commit, which prunes the selection to ids on the board; when it fails, the
    // old selection remains.
    setSelection(std::move(plan->selection));
    return true;
}

bool BoardDocument::setText(std::int64_t id, const QString& html)
{
    // False covers both no plan for this item and an edit the commit refused.
    auto edit = planSetText(state(), id, html);
    return edit && commit(std::move(*edit));
}

} // namespace zuvo
