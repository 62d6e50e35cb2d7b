#pragma once
// What the overview area of a board window shows for the model's mode: nothing
// on the canvas, the table or the kanban board, or the empty state ("No text on
// this board", "No sticky notes") whose "Show Canvas" returns to the canvas.
#include "core/BoardWindow/BoardViewMode.h"

#include <QString>

namespace zuvo {

class BoardOverviewViewModel;

enum class BoardOverviewContent { none, table, kanban, emptyTable, emptyKanban };

struct BoardOverviewContents {
    BoardOverviewContents() = delete;

    static BoardOverviewContent content(const BoardOverviewViewModel& model);
    // The empty state's title; "" for the other contents.
    static QString emptyTitle(BoardOverviewContent content);
    static QString emptySymbol() { return QStringLiteral("sticky-note"); }
    static QString showCanvasTitle() { return QStringLiteral("Show Canvas"); }
    // The empty state's button: back to the canvas.
    static void showCanvas(BoardOverviewViewModel& model);
};

} // namespace zuvo
