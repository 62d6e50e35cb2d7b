/*
 * Derives table rows and kanban columns from the attached document. Items are rebuilt only outside
 * canvas mode and only for a new revision; sorting and grouping changes rework the stored items
 * instead. Rows and columns pass through setters that signal only when the content differs.
 */
#include "core/BoardWindow/Overview/BoardOverviewViewModel.h"

#include "core/BoardWindow/Overview/OverviewDerivation.h"
#include "core/Document/BoardDocument.h"

namespace zuvo {

BoardOverviewViewModel::BoardOverviewViewModel(QObject* parent) : QObject(parent) {}

void BoardOverviewViewModel::setMode(BoardViewMode mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    emit modeChanged();
    refresh();
}

void BoardOverviewViewModel::setGrouping(KanbanGrouping grouping)
{
    if (grouping == grouping_)
        return;
    grouping_ = grouping;
    emit groupingChanged();
    regroup();
}

void BoardOverviewViewModel::setSortOrder(OverviewSortOrder order)
{
    if (order != sortOrder_) {
        sortOrder_ = std::move(order);
        emit sortOrderChanged();
    }
    resort();
}

void BoardOverviewViewModel::attach(BoardDocument& document)
{
    if (document_ == &document)
        return;
    document_ = &document;
    // Another document may have the same revision number, so the remembered one is dropped to
    // force a rebuild.
    loadedRevision_.reset();
    refresh();
}

void BoardOverviewViewModel::refresh()
{
    if (mode_ == BoardViewMode::canvas || !document_)
        return;
    const BoardDocument& document = *document_;
    // Edits made in canvas mode cost nothing here: loaded at revision 4 and edited to 6, the board
    // is rebuilt once when the table opens.
    if (loadedRevision_ == document.revision())
        return;
    loadedRevision_ = document.revision();
    items_ = buildOverviewItems(document.board(), document.layout().layouts);
    resort();
    setColumns(buildKanbanColumns(items_, grouping_, document.layout().layouts));
}

void BoardOverviewViewModel::reset()
{
    // Cleared first, so that the grouping and mode setters below find no document and derive
    // nothing.
    document_ = nullptr;
    loadedRevision_.reset();
    // Emptied before the sort order is set, since that sorts the items into rows again.
    items_.clear();
    setRows({});
    setColumns({});
    setSortOrder({});
    setGrouping(KanbanGrouping::frame);
    setMode(BoardViewMode::canvas);
}

void BoardOverviewViewModel::regroup()
{
    if (!document_)
        return;
    setColumns(buildKanbanColumns(items_, grouping_, document_->layout().layouts));
}

void BoardOverviewViewModel::resort() { setRows(sortedOverviewItems(items_, sortOrder_)); }

void BoardOverviewViewModel::setRows(std::vector<BoardOverviewItem> rows)
{
    if (rows == rows_)
        return;
    rows_ = std::move(rows);
    emit rowsChanged();
}

void BoardOverviewViewModel::setColumns(std::vector<KanbanColumn> columns)
{
    if (columns == columns_)
        return;
    columns_ = std::move(columns);
    emit columnsChanged();
}

} // namespace zuvo
