/*
 * Works out where an item sits in the world, or gives nothing if it cannot be placed. A grid child
 * with a resolvable cell takes its whole geometry from the grid; otherwise size and position are
 * found separately, each through its own list of fallbacks. Both routes end in the same range
 * check. Positions relative to a parent need the parent's finished layout, so parents are placed
 * before their children. GridTableCache keeps the column and row tables of each grid, so that its
 * cells share one parse.
 */
#include "core/Document/Layout/ItemPlacement.h"

#include "core/Document/Layout/DocumentGeometry.h"
#include "core/Document/Layout/JSONLookup.h"
#include "core/Document/Layout/WorldLimits.h"
#include "core/Model/Items/GridGeometry.h"
#include "core/Model/Items/ItemData.h"
#include "core/Model/Style/StyleEnums.h"
#include "core/Model/Style/StyleValues.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

// Offsets and sizes of every id of an order list, by the id's first occurrence; an
// entry without a numeric "size" counts 0 (as GridGeometry::cellRect reads it).
GridTableCache::Spans spans(const std::vector<QString>& order, const JSONObject& entries)
{
    GridTableCache::Spans result;
    result.reserve(order.size());
    // The running offset counts repeated ids too. For b (20), a (10), b (20), c (5) the offsets
    // are 0, 20, 30 and 50; the second b is dropped below, yet c stays at 50.
    double offset = 0;
    for (const QString& id : order) {
        const JSONValue* entry = lookupMember(entries, keyView(id));
        const double own = (entry ? numberMember(*entry, u"size") : std::nullopt).value_or(0);
        result.push_back({id, offset, own});
        offset += own;
    }
    // Sorted by id, first occurrences first, then only those kept.
    std::stable_sort(result.begin(), result.end(),
                     [](const auto& a, const auto& b) { return keyView(a.id) < keyView(b.id); });
    result.erase(std::unique(result.begin(), result.end(),
                             [](const auto& a, const auto& b) { return keyView(a.id) == keyView(b.id); }),
                 result.end());
    return result;
}

const GridTableCache::Span* findSpan(const GridTableCache::Spans& spans, std::u16string_view id)
{
    // The binary search relies on the order spans() sorted by, so both must compare ids the same
    // way. The result points into the table and is null for an unknown id.
    const auto found = std::lower_bound(spans.begin(), spans.end(), id,
                                        [](const auto& span, std::u16string_view k) { return keyView(span.id) < k; });
    return found != spans.end() && keyView(found->id) == id ? &*found : nullptr;
}

// The parent mapping: a point measured from the parent's top-left corner in its
// own unscaled, unrotated frame, in world coordinates. A parent whose scale is 0
// or not finite has no usable frame.
struct ParentFrame {
    // Held by reference, so the frame must not outlive the parent's layout.
    const ItemLayout& parent;

    // map divides by the scale, so callers check this first. A negative scale is accepted.
    bool usable() const { return parent.scale != 0 && std::isfinite(parent.scale); }
    Point map(double lx, double ly) const
    {
        const double s = parent.scale;
        // The parent's size is already scaled, so it is divided back before the offset from the
        // centre is taken. For a parent 200 wide at scale 2 centred on x = 500 without rotation,
        // lx = 10 gives (10 - 50) * 2 = -80, so x = 420: 20 right of its left edge at 400.
        // ItemLayout::localPoint is the inverse.
        const Point local{(lx - parent.size.width / (2 * s)) * s, (ly - parent.size.height / (2 * s)) * s};
        return parent.center + rotated(local, parent.rotation);
    }
};

std::optional<ItemLayout> gridCellLayout(const BoardItem& item, const ItemFacts& facts, const ItemLayout* parentLayout,
                                         const BoardItem* parentItem, GridTableCache& grids)
{
    // Giving nothing here does not reject the item: placeItem goes on to its stored size and
    // position.
    if (!item.position.is<ItemPosition::Grid>() || !parentLayout || !parentItem || !facts.cell)
        return std::nullopt;
    const ParentFrame frame{*parentLayout};
    if (!frame.usable())
        return std::nullopt;
    const auto cell = grids.cellRect(*parentItem, *facts.cell);
    if (!cell)
        return std::nullopt;
    // Rotation and scale are the grid's, and the size is the cell's at that scale; the item's own
    // size, rotation and scale are ignored.
    const double s = parentLayout->scale;
    return ItemLayout{frame.map(cell->midX(), cell->midY()),
                      {cell->width() * s, cell->height() * s},
                      parentLayout->rotation,
                      s,
                      false,
                      ShapeKind::rectangle};
}

// The item's width and height before its scale, from the first source that has them.
std::optional<Size> storedSize(const BoardItem& item, ItemKind kind)
{
    // The order is the precedence: an explicit size wins over a crop, a stroke's extent, the
    // source's numbers and finally the image's dimensions.
    if (item.size)
        return Size{item.size->width, item.size->height};
    if (const auto crop = item.cropRect())
        return crop->size;
    if (kind == ItemKind::paint) // paintStroke gives nothing for any other kind
        if (const auto stroke = paintStroke(item))
            return paintStrokeExtent(stroke->points, stroke->width);
    const auto width = numberMember(item.source, u"width");
    const auto height = numberMember(item.source, u"height");
    // Width and height must come from the same place; a lone width is ignored rather than paired
    // with a height found further on.
    if (width && height)
        return Size{*width, *height};
    if (item.image && item.image->width && item.image->height)
        return Size{*item.image->width, *item.image->height};
    return std::nullopt;
}

struct Placement {
    Point center;
    bool isApproximate = false;
};

