// Mouse presses, drags and releases: selection, marquee, drag-move, panning with
// Space, and the start, steps and end of the gestures of the tools, the
// transform handles and the connector ends. A drag-move changes nothing in the
// document until the release; every gesture ends with at most one edit.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "core/Document/BoardDocument.h"
#include "ui/Canvas/Editing/CanvasKeys.h"
#include "ui/Canvas/Editing/CanvasNavigation.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

template <class... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

} // namespace

Point CanvasPointerGestures::worldPoint(QPointF at) const
{
    return d_.view.mapping().viewToWorld(Point{at.x(), at.y()});
}

bool CanvasPointerGestures::hasGesture() const { return !std::holds_alternative<Interaction::None>(interaction_); }

CanvasPointerGestures::CanvasPointerGestures(BoardCanvasViewPrivate& d) : d_(d) {}

bool CanvasPointerGestures::mousePress(QMouseEvent& event, int clickCount)
{
    if (event.button() != Qt::LeftButton)
        return false;
    event.accept();
    pointerPressed(event.position(), event.modifiers(), clickCount);
    return true;
}

bool CanvasPointerGestures::mouseMove(QMouseEvent& event)
{
    if (!hasGesture())
        return false;
    event.accept();
    if (!event.buttons().testFlag(Qt::LeftButton)) {
        // The release never arrived (it went to another window): end the gesture now.
        pointerReleased();
        return true;
    }
    pointerDragged(event.position(), event.modifiers());
    return true;
}

bool CanvasPointerGestures::mouseRelease(QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return false;
    event.accept();
    pointerReleased();
    return true;
}

void CanvasPointerGestures::pointerPressed(QPointF at, Qt::KeyboardModifiers modifiers, int clickCount)
{
    pointerPress(at, modifiers, clickCount);
    gestureDocument_ = d_.document.data();
    // Moves without a button reach the view only while it tracks the mouse: they
    // tell that a gesture's release was lost.
    d_.view.setMouseTracking(hasGesture());
}

void CanvasPointerGestures::pointerPress(QPointF at, Qt::KeyboardModifiers modifiers, int clickCount)
{
    d_.view.setFocus(Qt::MouseFocusReason);
    // A press while a gesture runs means its release was lost: finish it first,
    // so it records at most its one edit and nothing stays half-applied.
    if (hasGesture())
        pointerReleased();
    lastPointer_ = at;
    if (!d_.document)
        return;
    if (d_.keyboard.isSpaceDown()) {
        interaction_ = Interaction::Pan{};
        return;
    }
    const Point p = worldPoint(at);
    if (beginCreation(p) || beginEndpointDrag(p) || beginTransform(p))
        return;
    const double zoom = d_.viewport.zoom;
    if (clickCount == 2) {
        if (const auto hit = d_.document->hitTest(p, zoom); hit && d_.view.canEdit(*hit)) {
            d_.view.beginTextEditing(*hit);
            return;
        }
    }
    const bool shift = hasShiftModifier(modifiers);
    const auto hit = d_.document->hitTest(p, zoom);
    if (!hit) {
        IDSet base = shift ? d_.document->selection() : IDSet{};
        if (!shift)
            d_.document->setSelection({});
        interaction_ = Interaction::Marquee{p, std::move(base)};
    } else {
        IDSet selection = d_.document->selection();
        if (shift) {
            if (!selection.erase(*hit))
                selection.insert(*hit);
        } else if (!selection.contains(*hit)) {
            selection = {*hit};
        }
        d_.document->setSelection(std::move(selection));
        std::vector<std::int64_t> roots = d_.document->movableRoots(d_.document->selection());
        if (roots.empty())
            interaction_ = Interaction::None{};
        else
            interaction_ = Interaction::Drag{std::move(roots), p};
    }
    // A changed selection redraws the view; the gesture shows nothing yet.
}

