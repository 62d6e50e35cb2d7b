#pragma once
// Turns a table (header and rows of cell texts) into the items of one grid: a
// "grid" item whose source carries the grid's geometry and styles, and one
// "grid_text" item per cell, with column widths and row heights estimated from
// the cell texts.
#include "core/Model/BoardItem.h"
#include "core/Model/JSONValue.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace zuvo {

// The grid item (id 1) first, then the cells row by row (ids from 2); the
// header, when not empty, is the first row.
std::vector<BoardItem> tableGridItems(const QStringList& header, const std::vector<QStringList>& rows);

// The number of columns: the longest of the header and the rows, at least 1.
std::int64_t tableColumnCount(const QStringList& header, const std::vector<QStringList>& rows);

// The width of a column holding these cell texts.
double tableColumnWidth(const std::vector<QString>& cells);

// The lines a text takes when wrapped at word boundaries in a column this wide.
std::int64_t wrappedLineCount(const QString& text, double columnWidth);

// Each cell's line count in its column's width.
std::vector<std::int64_t> tableRowHeights(const QStringList& cells, const std::vector<double>& columnWidths);

// The header style for the header row, the section style for a row of at
// least two cells whose first cell is its only non-empty one, else none.
std::optional<JSONObject> tableRowStyle(std::size_t rowIndex, const QStringList& cells, bool hasHeader);

// The "columns" member: each column id ("c1", "c2", …) to its size.
JSONObject tableColumnEntries(const std::vector<double>& columnWidths);

// The whole "gridRoot" of a grid with these column widths, row heights and
// row styles.
JSONObject tableGridRoot(const std::vector<double>& columnWidths, const std::vector<double>& rowHeights,
                         const std::vector<std::optional<JSONObject>>& rowStyles);

} // namespace zuvo
