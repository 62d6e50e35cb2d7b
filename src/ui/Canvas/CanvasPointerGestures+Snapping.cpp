// Snapping on the canvas: the rectangles other items offer, the snapped offset
// of a drag-move and the pink guide lines.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "core/Document/BoardDocument.h"
#include "ui/Canvas/Editing/DragSnapping.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

namespace zuvo {

std::vector<Rect> CanvasPointerGestures::snapCandidates(const IDSet& excluded, const Rect& moving) const
{
    if (!d_.document)
        return {};
    return zuvo::snapCandidates(d_.document->state(), excluded, moving);
}

Point CanvasPointerGestures::snappedDragDelta(const std::vector<std::int64_t>& roots, Point rawDelta)
{
    if (!d_.document)
        return rawDelta;
    // The document does not change during a drag-move: what the roots move with
    // and what they can snap to is gathered once per gesture.
    if (dragCache_.revision != d_.document->revision() || dragCache_.roots != roots) {
        DragCache cache;
        cache.revision = d_.document->revision();
        cache.roots = roots;
        const BoardState state = d_.document->state();
        cache.moving = movingBounds(state, roots);
        IDSet excluded(roots.begin(), roots.end());
        excluded.merge(d_.document->descendants(excluded));
        cache.movingIDs = ItemIDSet(excluded.begin(), excluded.end());
        if (!cache.moving.isNull())
            cache.candidates = snapCandidates(excluded, cache.moving);
        dragCache_ = std::move(cache);
    }
    if (dragCache_.moving.isNull())
        return rawDelta; // nothing to snap and no guides to draw
    const SnappedDrag snapped = snapDrag(dragCache_.candidates, dragCache_.moving, rawDelta, d_.viewport.zoom);
    drawGuides(snapped.guides);
    return snapped.delta;
}

void CanvasPointerGestures::drawGuides(const std::vector<SnapGuide>& guides)
{
    d_.renderer.guideLayer().path = guidePath(guides, d_.view.mapping());
}

} // namespace zuvo
