// Mouse presses, drags and releases: selection, marquee, drag-move, panning with
// Space, and the start, steps and end of the gestures of the tools, the
// transform handles and the connector ends. A drag-move changes nothing in the
// document until the release; every gesture ends with at most one edit.
#include "ui/Canvas/BoardCanvasView.h"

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

Point BoardCanvasView::worldPoint(QPointF at) const { return mapping().viewToWorld(Point{at.x(), at.y()}); }

bool BoardCanvasView::hasGesture() const { return !std::holds_alternative<Interaction::None>(interaction_); }

void BoardCanvasView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    pointerPressed(event->position(), event->modifiers(), 1);
}

void BoardCanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    pointerPressed(event->position(), event->modifiers(), 2);
}

void BoardCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    if (!hasGesture()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        // The release never arrived (it went to another window): end the gesture now.
        pointerReleased();
        return;
    }
    pointerDragged(event->position(), event->modifiers());
}

void BoardCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    pointerReleased();
}

void BoardCanvasView::pointerPressed(QPointF at, Qt::KeyboardModifiers modifiers, int clickCount)
{
    pointerPress(at, modifiers, clickCount);
    gestureDocument_ = document_.data();
    // Moves without a button reach the view only while it tracks the mouse: they
    // tell that a gesture's release was lost.
    setMouseTracking(hasGesture());
}

void BoardCanvasView::pointerPress(QPointF at, Qt::KeyboardModifiers modifiers, int clickCount)
{
    setFocus(Qt::MouseFocusReason);
    // A press while a gesture runs means its release was lost: finish it first,
    // so it records at most its one edit and nothing stays half-applied.
    if (hasGesture())
        pointerReleased();
    lastPointer_ = at;
    if (!document_)
        return;
    if (isSpaceDown_) {
        interaction_ = Interaction::Pan{};
        return;
    }
    const Point p = worldPoint(at);
    if (beginCreation(p) || beginEndpointDrag(p) || beginTransform(p))
        return;
    const double zoom = viewport_.zoom;
    if (clickCount == 2) {
        if (const auto hit = document_->hitTest(p, zoom); hit && canEdit(*hit)) {
            beginTextEditing(*hit);
            return;
        }
    }
    const bool shift = hasShift(modifiers);
    const auto hit = document_->hitTest(p, zoom);
    if (!hit) {
        IDSet base = shift ? document_->selection() : IDSet{};
        if (!shift)
            document_->setSelection({});
        interaction_ = Interaction::Marquee{p, std::move(base)};
    } else {
        IDSet selection = document_->selection();
        if (shift) {
            if (!selection.erase(*hit))
                selection.insert(*hit);
        } else if (!selection.contains(*hit)) {
            selection = {*hit};
        }
        document_->setSelection(std::move(selection));
        std::vector<std::int64_t> roots = document_->movableRoots(document_->selection());
        if (roots.empty())
            interaction_ = Interaction::None{};
        else
            interaction_ = Interaction::Drag{std::move(roots), p};
    }
    render();
}

void BoardCanvasView::pointerDragged(QPointF at, Qt::KeyboardModifiers modifiers)
{
    const QPointF moved = at - lastPointer_;
    lastPointer_ = at;
    if (!document_)
        return;
    if (gestureDocument_ != document_) {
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
                   [&](const Interaction::Pan&) { changeViewport(panned(viewport_, {moved.x(), moved.y()})); },
                   [&](const Interaction::Create&) { updateCreation(p); },
                   [](const Interaction::None&) {},
               },
               state);
    // Moves come faster than frames: a pan renders once, before the next frame.
    if (std::holds_alternative<Interaction::Pan>(state)) {
        renderBeforeNextFrame_ = true;
        update();
        return;
    }
    render();
}

void BoardCanvasView::dragMoveStep(const Interaction::Drag& drag, Point p)
{
    const Point delta = snappedDragDelta(drag.roots, p - drag.start);
    setDragPreview(dragCache_.movingIDs, delta);
}

void BoardCanvasView::marqueeStep(const Interaction::Marquee& marquee, Point p)
{
    const Rect rect(std::min(p.x, marquee.start.x), std::min(p.y, marquee.start.y), std::abs(p.x - marquee.start.x),
                    std::abs(p.y - marquee.start.y));
    IDSet selection = marquee.base;
    selection.merge(document_->itemsInRect(rect));
    document_->setSelection(std::move(selection));
    const double zoom = viewport_.zoom;
    QPainterPath path;
    path.addRect(QRectF((rect.minX() - viewport_.origin.x) * zoom, (rect.minY() - viewport_.origin.y) * zoom,
                        rect.width() * zoom, rect.height() * zoom));
    marqueeLayer_->path = path;
}

void BoardCanvasView::pointerReleased()
{
    const Interaction::State ended = std::exchange(interaction_, Interaction::None{});
    resizeCandidates_.reset();
    // The document the gesture began on; a board loaded since then is not touched.
    BoardDocument* const started = std::exchange(gestureDocument_, nullptr).data();
    const bool sameDocument = started && started == document_;
    // The preview ends before the move is recorded, so nothing is drawn moved twice.
    const Point delta = dragDelta_;
    setDragPreview({}, Point{});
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
                       attachLayer_->path = QPainterPath();
                   },
                   [&](const Interaction::Drag& d) {
                       if (sameDocument && !(delta == Point{}))
                           document_->moveItems(IDSet(d.roots.begin(), d.roots.end()), true, delta);
                   },
                   [](const auto&) {},
               },
               ended);
    marqueeLayer_->path = QPainterPath();
    guideLayer_->path = QPainterPath();
    setMouseTracking(false);
    render();
}

void BoardCanvasView::endGestureBeforeEdit()
{
    if (hasGesture())
        pointerReleased();
}

void BoardCanvasView::focusOutEvent(QFocusEvent* event)
{
    // Keys and buttons released while another widget has the focus never reach
    // this view: forget Space and finish the gesture in progress.
    isSpaceDown_ = false;
    if (hasGesture())
        pointerReleased();
    QWidget::focusOutEvent(event);
}

} // namespace zuvo
