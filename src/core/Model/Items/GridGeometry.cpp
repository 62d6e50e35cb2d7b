/*
 * Reads a table's structure from a grid item's JSON and answers where a single cell lies and how
 * it is styled. fromItem() checks the structure once and copies the parts it needs. cellPosition()
 * takes the column and row ids from a cell item, and these ids are what cellRect() and cellStyle()
 * expect. Sizes are summed anew in each cellRect() call, so its cost grows with the columns and
 * rows before the cell.
 */
#include "core/Model/Items/GridGeometry.h"

#include "core/Model/BoardItem.h"

#include <algorithm>

namespace zuvo {

namespace {

// Elements that are not strings are dropped and leave no gap: the ids after them move up one
// place.
std::vector<QString> stringElements(const JSONArray& array)
{
    std::vector<QString> strings;
    strings.reserve(array.size());
    for (const JSONValue& element : array) {
        if (const QString* text = element.asString())
            strings.push_back(*text);
    }
    return strings;
}

// A column's width or a row's height: the entry's numeric "size", else 0.
double entrySize(const JSONObject& entries, const QString& id)
{
    const JSONValue* entry = entries.find(id);
    const JSONValue* size = entry ? entry->member(QStringLiteral("size")) : nullptr;
    const auto number = size ? size->asNumber() : std::nullopt;
    return number.value_or(0);
}

// The offset of `id` (the sum of the sizes before its first occurrence) and its
// own size; none when the id is not in `order`.
std::optional<std::pair<double, double>> span(const std::vector<QString>& order, const JSONObject& entries,
                                              const QString& id)
{
    const auto found = std::find(order.begin(), order.end(), id);
    if (found == order.end())
        return std::nullopt;
    // With columns a, b and c of sizes 100, 50 and 80, id c gives offset 150 and size 80. A listed
    // id without an entry adds 0.
    double offset = 0;
    for (auto it = order.begin(); it != found; ++it)
        offset += entrySize(entries, *it);
    return std::pair{offset, entrySize(entries, id)};
}

void applyEntryStyle(const JSONObject& entries, const QString& id, GridCellStyle& cell)
{
    const JSONValue* entry = entries.find(id);
    if (const JSONValue* style = entry ? entry->member(QStringLiteral("style")) : nullptr)
        applyGridCellStyle(*style, cell);
}

} // namespace

std::optional<GridGeometry> GridGeometry::fromItem(const BoardItem& item)
{
    if (item.kind != ItemKind::grid)
        return std::nullopt;
    const JSONValue* root = item.source.member(QStringLiteral("gridRoot"));
    if (!root)
        return std::nullopt;
    const JSONValue* columnsOrder = root->member(QStringLiteral("columnsOrder"));
    const JSONValue* rowsOrder = root->member(QStringLiteral("rowsOrder"));
    const JSONValue* columns = root->member(QStringLiteral("columns"));
    const JSONValue* rows = root->member(QStringLiteral("rows"));
    // These type checks are what allow the asArray() and asObject() results to be dereferenced
    // below. Empty arrays and objects pass, and give a geometry in which no cell has a rectangle.
    if (!columnsOrder || !columnsOrder->isArray() || !rowsOrder || !rowsOrder->isArray() || !columns
        || !columns->isObject() || !rows || !rows->isObject())
        return std::nullopt;

    GridGeometry geometry;
    geometry.columnOrder = stringElements(*columnsOrder->asArray());
    geometry.rowOrder = stringElements(*rowsOrder->asArray());
    geometry.columns = *columns->asObject();
    geometry.rows = *rows->asObject();
    // The style is optional and its type is not checked here; applyGridCellStyle() ignores it if
    // it is not an object.
    if (const JSONValue* style = root->member(QStringLiteral("style")))
        geometry.base = *style;
    return geometry;
}

std::optional<GridGeometry::CellPosition> GridGeometry::cellPosition(const BoardItem& cell)
{
    const JSONValue* position = cell.source.member(QStringLiteral("_position"));
    if (!position)
        return std::nullopt;
    const JSONValue* column = position->member(QStringLiteral("column"));
    const JSONValue* row = position->member(QStringLiteral("row"));
    // Only the types are checked. Ids the grid does not list are still returned, and cellRect()
    // then answers none for them.
    if (!column || !column->isString() || !row || !row->isString())
        return std::nullopt;
    return CellPosition{*column->asString(), *row->asString()};
}

std::optional<Rect> GridGeometry::cellRect(const QString& column, const QString& row) const
{
    const auto x = span(columnOrder, columns, column);
    if (!x)
        return std::nullopt;
    const auto y = span(rowOrder, rows, row);
    if (!y)
        return std::nullopt;
    return Rect(x->first, y->first, x->second, y->second);
}

GridCellStyle GridGeometry::cellStyle(const QString& column, const QString& row) const
{
    GridCellStyle cell;
    if (base)
        applyGridCellStyle(*base, cell);
    // The order decides conflicts: if the column sets a red fill and bold, and the row a blue
    // fill, the cell is blue and bold. An id without an entry adds nothing.
    applyEntryStyle(columns, column, cell);
    applyEntryStyle(rows, row, cell);
    return cell;
}

} // namespace zuvo
