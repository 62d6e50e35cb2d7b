#pragma once
// Makes a new board that shows one kanban widget: a single "kanban" item sized
// to the widget's natural layout, its top-left corner at the world origin.
#include "core/Model/Board.h"
#include "core/Import/Kanban/KanbanContent.h"

#include <QString>

namespace zuvo {

// Never fails. Every call draws two new UUIDs (the board's source id and the
// item's Miro id), so equal arguments give boards that differ in those.
Board kanbanBoard(const KanbanContent& widget, const QString& title);

} // namespace zuvo
