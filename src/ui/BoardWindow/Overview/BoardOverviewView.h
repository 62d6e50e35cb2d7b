#pragma once
// The overview area of the board window: the table or the kanban board for
// the window's mode, or, when the board has nothing to list, an empty state
// whose "Show Canvas" returns to the canvas. Shows nothing in canvas mode.
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace zuvo {

class BoardKanbanView;
class BoardOverviewViewModel;
class BoardTableView;

class BoardOverviewView final : public QWidget {
    Q_OBJECT

public:
    using Reveal = std::function<void(std::int64_t itemID)>;

    BoardOverviewView(BoardOverviewViewModel& model, Reveal onReveal, QWidget* parent = nullptr);

    // The page shown now: the table, the kanban view, the empty state or null.
    QWidget* currentPage() const;
    // What takes the keyboard on the page shown: the table, the kanban
    // board's cards, the empty state's "Show Canvas"; null in canvas mode.
    QWidget* keyboardTarget() const;
    BoardTableView* table() const { return table_; }
    BoardKanbanView* kanban() const { return kanban_; }
    QWidget* emptyState() const { return empty_; }
    QLabel* emptyTitle() const { return emptyTitle_; }
    QPushButton* showCanvasButton() const { return showCanvas_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showContent();

    QPointer<BoardOverviewViewModel> model_;
    QStackedLayout* pages_ = nullptr;
    QWidget* none_ = nullptr;
    BoardTableView* table_ = nullptr;
    BoardKanbanView* kanban_ = nullptr;
    QWidget* empty_ = nullptr;
    QLabel* emptyTitle_ = nullptr;
    QPushButton* showCanvas_ = nullptr;
};

} // namespace zuvo
