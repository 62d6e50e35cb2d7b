// Snapping on the canvas: the rectangles other items offer, the snapped offset
// of a drag-move and the pink guide lines.
#include "ui/Canvas/BoardCanvasView.h"

#include "core/Document/BoardDocument.h"
#include "ui/Canvas/Editing/DragSnapping.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

namespace zuvo {

std::vector<Rect> BoardCanvasView::snapCandidates(const IDSet& excluded, const Rect& moving) const
{
    if (!document_)
        return {};
    return zuvo::snapCandidates(document_->state(), excluded, moving);
}

Point BoardCanvasView::snappedDragDelta(const std::vector<std::int64_t>& roots, Point rawDelta)
{
    if (!document_)
        return rawDelta;
    // The document does not change during a drag-move: what the roots move with
    // and what they can snap to is gathered once per gesture.
    if (dragCache_.revision != document_->revision() || dragCache_.roots != roots) {
        DragCache cache;
        cache.revision = document_->revision();
        cache.roots = roots;
        const BoardState state = document_->state();
        cache.moving = movingBounds(state, roots);
        IDSet excluded(roots.begin(), roots.end());
        excluded.merge(document_->descendants(excluded));
        cache.movingIDs = ItemIDSet(excluded.begin(), excluded.end());
        if (!cache.moving.isNull())
            cache.candidates = snapCandidates(excluded, cache.moving);
        dragCache_ = std::move(cache);
    }
    if (dragCache_.moving.isNull())
        return rawDelta; // nothing to snap and no guides to draw
    const SnappedDrag snapped = snapDrag(dragCache_.candidates, dragCache_.moving, rawDelta, viewport_.zoom);
    drawGuides(snapped.guides);
    return snapped.delta;
}

void BoardCanvasView::drawGuides(const std::vector<SnapGuide>& guides)
{
    guideLayer_->path = guidePath(guides, mapping());
}

} // namespace zuvo
