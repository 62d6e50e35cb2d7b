#pragma once
// The kanban overview: the "Group by" picker (Frame, Color) above the painted
// strip of columns and cards.
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace zuvo {

class BoardOverviewViewModel;
class KanbanBoardCanvas;
class SegmentedControl;

class BoardKanbanView final : public QWidget {
    Q_OBJECT

public:
    using Reveal = std::function<void(std::int64_t itemID)>;

    BoardKanbanView(BoardOverviewViewModel& model, Reveal onReveal, QWidget* parent = nullptr);

    SegmentedControl* groupingControl() const { return grouping_; }
    KanbanBoardCanvas* board() const { return board_; }

private:
    QPointer<BoardOverviewViewModel> model_;
    SegmentedControl* grouping_ = nullptr;
    KanbanBoardCanvas* board_ = nullptr;
};

} // namespace zuvo