std::optional<Placement> placement(const BoardItem& item, const ItemLayout* parentLayout)
{
    // Coordinates relative to a parent mean nothing without a usable parent frame, so the item
    // then stays unplaced.
    const auto throughParent = [&](double x, double y, bool approximate) -> std::optional<Placement> {
        if (!parentLayout || !ParentFrame{*parentLayout}.usable())
            return std::nullopt;
        return Placement{ParentFrame{*parentLayout}.map(x, y), approximate};
    };
    const ItemPosition& position = item.position;
    if (const auto* canvas = position.get<ItemPosition::Canvas>())
        return Placement{{canvas->x, canvas->y}, false};
    if (const auto* parent = position.get<ItemPosition::Parent>())
        return throughParent(parent->x, parent->y, false);
    // Reached when the cell could not be resolved: the position's own x and y stand in for it,
    // marked approximate.
    if (const auto* grid = position.get<ItemPosition::Grid>())
        return throughParent(grid->x, grid->y, true);
    if (position.is<ItemPosition::StringIndex>()) {
        // These coordinates are taken as world coordinates, not mapped through the parent. Without
        // both, the item lands on its parent's centre, which needs no usable scale.
        const auto x = numberMember(item.source, u"x");
        const auto y = numberMember(item.source, u"y");
        if (x && y)
            return Placement{{*x, *y}, true};
        if (parentLayout)
            return Placement{parentLayout->center, true};
    }
    return std::nullopt;
}

// Every number finite and the rotated box inside the world range.
bool isUsable(const ItemLayout& layout)
{
    // These checks come first so that the box below is computed from finite numbers.
    if (!std::isfinite(layout.rotation) || !std::isfinite(layout.scale) || !isWithinWorld(layout.center)
        || !isWithinWorld(layout.size.width) || !isWithinWorld(layout.size.height))
        return false;
    // A negative scale gives negative sizes, which would make the box too small and let an item
    // reaching outside the range pass: -100 by 100 at 45 degrees would come out with a width of 0.
    ItemLayout magnitudes = layout;
    magnitudes.size = {std::abs(layout.size.width), std::abs(layout.size.height)};
    const Rect box = rotatedBoundingBox(magnitudes);
    // Taking the centre's absolute value tests the edge farthest from the origin, which covers the
    // opposite edge as well.
    return isWithinWorld(std::abs(layout.center.x) + box.size.width / 2)
           && isWithinWorld(std::abs(layout.center.y) + box.size.height / 2);
}

} // namespace

// Tables are keyed by the grid's address and not refreshed, so a cache must be used only while its
// grids stay in place and unchanged.
const GridTableCache::Table& GridTableCache::table(const BoardItem& grid)
{
    const auto found = tables_.find(&grid);
    if (found != tables_.end())
        return found->second;
    Table table;
    // A grid that cannot be read is stored too, with valid left unset, so its other cells do not
    // try again.
    if (const auto geometry = GridGeometry::fromItem(grid)) {
        table.valid = true;
        table.columns = spans(geometry->columnOrder, geometry->columns);
        table.rows = spans(geometry->rowOrder, geometry->rows);
    }
    return tables_.emplace(&grid, std::move(table)).first->second;
}

// For callers that have no ItemFacts at hand; the ids are views into the cell's source and are
// used just for this call.
std::optional<Rect> GridTableCache::cellRect(const BoardItem& grid, const BoardItem& cell)
{
    // The cell's column and row ids, read as GridGeometry::cellPosition reads them.
    const JSONValue* position = lookupMember(cell.source, u"_position");
    const JSONValue* columnID = position ? lookupMember(*position, u"column") : nullptr;
    const JSONValue* rowID = position ? lookupMember(*position, u"row") : nullptr;
    if (!columnID || !columnID->isString() || !rowID || !rowID->isString())
        return std::nullopt;
    return cellRect(grid, CellIDs{keyView(*columnID->asString()), keyView(*rowID->asString())});
}

std::optional<Rect> GridTableCache::cellRect(const BoardItem& grid, const CellIDs& cell)
{
    const Table& cells = table(grid);
    if (!cells.valid)
        return std::nullopt;
    const Span* column = findSpan(cells.columns, cell.column);
    const Span* row = findSpan(cells.rows, cell.row);
    if (!column || !row)
        return std::nullopt;
    // The column supplies x and width, the row y and height, in the grid's unscaled units from its
    // top-left corner.
    return Rect(column->offset, row->offset, column->size, row->size);
}

std::optional<ItemLayout> placeItem(const BoardItem& item, const ItemLayout* parentLayout, const BoardItem* parentItem,
                                    GridTableCache& grids)
{
    return placeItem(item, readItemFacts(item), parentLayout, parentItem, grids);
}

std::optional<ItemLayout> placeItem(const BoardItem& item, const ItemFacts& facts, const ItemLayout* parentLayout,
                                    const BoardItem* parentItem, GridTableCache& grids)
{
    // The cell is tried first, so a stored size or position cannot override a cell that resolves.
    std::optional<ItemLayout> layout = gridCellLayout(item, facts, parentLayout, parentItem, grids);
    if (!layout) {
        const auto size = storedSize(item, facts.kind);
        if (!size)
            return std::nullopt;
        const auto where = placement(item, parentLayout);
        if (!where)
            return std::nullopt;
        // The item's own rotation and scale are used as they stand: a parent's frame moves the
        // child's centre but neither turns nor scales its box. Outlines other than a rectangle are
        // kept for shapes alone.
        layout = ItemLayout{where->center,        {size->width * item.scale, size->height * item.scale},
                            item.rotation,        item.scale,
                            where->isApproximate, facts.kind == ItemKind::shape ? facts.shape : ShapeKind::rectangle};
    }
    // Applies to both routes, so a returned layout has finite numbers and lies within the world
    // range.
    if (!isUsable(*layout))
        return std::nullopt;
    return layout;
}

} // namespace zuvo
