/*
 * Chooses what the overview area shows from the model's mode and whether its derived lists are
 * empty. The table is judged by rows and the kanban by columns, so the same board can fill one and
 * leave the other empty. The way back to the canvas goes through the model's mode.
 */
#include "core/BoardWindow/Overview/BoardOverviewContent.h"

#include "core/BoardWindow/Overview/BoardOverviewViewModel.h"

namespace zuvo {

BoardOverviewContent BoardOverviewContents::content(const BoardOverviewViewModel& model)
{
    switch (model.mode()) {
    case BoardViewMode::canvas:
        return BoardOverviewContent::none;
    case BoardViewMode::table:
        return model.rows().empty() ? BoardOverviewContent::emptyTable : BoardOverviewContent::table;
    case BoardViewMode::kanban:
        return model.columns().empty() ? BoardOverviewContent::emptyKanban : BoardOverviewContent::kanban;
    }
    return BoardOverviewContent::none;
}

QString BoardOverviewContents::emptyTitle(BoardOverviewContent content)
{
    switch (content) {
    case BoardOverviewContent::emptyTable:
        return QStringLiteral("No text on this board");
    case BoardOverviewContent::emptyKanban:
        return QStringLiteral("No sticky notes");
    default:
        return {};
    }
}

void BoardOverviewContents::showCanvas(BoardOverviewViewModel& model) { model.setMode(BoardViewMode::canvas); }

} // namespace zuvo