void CanvasPointerGestures::pointerDragged(QPointF at, Qt::KeyboardModifiers modifiers)
{
    const QPointF moved = at - lastPointer_;
    lastPointer_ = at;
    if (!d_.document)
        return;
    if (gestureDocument_ != d_.document) {
        pointerReleased(); // another board was loaded under the gesture
        return;
    }
    const Point p = worldPoint(at);
    const Interaction::State state = interaction_; // the steps may change the gesture
    std::visit(Overloaded{
                   [&](const Interaction::Transform& t) { dragTransform(t.id, t.handle, p, modifiers); },
                   [&](const Interaction::GroupTransform& t) { dragGroupTransform(t.handle, p, modifiers); },
                   [&](const Interaction::Endpoint&) { dragEndpoint(p); },
                   [&](const Interaction::Drag& d) { dragMoveStep(d, p); },
                   [&](const Interaction::Marquee& m) { marqueeStep(m, p); },
                   [&](const Interaction::Pan&) {
                       changeViewport(panned(d_.viewport, {moved.x(), moved.y()}));
                   },
                   [&](const Interaction::Create&) { updateCreation(p); },
                   [](const Interaction::None&) {},
               },
               state);
    // Moves come faster than frames: a pan renders once, before the next frame.
    if (std::holds_alternative<Interaction::Pan>(state)) {
        d_.renderer.renderBeforeNextFrame();
        return;
    }
    d_.renderer.render();
}

void CanvasPointerGestures::dragMoveStep(const Interaction::Drag& drag, Point p)
{
    const Point delta = snappedDragDelta(drag.roots, p - drag.start);
    d_.view.setDragPreview(dragCache_.movingIDs, delta);
}

void CanvasPointerGestures::marqueeStep(const Interaction::Marquee& marquee, Point p)
{
    const Rect rect(std::min(p.x, marquee.start.x), std::min(p.y, marquee.start.y), std::abs(p.x - marquee.start.x),
                    std::abs(p.y - marquee.start.y));
    IDSet selection = marquee.base;
    selection.merge(d_.document->itemsInRect(rect));
    d_.document->setSelection(std::move(selection));
    const double zoom = d_.viewport.zoom;
    QPainterPath path;
    path.addRect(QRectF((rect.minX() - d_.viewport.origin.x) * zoom, (rect.minY() - d_.viewport.origin.y) * zoom,
                        rect.width() * zoom, rect.height() * zoom));
    d_.renderer.marqueeLayer().path = path;
}

void CanvasPointerGestures::pointerReleased()
{
    const Interaction::State ended = std::exchange(interaction_, Interaction::None{});
    resizeCandidates_.reset();
    // The document the gesture began on; a board loaded since then is not touched.
    BoardDocument* const started = std::exchange(gestureDocument_, nullptr).data();
    const bool sameDocument = started && started == d_.document;
    // The preview ends before the move is recorded, so nothing is drawn moved twice.
    const Point delta = d_.dragDelta;
    d_.view.setDragPreview({}, Point{});
    dragCache_ = DragCache{};
    std::visit(Overloaded{
                   [&](const Interaction::Create&) {
                       if (sameDocument)
                           finishCreation();
                       else
                           cancelCreation();
                   },
                   // The live gestures close their snapshot on the document that holds it.
                   [&](const Interaction::Transform& t) {
                       if (started)
                           started->endTransform(t.id);
                   },
                   [&](const Interaction::GroupTransform&) {
                       if (started)
                           started->endGroupTransform();
                   },
                   [&](const Interaction::Endpoint&) {
                       if (started)
                           started->endEndpointDrag();
                       d_.renderer.attachLayer().path = QPainterPath();
                   },
                   [&](const Interaction::Drag& d) {
                       if (sameDocument && !(delta == Point{}))
                           d_.document->moveItems(IDSet(d.roots.begin(), d.roots.end()), true, delta);
                   },
                   [](const auto&) {},
               },
               ended);
    d_.renderer.marqueeLayer().path = QPainterPath();
    d_.renderer.guideLayer().path = QPainterPath();
    d_.view.setMouseTracking(false);
    d_.renderer.render();
}

void CanvasPointerGestures::endGestureBeforeEdit()
{
    if (hasGesture())
        pointerReleased();
}

} // namespace zuvo
