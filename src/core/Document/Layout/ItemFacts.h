#pragma once
// What placing an item and routing a connector read from the item's heap data,
// gathered once per layout build: the outline of a shape, the line kind of a
// connector and the column and row ids of a grid cell. The build gathers them
// for the whole board in prefetching passes instead of item by item.
#include "core/Document/Layout/ConnectorLineKind.h"
#include "core/Model/BoardItem.h"
#include "core/Model/Style/StyleEnums.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace zuvo {

// A grid cell's column and row ids, viewing the item's own strings.
struct CellIDs {
    std::u16string_view column;
    std::u16string_view row;
};

struct ItemFacts {
    // The kinds placing an item treats specially: a shape's outline follows its
    // style, and a freehand stroke without a size is sized by its points.
    ItemKind kind = ItemKind::other;
    // For kind "shape" the outline of its "st" code, else rectangle.
    ShapeKind shape = ShapeKind::rectangle;
    // For a connector the line kind of its "lt" code, else straight.
    ConnectorLineKind lineKind = ConnectorLineKind::straight;
    // For an item with a grid position, the ids its source's "_position" names.
    std::optional<CellIDs> cell;
};

// The facts, read exactly as the layout reads them item by item.
ItemFacts readItemFacts(const BoardItem& item);

// The parts of readItemFacts that read the item's objects, for the layout
// build's prefetching passes (see prefetch::pipelined): the warming steps only
// request lines, the read functions give what readItemFacts gives.

// The outline of a shape and the line kind of a connector, from the style.
inline bool hasStyleFacts(const BoardItem& item, ItemKind kind)
{
    return kind == ItemKind::shape || item.connector.has_value();
}
void readStyleFacts(const BoardItem& item, ItemKind kind, ItemFacts& facts);
inline constexpr int styleFactsSteps = 3;
void warmStyleFacts(const BoardItem& item, ItemKind kind, int step);

// The column and row ids of an item with a grid position, from the source.
void readCellFacts(const BoardItem& item, ItemFacts& facts);
inline constexpr int cellFactsSteps = 7;
// What the warming steps of one cell have found so far.
struct CellWalk {
    const JSONObject* source = nullptr;
    const JSONObject* position = nullptr;
};
void warmCellFacts(const BoardItem& item, int step, CellWalk& walk);

} // namespace zuvo
