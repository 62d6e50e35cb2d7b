// The selection outline with its handles, and the resize and rotate gestures
// that start on a handle: each drag step writes the transformed items live
// through the document, whose end of the gesture records one edit.
#include "ui/Canvas/BoardCanvasView.h"

#include "core/Document/BoardDocument.h"
#include "core/Document/Gestures/ResizeMaths.h"
#include "core/Document/Gestures/Snapping.h"
#include "ui/Canvas/Editing/CanvasKeys.h"
#include "ui/Canvas/Editing/DragSnapping.h"
#include "ui/Canvas/Editing/SelectionPath.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

namespace zuvo {

namespace {

// Finds the handle under a press, drives the resize or rotation through the document and draws the
// outline that carries the handles. beginTransform has the document start the gesture and keeps
// the handle in interaction_; each drag step then works from the base the document holds, not from
// the result of the step before. A group's box is turned into a layout, so it shares the hit test
// and resize maths of a single item. Pressing and drawing both ask transformTarget and
// groupBounds, so they agree on what has handles.
ResizeOptions resizeOptions(Qt::KeyboardModifiers modifiers)
{
    return ResizeOptions{hasShift(modifiers), hasOption(modifiers)};
}

} // namespace

// Yields a target only for a selection of exactly one item that the document lets transform and
// has a layout for.
std::optional<std::pair<std::int64_t, ItemLayout>> BoardCanvasView::transformTarget() const
{
    if (!document_)
        return std::nullopt;
    const IDSet& selection = document_->selection();
    if (selection.size() != 1)
        return std::nullopt;
    const std::int64_t id = *selection.begin();
    if (!document_->canTransform(id))
        return std::nullopt;
    const ItemLayout* layout = document_->state().layoutOf(id);
    if (!layout)
        return std::nullopt;
    return std::pair{id, *layout};
}

std::optional<TransformHandle> BoardCanvasView::handleAt(const ItemLayout& rect, Point world) const
{
    return transformHandleAt(rect, world, viewport_.zoom);
}

bool BoardCanvasView::beginTransform(Point world)
{
    if (!document_ || isSpaceDown_)
        return false;
    // The group's box is tried first; a press that misses its handles still falls through to the
    // single item's.
    if (const std::optional<Rect> box = document_->groupBounds()) {
        if (const std::optional<TransformHandle> handle = handleAt(boxLayout(*box), world)) {
            document_->beginGroupTransform();
            interaction_ = Interaction::GroupTransform{*handle};
            return true;
        }
    }
    if (const auto target = transformTarget()) {
        if (const std::optional<TransformHandle> handle = handleAt(target->second, world)) {
            document_->beginTransform(target->first);
            interaction_ = Interaction::Transform{target->first, *handle};
            // Candidates left from an earlier gesture may leave out another item or hold old
            // positions.
            resizeCandidates_.reset(); // gathered on the first resize step
            return true;
        }
    }
    return false;
}

void BoardCanvasView::dragTransform(std::int64_t id, TransformHandle handle, Point world,
                                    Qt::KeyboardModifiers modifiers)
{
    if (!document_)
        return;
    const std::optional<TransformBase>& base = document_->transformBase();
    // A step with no base, or for an item other than the one the gesture began with, changes
    // nothing.
    if (!base || base->item.id != id)
        return;
    const ItemLayout start = base->layout;
    const double zoom = viewport_.zoom;
    if (handle.kind == TransformHandle::Kind::rotate) {
        document_->rotateItem(id, pointerAngle(start.center, world, hasShift(modifiers)));
        return;
    }
    Point pointer = world;
    // Only an unrotated item snaps, since its sides run along the axes; a rotated one follows the
    // raw pointer.
    if (isUnrotated(start.rotation)) {
        const ResizeDirection direction = resizeDirection(handle.resize);
        // Only the resized item changes during the gesture, and it is left out:
        // what the others offer is gathered once.
        if (!resizeCandidates_)
            resizeCandidates_ = snapCandidates({id}, Rect(world, Size{}));
        // An axis the handle does not move has a zero direction and is not snapped. Dividing the
        // threshold by the zoom keeps its reach equal on screen: at zoom 2 it covers half as many
        // world units.
        SnapResizeResult snapped = snapResize(*resizeCandidates_, direction.rx != 0, direction.ry != 0, world,
                                              snapThresholdPoints / zoom);
        drawGuides(snapped.guides);
        pointer = snapped.point;
    }
    // The smallest side is divided by the zoom too, so the limit is a size on screen, not on the
    // board.
    const ResizeResult result =
        resizeRotated(start, handle.resize, resizeOptions(modifiers), pointer, minimumResizeSide / zoom);
    document_->resizeItem(id, result.center, result.size);
}

void BoardCanvasView::dragGroupTransform(TransformHandle handle, Point world, Qt::KeyboardModifiers modifiers)
{
    if (!document_ || !document_->groupBase())
        return;
    const Rect box = document_->groupBase()->box;
    if (handle.kind == TransformHandle::Kind::rotate) {
        const Point pivot = box.center();
        document_->rotateGroup(pivot, pointerAngle(pivot, world, hasShift(modifiers)));
        return;
    }
    const ResizeResult result = resizeRotated(boxLayout(box), handle.resize, resizeOptions(modifiers), world,
                                              minimumResizeSide / viewport_.zoom);
    // The result is given by its centre, a Rect by its corner: centre (50, 40) with size 20 by 10
    // starts at (40, 35).
    const Rect next(result.center.x - result.size.width / 2, result.center.y - result.size.height / 2,
                    result.size.width, result.size.height);
    document_->resizeGroup(box, next);
}

void BoardCanvasView::drawSelection()
{
    if (!document_)
        return;
    const CanvasViewMapping map = mapping();
    const double scale = backingScale(); // handles sit on whole device pixels
    const BoardState state = document_->state();
    QPainterPath path;
    for (const std::int64_t id : document_->selection()) {
        // An item with a path is outlined along its line; the layout rectangle is used only when
        // there is none.
        if (const std::vector<Point>* line = state.pathOf(id)) {
            addPolyline(path, *line, map);
        } else if (const ItemLayout* layout = state.layoutOf(id)) {
            // Changed on a copy, so the centre used for display never reaches the document's
            // layout.
            ItemLayout shown = *layout;
            shown.center = displayCenter(id, layout->center);
            addLayoutOutline(path, shown, map);
        }
    }
    if (const auto target = transformTarget())
        addTransformHandles(path, target->second, map, scale);
    drawEndpointHandles(path);
    if (const std::optional<Rect> box = document_->groupBounds()) {
        const ItemLayout boxRect = boxLayout(*box);
        addLayoutOutline(path, boxRect, map);
        addTransformHandles(path, boxRect, map, scale);
    }
    // The path is built from nothing on each call and replaces the old one, so deselected items
    // lose their outline.
    selectionLayer_->path = path;
}

} // namespace zuvo
