#pragma once
// What a board window shows: the canvas, the table overview or the kanban
// overview; with their stored names, titles and the compact switcher's symbols.
#include <QString>

#include <array>
#include <optional>

namespace zuvo {

enum class BoardViewMode { canvas, table, kanban };

// Every mode in switcher order.
const std::array<BoardViewMode, 3>& allBoardViewModes();
// "canvas", "table", "kanban".
QString boardViewModeRawValue(BoardViewMode mode);
std::optional<BoardViewMode> boardViewModeFromRawValue(const QString& raw);
// "Canvas", "Table", "Kanban".
QString boardViewModeTitle(BoardViewMode mode);
// "view-canvas", "view-table", "view-kanban".
QString boardViewModeSymbol(BoardViewMode mode);
// The compact switcher's accessibility label: "Board view, Table".
QString boardViewSwitcherLabel(BoardViewMode mode);

} // namespace zuvo
