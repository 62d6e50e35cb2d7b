#pragma once
// What a "grid" item's source says about its table: the column and row order,
// their entries (sizes and styles) and the table's base cell style. Answers where
// a cell lies inside the grid and how it is styled. A plain value; nothing cached.
#include "core/Model/Items/GridCellStyle.h"
#include "core/Model/JSONValue.h"
#include "core/Model/Geometry/Rect.h"

#include <QString>

#include <optional>
#include <vector>

namespace zuvo {

struct BoardItem;

struct GridGeometry {
    // The column and row ids a cell item names in its source.
    struct CellPosition {
        QString column;
        QString row;
        bool operator==(const CellPosition&) const = default;
    };

    std::vector<QString> columnOrder; // left to right
    std::vector<QString> rowOrder;    // top to bottom
    JSONObject columns;               // column id -> column entry
    JSONObject rows;                  // row id -> row entry
    std::optional<JSONValue> base;    // gridRoot's "style", of any JSON type

    // The geometry of a "grid" item, or none when the item is not a well-formed grid.
    static std::optional<GridGeometry> fromItem(const BoardItem& item);

    // The (column, row) of a cell item from its source's "_position"; none when
    // either is missing or not a string.
    static std::optional<CellPosition> cellPosition(const BoardItem& cell);

    // The cell's rectangle in the grid's unscaled units from its top-left corner;
    // none when either id is not in the order lists (the first occurrence counts).
    std::optional<Rect> cellRect(const QString& column, const QString& row) const;

    // The base style, then the column's, then the row's, later ones winning.
    GridCellStyle cellStyle(const QString& column, const QString& row) const;

    bool operator==(const GridGeometry&) const = default;
};

} // namespace zuvo
