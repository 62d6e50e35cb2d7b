/*
 * Gathers the boxes a drag can snap to, corrects the drag's delta against them and draws the
 * resulting guides. The candidates and the moving bounds are computed apart from `snapDrag`, which
 * takes both as arguments and reads no board state. Boxes, deltas and guides stay in world units
 * until `guidePath` maps them to the view.
 */
#include "ui/Canvas/Editing/DragSnapping.h"

#include "core/Document/Layout/DocumentGeometry.h"
#include "core/Document/Gestures/Snapping.h"

#include <algorithm>
#include <utility>

namespace zuvo {

// Only `excluded` keeps the moving items out; one left off that list would offer its own starting
// box as a target.
std::vector<Rect> snapCandidates(const BoardState& state, const IDSet& excluded, const Rect& moving)
{
    const Rect query = state.layout.bounds().united(moving);
    std::vector<Rect> result;
    if (query.isNull())
        return result;
    // The culling index files every item layout under its rotated box, and the
    // query covers the whole board, so walking the layouts finds the same items
    // as querying the index, without visiting every cell of it.
    std::vector<std::pair<std::int64_t, Rect>> found;
    found.reserve(state.layout.layouts.size());
    for (const auto& [id, layout] : state.layout.layouts) {
        if (excluded.contains(id) || state.layout.connectorPaths.contains(id))
            continue;
        const Rect box = rotatedBoundingBox(layout);
        if (box.isFinite() && box.intersects(query))
            found.emplace_back(id, box);
    }
    // Sorting by id makes the order of the candidates independent of the order in which the
    // layouts are iterated.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    result.reserve(found.size());
    for (const auto& entry : found)
        result.push_back(entry.second);
    return result;
}

Rect movingBounds(const BoardState& state, const std::vector<std::int64_t>& ids)
{
    Rect bounds = Rect::null();
    for (const std::int64_t id : ids)
        if (const ItemLayout* layout = state.layoutOf(id))
            bounds = bounds.united(rotatedBoundingBox(*layout));
    return bounds;
}

SnappedDrag snapDrag(const std::vector<Rect>& candidates, const Rect& moving, Point rawDelta, double zoom)
{
    // Written as a negation, the zoom test also catches NaN, and it keeps the division below from
    // using zero.
    if (moving.isNull() || !(zoom > 0))
        return {rawDelta, {}};
    // `moving` is the box at the start of the drag and `rawDelta` the whole offset since then, so
    // corrections do not add up from step to step.
    const Rect shifted = moving.offsetBy(rawDelta.x, rawDelta.y);
    // The threshold is 3 world units at zoom 2 and 12 at zoom 0.5, the same distance on screen.
    SnapMoveResult snap = snapMove(candidates, shifted, snapThresholdPoints / zoom);
    return {rawDelta + Point{snap.dx, snap.dy}, std::move(snap.guides)};
}

QPainterPath guidePath(const std::vector<SnapGuide>& guides, const CanvasViewMapping& map)
{
    QPainterPath path;
    for (const SnapGuide& guide : guides) {
        // A vertical guide has its x in `position` and runs over y from `start` to `end`; a
        // horizontal one swaps the two roles.
        const bool vertical = guide.axis == SnapGuide::Axis::vertical;
        const Point from = vertical ? Point{guide.position, guide.start} : Point{guide.start, guide.position};
        const Point to = vertical ? Point{guide.position, guide.end} : Point{guide.end, guide.position};
        path.moveTo(map.toQt(from));
        path.lineTo(map.toQt(to));
    }
    return path;
}

} // namespace zuvo
