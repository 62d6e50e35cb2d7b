#pragma once
// The table overview: every sticky note, shape and text item of the board as
// a row (text in at most two lines, type, frame, colour), sortable by each
// column. Double-click or Return on a row, or "Show on Canvas" in its context
// menu, reveals the item on the canvas. Each time the table shows, no row is
// selected.
#include <QTableView>

#include <cstdint>
#include <functional>

namespace zuvo {

class BoardOverviewViewModel;
class BoardTableModel;

class BoardTableView final : public QTableView {
    Q_OBJECT

public:
    using Reveal = std::function<void(std::int64_t itemID)>;

    BoardTableView(BoardOverviewViewModel& model, Reveal onReveal, QWidget* parent = nullptr);

    BoardTableModel* tableModel() const { return model_; }
    // The context menu for the rows at these view positions' rows (for tests).
    QMenu* contextMenuForRow(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The columns share the new width (see TableColumnWidths).
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void reveal(int row);
    void showSortIndicator();
    void shareWidth();

    BoardTableModel* model_ = nullptr;
    Reveal onReveal_;
};

} // namespace zuvo
