/*
 * Turns a drag or nudge into one edit. The ids are first reduced to their movable roots, so
 * contents follow their container without being shifted themselves. Each root then either changes
 * position under its present parent or, when re-parenting is on and a new home is found, is set
 * aside. Those set aside go to reparentMoved together at the end.
 */
#include "core/Document/Gestures/MovePlan.h"

#include "core/Document/Editing/ItemTree.h"
#include "core/Document/Layout/PositionTranslation.h"
#include "core/Document/Editing/Reparenting.h"

namespace zuvo {

namespace {

// The root's new value when it is dropped into a frame or onto the canvas;
// none when it keeps its parent.
std::optional<BoardItem> reparented(const BoardState& state, const std::vector<FrameCandidate>& frames,
                                    const BoardItem& root, Point offset)
{
    const ItemLayout* layout = state.layoutOf(root.id);
    if (!layout)
        return std::nullopt;
    // The drop is judged by where the item's centre lands, not by the pointer or by how much of
    // the item overlaps a frame.
    const Point centre = layout->center + offset;
    if (!centre.isFinite())
        return std::nullopt;
    // The excluded set is empty because planMove has already taken the moving frames out of the
    // list.
    const auto target = reparentTarget(state, frames, root, {}, centre);
    if (!target)
        return std::nullopt;
    BoardItem moved = root;
    if (const auto* frame = target->asFrame()) {
        // The centre is converted into the frame's own coordinates, so the item is drawn where it
        // was dropped although its position is now relative to the frame.
        const Point local = frame->layout.localPoint(centre);
        if (!local.isFinite())
            return std::nullopt;
        moved.parent = frame->item.id;
        moved.position = ItemPosition::parent(local.x, local.y);
    } else {
        moved.parent.reset();
        moved.position = ItemPosition::canvas(centre.x, centre.y);
    }
    return moved;
}

} // namespace

BoardEdit planMove(const BoardState& state, const IDSet& ids, bool reparent, Point offset)
{
    BoardEdit edit;
    if ((offset.x == 0 && offset.y == 0) || !offset.isFinite())
        return edit;
    const auto roots = movableRoots(state, ids);
    IDSet moving(roots.begin(), roots.end());
    const IDSet inside = descendants(state, moving);
    moving.insert(inside.begin(), inside.end());
    // The moving items are never drop targets; leaving them out once spares a
    // set lookup per frame and root when the whole board moves.
    auto frames = reparent ? framesTopFirst(state) : std::vector<FrameCandidate>{};
    // Without this, a root could be dropped into a frame that is travelling along with it.
    std::erase_if(frames, [&](const FrameCandidate& frame) { return moving.contains(frame.item->id); });

    std::vector<BoardItem> reparentedItems;
    for (const std::int64_t id : roots) {
        const BoardItem* root = state.item(id);
        if (!root)
            continue;
        std::optional<ItemLayout> parentLayout;
        if (root->parent)
            if (const ItemLayout* layout = state.layoutOf(*root->parent))
                parentLayout = *layout;
        auto position = translatedPosition(root->position, offset.x, offset.y, parentLayout);
        // A position that cannot be translated leaves the root out altogether, before re-parenting
        // is considered.
        if (!position)
            continue;
        if (reparent) {
            if (auto moved = reparented(state, frames, *root, offset)) {
                reparentedItems.push_back(std::move(*moved));
                continue;
            }
        }
        BoardItem after = *root;
        after.position = std::move(*position);
        edit.setChange(id, *root, std::move(after));
    }
    // Handling the roots as one batch lets their removals be merged into a single ascending run of
    // positions, with the contents of all roots added after them.
    reparentMoved(state, reparentedItems, edit);
    return edit;
}

} // namespace zuvo
