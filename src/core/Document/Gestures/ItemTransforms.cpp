/*
 * Rebuilds items for resize and rotate gestures from their snapshots. Each path works out a
 * world-space shift of the centre, a world size and a rotation, then converts them back into
 * stored values through movedBy and storedSize. Results pass finiteOrNone last, so an item with a
 * non-finite number is not handed back. The selection functions decide beforehand whether a set of
 * items can be transformed as a group.
 */
#include "core/Document/Gestures/ItemTransforms.h"

#include "core/Document/Layout/DocumentGeometry.h"
#include "core/Document/Layout/FiniteItem.h"
#include "core/Document/Editing/ItemTree.h"
#include "core/Document/Layout/PositionTranslation.h"
#include "core/Document/Layout/Rotation.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

bool hasTransformablePosition(const BoardItem& item)
{
    return item.position.is<ItemPosition::Canvas>() || item.position.is<ItemPosition::Parent>()
           || item.position.is<ItemPosition::Grid>();
}

// The stored size for a new world size. An item of scale 0 (or a scale that is
// not finite) draws at size 0 whatever it stores, so its stored size is kept
// rather than derived from the drawn one; an unchanged world size keeps the
// stored size exactly instead of re-deriving it with rounding.
std::optional<ItemSize> storedSize(const TransformBase& base, Size world)
{
    const double s = base.item.scale;
    if (s == 0 || !std::isfinite(s) || world == base.layout.size)
        return base.item.size;
    // At scale 0.5, a new world width of 100 is stored as 200.
    return ItemSize{world.width / s, world.height / s};
}

// The snapshot item moved by a world delta through its parent's current layout;
// a position that cannot be translated stays as it was.
BoardItem movedBy(const BoardState& state, const BoardItem& item, Point delta)
{
    BoardItem moved = item;
    // Returning early keeps the stored position exactly, without a trip through the parent's
    // layout that could round it.
    if (delta.x == 0 && delta.y == 0)
        return moved;
    std::optional<ItemLayout> parentLayout;
    if (item.parent)
        if (const ItemLayout* layout = state.layoutOf(*item.parent))
            parentLayout = *layout;
    if (auto position = translatedPosition(item.position, delta.x, delta.y, parentLayout))
        moved.position = std::move(*position);
    return moved;
}

std::optional<BoardItem> finiteOrNone(BoardItem item)
{
    if (!isFiniteItem(item, false))
        return std::nullopt;
    return item;
}

} // namespace

bool canTransform(const BoardState& state, std::int64_t id)
{
    const BoardItem* item = state.item(id);
    return item && item->size && !item->connector && hasTransformablePosition(*item) && state.layoutOf(id);
}

std::vector<std::int64_t> transformableSelection(const BoardState& state, const IDSet& selection)
{
    std::vector<std::int64_t> group;
    for (const std::int64_t id : movableRoots(state, selection))
        if (canTransform(state, id))
            group.push_back(id);
    // A single item does not form a group; the single-item functions serve that case.
    if (group.size() < 2)
        return {};
    // One selected id outside the group, such as a connector or an item inside another selected
    // one, empties the whole result. The binary search relies on movableRoots returning ascending
    // ids.
    for (const std::int64_t id : selection)
        if (!std::binary_search(group.begin(), group.end(), id))
            return {};
    return group;
}

std::optional<Rect> groupBounds(const BoardState& state, const IDSet& selection)
{
    Rect box = Rect::null();
    for (const std::int64_t id : transformableSelection(state, selection))
        box = box.united(rotatedBoundingBox(*state.layoutOf(id)));
    if (box.isNull())
        return std::nullopt;
    return box;
}

std::optional<BoardItem> resizedItem(const BoardState& state, const TransformBase& base, Point center, Size size)
{
    if (!center.isFinite() || !std::isfinite(size.width) || !std::isfinite(size.height))
        return std::nullopt;
    BoardItem item = movedBy(state, base.item, center - base.layout.center);
    item.size = storedSize(base, size);
    // The angle comes from the snapshot's layout, so the item stores the rotation it was drawn
    // with when the gesture began.
    item.rotation = base.layout.rotation;
    return finiteOrNone(std::move(item));
}

