#pragma once
// Placing one item from its stored position, size and parent, shared by the layout
// build and CanvasLayout::itemLayout. The build keeps one GridTableCache so that
// every grid's column and row tables are read once, not once per cell.
#include "core/Document/Layout/ItemFacts.h"
#include "core/Document/Layout/ItemLayout.h"
#include "core/Model/BoardItem.h"
#include "core/Model/Geometry/Rect.h"

#include <QString>

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zuvo {

class GridTableCache {
public:
    // The cell's rectangle in the grid's unscaled units from its top-left corner,
    // or none when the grid is not a well-formed grid or does not hold the cell.
    std::optional<Rect> cellRect(const BoardItem& grid, const BoardItem& cell);
    // The same for a cell whose column and row ids are known.
    std::optional<Rect> cellRect(const BoardItem& grid, const CellIDs& cell);

    // A column or row id (first occurrence) with its offset and its own size.
    struct Span {
        QString id;
        double offset = 0;
        double size = 0;
    };
    // Sorted by id, for binary search.
    using Spans = std::vector<Span>;

private:
    struct Table {
        bool valid = false;
        Spans columns;
        Spans rows;
    };
    const Table& table(const BoardItem& grid);

    std::unordered_map<const BoardItem*, Table> tables_;
};

std::optional<ItemLayout> placeItem(const BoardItem& item, const ItemLayout* parentLayout, const BoardItem* parentItem,
                                    GridTableCache& grids);
// The same with the item's facts already read (readItemFacts of the item).
std::optional<ItemLayout> placeItem(const BoardItem& item, const ItemFacts& facts, const ItemLayout* parentLayout,
                                    const BoardItem* parentItem, GridTableCache& grids);

} // namespace zuvo
