#pragma once
// Reads a table widget exported from Miro as comma-separated text into the
// columns of one kanban widget: a card per data row, grouped by status.
#include "core/Import/Kanban/KanbanContent.h"

#include <QString>

#include <vector>

namespace zuvo {

// Always starts with "To Do", "Doing" and "Done"; statuses are matched without
// regard to letter case, and a new one adds a column at the end. Throws
// LibraryError::notATableCSV (no rows, or no "title" header cell) and
// LibraryError::emptyTable (no row after the header holds any text).
std::vector<KanbanContent::Column> kanbanColumnsFromCSV(const QString& text);

} // namespace zuvo