std::optional<BoardItem> rotatedItem(const TransformBase& base, double rotation)
{
    BoardItem item = base.item;
    item.rotation = rotation;
    // The world size is the snapshot's own, so storedSize hands back the stored size without
    // dividing by the scale.
    item.size = storedSize(base, base.layout.size);
    return finiteOrNone(std::move(item));
}

std::vector<BoardItem> resizedGroup(const BoardState& state, const GroupBase& base, const Rect& oldBox,
                                    const Rect& newBox)
{
    std::vector<BoardItem> items;
    // An old box without width or height gives no ratio to scale by; its items then keep their
    // size and place.
    const bool stretches = oldBox.width() > 0 && oldBox.height() > 0;
    const double sx = stretches ? newBox.width() / oldBox.width() : 1;
    const double sy = stretches ? newBox.height() / oldBox.height() : 1;
    for (const auto& [id, snapshot] : base.items) {
        const ItemLayout& layout = snapshot.layout;
        Size world = layout.size;
        Point delta{0, 0};
        if (stretches) {
            const double quarter = std::fmod(layout.rotation, 90.0);
            double fw = sx;
            double fh = sy;
            if (!(quarter == 0)) {
                // With sx = 4 and sy = 1 both factors become 2, so the item's area grows fourfold,
                // as the box's does.
                fw = fh = std::sqrt(sx * sy); // a tilted item keeps its proportions
            } else if (std::fmod(layout.rotation, 180.0) != 0) {
                // For an item of 100 × 40 turned by 90° with sx = 2 and sy = 1, fw is 1 and fh is
                // 2. Its size becomes 100 × 80, which doubles its extent across the box.
                fw = sy; // a quarter turn lays the item's width along the box's height
                fh = sx;
            }
            world = {layout.size.width * fw, layout.size.height * fh};
            // new centre − old centre, exactly zero for an unchanged box
            delta = {newBox.minX() - oldBox.minX() + (sx - 1) * (layout.center.x - oldBox.minX()),
                     newBox.minY() - oldBox.minY() + (sy - 1) * (layout.center.y - oldBox.minY())};
        }
        // An item that cannot be computed is left out while the rest of the group is still
        // transformed, so the result may be shorter than the snapshot.
        if (!delta.isFinite() || !std::isfinite(world.width) || !std::isfinite(world.height))
            continue;
        BoardItem item = movedBy(state, snapshot.item, delta);
        item.size = storedSize(snapshot, world);
        item.rotation = layout.rotation;
        if (auto finite = finiteOrNone(std::move(item)))
            items.push_back(std::move(*finite));
    }
    return items;
}

std::vector<BoardItem> rotatedGroup(const BoardState& state, const GroupBase& base, Point pivot, double angle)
{
    std::vector<BoardItem> items;
    for (const auto& [id, snapshot] : base.items) {
        const ItemLayout& layout = snapshot.layout;
        // Brings the angle into one turn: 350 + 20 gives 10, while 10 − 30 gives −20 and then 340.
        double rotation = std::fmod(layout.rotation + angle, 360.0);
        if (rotation < 0)
            rotation += 360;
        const Point arm = layout.center - pivot;
        // The centre travels round the pivot while the item turns by the same angle, which keeps
        // the group's arrangement rigid.
        const Point delta = rotated(arm, angle) - arm;
        if (!delta.isFinite() || !std::isfinite(rotation))
            continue;
        BoardItem item = movedBy(state, snapshot.item, delta);
        item.size = storedSize(snapshot, layout.size);
        item.rotation = rotation;
        if (auto finite = finiteOrNone(std::move(item)))
            items.push_back(std::move(*finite));
    }
    return items;
}

} // namespace zuvo
