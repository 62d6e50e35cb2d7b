#pragma once
// The table and kanban overviews of the open board: which view the window
// shows, the kanban grouping, the table's sort, and the rows and columns
// derived from the board. The board is summarised at most once per document
// revision and only while an overview is shown. Main thread only; every
// observed value signals only a real change.
#include "core/BoardWindow/Overview/BoardOverviewItem.h"
#include "core/BoardWindow/BoardViewMode.h"
#include "core/BoardWindow/Overview/KanbanColumn.h"
#include "core/BoardWindow/Overview/KanbanGrouping.h"
#include "core/BoardWindow/Overview/OverviewSortComparator.h"

#include "core/Document/BoardDocument.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <vector>

namespace zuvo {

class BoardOverviewViewModel : public QObject {
    Q_OBJECT

public:
    explicit BoardOverviewViewModel(QObject* parent = nullptr);

    BoardViewMode mode() const { return mode_; }
    // A different mode is stored and refreshes.
    void setMode(BoardViewMode mode);
    KanbanGrouping grouping() const { return grouping_; }
    // A different grouping is stored and rebuilds only the columns.
    void setGrouping(KanbanGrouping grouping);
    const OverviewSortOrder& sortOrder() const { return sortOrder_; }
    // Stored (signalling a change) and always re-sorts the rows.
    void setSortOrder(OverviewSortOrder order);

    // The table's rows: `items` in the sort order.
    const std::vector<BoardOverviewItem>& rows() const { return rows_; }
    const std::vector<KanbanColumn>& columns() const { return columns_; }

    BoardDocument* document() const { return document_.data(); }
    // Every listed item in reading order, as last built.
    const std::vector<BoardOverviewItem>& items() const { return items_; }
    // The document revision `items` was built from.
    std::optional<std::int64_t> loadedRevision() const { return loadedRevision_; }

    // Binds the model to the document; nothing when it already holds it.
    void attach(BoardDocument& document);
    // Rebuilds items, rows and columns when an overview is shown and the
    // document changed since the last build.
    void refresh();
    // Back to the initial state: no document, canvas mode, frame grouping,
    // reading order, no rows or columns.
    void reset();

signals:
    void modeChanged();
    void groupingChanged();
    void sortOrderChanged();
    void rowsChanged();
    void columnsChanged();

private:
    void regroup();
    void resort();
    void setRows(std::vector<BoardOverviewItem> rows);
    void setColumns(std::vector<KanbanColumn> columns);

    BoardViewMode mode_ = BoardViewMode::canvas;
    KanbanGrouping grouping_ = KanbanGrouping::frame;
    OverviewSortOrder sortOrder_;
    std::vector<BoardOverviewItem> rows_;
    std::vector<KanbanColumn> columns_;
    QPointer<BoardDocument> document_;
    std::vector<BoardOverviewItem> items_;
    std::optional<std::int64_t> loadedRevision_;
};

} // namespace zuvo
