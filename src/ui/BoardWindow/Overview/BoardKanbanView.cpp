/*
 * Builds the grouping picker and the card canvas and keeps both in step with the overview model. A
 * chosen segment sets the model's grouping; the model's signals then update the picker and hand
 * new columns to the canvas.
 */
#include "ui/BoardWindow/Overview/BoardKanbanView.h"

#include "core/BoardWindow/Overview/BoardOverviewViewModel.h"
#include "ui/BoardWindow/Overview/KanbanBoardCanvas.h"
#include "ui/Style/SegmentedControl.h"

#include <QVBoxLayout>

namespace zuvo {

BoardKanbanView::BoardKanbanView(BoardOverviewViewModel& model, Reveal onReveal, QWidget* parent)
    : QWidget(parent), model_(&model)
{
    QStringList titles;
    for (KanbanGrouping grouping : allKanbanGroupings())
        titles << kanbanGroupingTitle(grouping);
    grouping_ = new SegmentedControl(titles, this);
    grouping_->setAccessibleName(QStringLiteral("Group by"));
    board_ = new KanbanBoardCanvas(std::move(onReveal), this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* pickerRow = new QHBoxLayout;
    pickerRow->setContentsMargins(8, 0, 8, 0);
    pickerRow->addWidget(grouping_);
    pickerRow->addStretch(1);
    column->addLayout(pickerRow);
    column->addWidget(board_, 1);

    const auto showGrouping = [this] {
        // The grouping's enum value serves as the segment index, while the way back looks the
        // index up in allKanbanGroupings(). That list must therefore follow the enum's order from
        // zero, or the picker would mark a different grouping from the one chosen.
        if (model_)
            grouping_->setCurrentIndex(int(model_->grouping()));
    };
    connect(grouping_, &SegmentedControl::segmentChosen, this, [this](int index) {
        if (model_)
            model_->setGrouping(allKanbanGroupings()[std::size_t(index)]);
    });
    connect(&model, &BoardOverviewViewModel::groupingChanged, this, showGrouping);
    connect(&model, &BoardOverviewViewModel::columnsChanged, this, [this] {
        if (model_)
            board_->setColumns(model_->columns());
    });
    showGrouping();
    // Signals report later changes only, so the present columns are passed once by hand.
    board_->setColumns(model.columns());
}

} // namespace zuvo
