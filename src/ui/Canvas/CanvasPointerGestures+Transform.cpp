// The selection outline with its handles, and the resize and rotate gestures
// that start on a handle: each drag step writes the transformed items live
// through the document, whose end of the gesture records one edit.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "core/Document/BoardDocument.h"
#include "core/Document/Gestures/ResizeMaths.h"
#include "core/Document/Gestures/Snapping.h"
#include "ui/Canvas/Editing/CanvasKeys.h"
#include "ui/Canvas/Editing/DragSnapping.h"
#include "ui/Canvas/Editing/SelectionPath.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

namespace zuvo {

namespace {

// Both drag methods call this on every step with the modifiers of that move, so pressing or
// letting go of Shift or Alt in mid-drag takes effect at the next move.
ResizeOptions resizeOptions(Qt::KeyboardModifiers modifiers)
{
    return ResizeOptions{hasShiftModifier(modifiers), hasAltModifier(modifiers)};
}

} // namespace

// Gives a result only when exactly one item is selected, the document allows transforming it and
// it has a layout. The layout is returned as a copy, so callers don't hold a pointer into the
// document's state.
std::optional<std::pair<std::int64_t, ItemLayout>> CanvasPointerGestures::transformTarget() const
{
    if (!d_.document)
        return std::nullopt;
    const IDSet& selection = d_.document->selection();
    if (selection.size() != 1)
        return std::nullopt;
    const std::int64_t id = *selection.begin();
    if (!d_.document->canTransform(id))
        return std::nullopt;
    const ItemLayout* layout = d_.document->state().layoutOf(id);
    if (!layout)
        return std::nullopt;
    return std::pair{id, *layout};
}

std::optional<TransformHandle> CanvasPointerGestures::handleAt(const ItemLayout& rect, Point world) const
{
    return transformHandleAt(rect, world, d_.viewport.zoom);
}

// Returning true makes pointerPress stop there, so grabbing a handle leaves the selection as it
// is. On false the press goes on to the hit test. The group box is tried before the single item.
bool CanvasPointerGestures::beginTransform(Point world)
{
    if (!d_.document || d_.keyboard.isSpaceDown())
        return false;
    if (const std::optional<Rect> box = d_.document->groupBounds()) {
        if (const std::optional<TransformHandle> handle = handleAt(boxLayout(*box), world)) {
            d_.document->beginGroupTransform();
            // pointerReleased picks the matching end call from this state, so it must be set
            // whenever the document's transform has been begun.
            interaction_ = Interaction::GroupTransform{*handle};
            return true;
        }
    }
    if (const auto target = transformTarget()) {
        if (const std::optional<TransformHandle> handle = handleAt(target->second, world)) {
            d_.document->beginTransform(target->first);
            interaction_ = Interaction::Transform{target->first, *handle};
            resizeCandidates_.reset(); // gathered on the first resize step
            return true;
        }
    }
    return false;
}

void CanvasPointerGestures::dragTransform(std::int64_t id, TransformHandle handle, Point world,
                                          Qt::KeyboardModifiers modifiers)
{
    if (!d_.document)
        return;
    const std::optional<TransformBase>& base = d_.document->transformBase();
    if (!base || base->item.id != id)
        return;
    // Each step starts from the layout held since the gesture began, not from the result of the
    // last step, so rounding doesn't build up and dragging back undoes the change.
    const ItemLayout start = base->layout;
    const double zoom = d_.viewport.zoom;
    if (handle.kind == TransformHandle::Kind::rotate) {
        d_.document->rotateItem(id, pointerAngle(start.center, world, hasShiftModifier(modifiers)));
        return;
    }
    Point pointer = world;
    // Snapping works along the world axes against upright boxes, so a rotated item is resized with
    // the raw pointer position.
    if (isUnrotated(start.rotation)) {
        const ResizeDirection direction = resizeDirection(handle.resize);
        // Only the resized item changes during the gesture, and it is left out:
        // what the others offer is gathered once.
        if (!resizeCandidates_)
            resizeCandidates_ = snapCandidates({id}, Rect(world, Size{}));
        // An axis the handle doesn't resize is flagged off. Dividing by the zoom keeps the
        // snapping distance constant on screen: at zoom 2 it spans half as many world units.
        SnapResizeResult snapped = snapResize(*resizeCandidates_, direction.rx != 0, direction.ry != 0, world,
                                              snapThresholdPoints / zoom);
        drawGuides(snapped.guides);
        pointer = snapped.point;
    }
    // The smallest side is also a screen length: at zoom 0.5 it is twice as long in world units.
    const ResizeResult result = resizeRotated(start, handle.resize, resizeOptions(modifiers), pointer,
                                              minimumResizeSide / zoom);
    d_.document->resizeItem(id, result.center, result.size);
}

void CanvasPointerGestures::dragGroupTransform(TransformHandle handle, Point world, Qt::KeyboardModifiers modifiers)
{
    if (!d_.document || !d_.document->groupBase())
        return;
    // Copied by value, so the box stays the same while the calls below change the items.
    const Rect box = d_.document->groupBase()->box;
    if (handle.kind == TransformHandle::Kind::rotate) {
        const Point pivot = box.center();
        d_.document->rotateGroup(pivot, pointerAngle(pivot, world, hasShiftModifier(modifiers)));
        return;
    }
    const ResizeResult result = resizeRotated(boxLayout(box), handle.resize, resizeOptions(modifiers), world,
                                              minimumResizeSide / d_.viewport.zoom);
    // Turns centre and size back into an origin: centre (50, 40) with size 20 by 10 gives the
    // origin (40, 35).
    const Rect next(result.center.x - result.size.width / 2, result.center.y - result.size.height / 2,
                    result.size.width, result.size.height);
    d_.document->resizeGroup(box, next);
}

void CanvasPointerGestures::drawSelection()
{
    if (!d_.document)
        return;
    const CanvasViewMapping map = d_.view.mapping();
    const double scale = d_.view.backingScale(); // handles sit on whole device pixels
    const BoardState state = d_.document->state();
    QPainterPath path;
    for (const std::int64_t id : d_.document->selection()) {
        // An item with a path is outlined along it; the layout is used only when there is none.
        if (const std::vector<Point>* line = state.pathOf(id)) {
            addPolyline(path, *line, map);
        } else if (const ItemLayout* layout = state.layoutOf(id)) {
            ItemLayout shown = *layout;
            // Only the local copy moves, so the outline follows where the renderer shows the item
            // and the document keeps its own centre.
            shown.center = d_.renderer.displayCenter(id, layout->center);
            addLayoutOutline(path, shown, map);
        }
    }
    if (const auto target = transformTarget())
        addTransformHandles(path, target->second, map, scale);
    drawEndpointHandles(path);
    if (const std::optional<Rect> box = d_.document->groupBounds()) {
        const ItemLayout boxRect = boxLayout(*box);
        addLayoutOutline(path, boxRect, map);
        addTransformHandles(path, boxRect, map, scale);
    }
    // The whole path is replaced, so an empty selection also clears the outline drawn before.
    d_.renderer.selectionLayer().path = path;
}

} // namespace zuvo
