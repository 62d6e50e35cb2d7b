/*
 * Decides which frame a point falls in and rewrites the list order of items that change parent.
 * The frame list is built topmost first, and the search takes the first frame that contains the
 * point. Once a caller has given the items their new parent and position, reparentMoved turns them
 * into removals and additions in one edit.
 */
#include "core/Document/Editing/Reparenting.h"

#include "core/Document/Editing/ItemTree.h"
#include "core/Document/Layout/Rotation.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zuvo {

namespace {

bool isFrame(const BoardItem& item) { return item.kind == ItemKind::frame; }

bool frameContains(const ItemLayout& layout, Point point)
{
    // Turning the point back by the frame's rotation lets a tilted frame be tested as an upright
    // box about its centre. Points on the edge count as inside: at width 200, a local x of 100
    // still passes.
    const Point local = rotated(point - layout.center, -layout.rotation);
    return std::abs(local.x) <= layout.size.width / 2 && std::abs(local.y) <= layout.size.height / 2;
}

} // namespace

// The candidates point into the state, so the list must not outlive it or be used after its items
// or layouts change.
std::vector<FrameCandidate> framesTopFirst(const BoardState& state)
{
    std::vector<FrameCandidate> frames;
    for (auto it = state.items.rbegin(); it != state.items.rend(); ++it)
        if (isFrame(*it))
            if (const ItemLayout* layout = state.layoutOf(it->id))
                frames.push_back({&*it, layout});
    return frames;
}

std::optional<ReparentTarget> reparentTarget(const BoardState& state, const BoardItem& item, const IDSet& excluded,
                                             Point point)
{
    return reparentTarget(state, framesTopFirst(state), item, excluded, point);
}

std::optional<ReparentTarget> reparentTarget(const BoardState& state, const std::vector<FrameCandidate>& frames,
                                             const BoardItem& item, const IDSet& excluded, Point point)
{
    if (isFrame(item) || item.connector)
        return std::nullopt;
    if (!item.position.is<ItemPosition::Canvas>() && !item.position.is<ItemPosition::Parent>())
        return std::nullopt;
    if (item.parent) {
        // Items inside any other kind of container stay where they are.
        const BoardItem* parent = state.item(*item.parent);
        // A parent id that the board does not hold passes this check, so such an item can still
        // move to a frame or to the canvas.
        if (parent && !isFrame(*parent))
            return std::nullopt;
    }
    for (const FrameCandidate& frame : frames) {
        if (excluded.contains(frame.item->id) || !frameContains(*frame.layout, point))
            continue;
        // The search ends here rather than trying frames further down, so an item stays in its
        // parent when that is the topmost frame under the point.
        if (item.parent == frame.item->id)
            return std::nullopt;
        return ReparentTarget::frame(*frame.item, *frame.layout);
    }
    if (item.parent)
        return ReparentTarget::canvas();
    return std::nullopt;
}

void reparentMoved(const BoardState& state, const std::vector<BoardItem>& moved, BoardEdit& edit)
{
    if (moved.empty())
        return;
    IDSet ids;
    std::vector<std::size_t> movedPositions;
    for (const BoardItem& item : moved) {
        ids.insert(item.id);
        // The moved value replaces the item that lookups by id reach, and only it:
        // another item sharing its id stays where it is.
        if (const auto position = state.position(item.id))
            movedPositions.push_back(*position);
    }
    // Both the binary search and the merge below need ascending positions, while the moved items
    // may come in another order.
    std::sort(movedPositions.begin(), movedPositions.end());
    std::vector<std::size_t> contents;
    for (const std::size_t position : descendantPositions(state, ids))
        if (!std::binary_search(movedPositions.begin(), movedPositions.end(), position))
            contents.push_back(position);

    std::vector<std::size_t> taken;
    // Moved items at 2 and 4 with contents at 3 and 7 give the removals 2, 3, 4, 7, each position
    // once.
    std::merge(movedPositions.begin(), movedPositions.end(), contents.begin(), contents.end(),
               std::back_inserter(taken));
    for (const std::size_t position : taken)
        edit.remove(position, state.items[position]);
    // Moved items are added ahead of their contents, so a container comes before what it holds in
    // the drawing order.
    for (const BoardItem& item : moved)
        edit.add(item);
    for (const std::size_t position : contents)
        edit.add(state.items[position]);
}

} // namespace zuvo
