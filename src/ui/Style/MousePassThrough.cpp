/*
 * Re-sends mouse and wheel events that land outside a widget's solid part to the widget beneath. A
 * press chooses the receiver and keeps it in target_; moves and releases then follow it, even
 * across solid parts, until no button is held. Hovering and the wheel look up their receiver
 * afresh for each event. A true result means the event was sent on, and the caller should not
 * handle it as well.
 */
#include "ui/Style/MousePassThrough.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace zuvo {

namespace {

bool sendMouse(QWidget* target, const QMouseEvent& event)
{
    if (!target)
        return false;
    const QPointF global = event.globalPosition();
    const QPointF local = target->mapFromGlobal(global);
    // The event is rebuilt because its local position must be in the target's coordinates; the
    // global one stays the same. sendEvent() delivers before it returns, so a copy on the stack is
    // enough.
    QMouseEvent copy(event.type(), local, local, global, event.button(), event.buttons(), event.modifiers(),
                     event.pointingDevice());
    QCoreApplication::sendEvent(target, &copy);
    return true;
}

bool sendWheel(QWidget* target, const QWheelEvent& event)
{
    if (!target)
        return false;
    const QPointF global = event.globalPosition();
    QWheelEvent copy(target->mapFromGlobal(global), global, event.pixelDelta(), event.angleDelta(), event.buttons(),
                     event.modifiers(), event.phase(), event.inverted(), event.source(), event.pointingDevice());
    QCoreApplication::sendEvent(target, &copy);
    return true;
}

} // namespace

QWidget* MousePassThrough::widgetBelow(QWidget& widget, QPoint point)
{
    QWidget* parent = widget.parentWidget();
    if (!parent || widget.isWindow())
        return nullptr;
    const QPoint inParent = widget.mapToParent(point);
    // Later children are stacked above earlier ones.
    const QObjectList& siblings = parent->children();
    // Searching from the end walks from the top of the stack down. With children canvas, A,
    // widget, B the loop below tries A, then the canvas, and never B, which lies above the widget.
    auto it = std::find(siblings.rbegin(), siblings.rend(), &widget);
    if (it == siblings.rend())
        return parent;
    for (++it; it != siblings.rend(); ++it) {
        auto* sibling = qobject_cast<QWidget*>(*it);
        if (!sibling || sibling->isWindow() || sibling->isHidden()
            || sibling->testAttribute(Qt::WA_TransparentForMouseEvents) || !sibling->geometry().contains(inParent))
            continue;
        QWidget* deepest = sibling->childAt(sibling->mapFromParent(inParent));
        return deepest ? deepest : sibling;
    }
    return parent;
}

bool MousePassThrough::handle(QWidget& widget, QEvent* event, const Solid& solid)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto& mouse = *static_cast<QMouseEvent*>(event);
        const QPoint at = mouse.position().toPoint();
        // A press on the solid part clears the target, so the moves and the release after it stay
        // with the widget.
        target_ = solid(at) ? nullptr : widgetBelow(widget, at);
        return sendMouse(target_, mouse);
    }
    case QEvent::MouseMove: {
        const auto& mouse = *static_cast<QMouseEvent*>(event);
        if (target_)
            return sendMouse(target_, mouse);
        // Hovering; a press that began on the solid part stays with the widget.
        if (mouse.buttons() != Qt::NoButton || solid(mouse.position().toPoint()))
            return false;
        return sendMouse(widgetBelow(widget, mouse.position().toPoint()), mouse);
    }
    case QEvent::MouseButtonRelease: {
        const auto& mouse = *static_cast<QMouseEvent*>(event);
        // Copied before the member is cleared, since the last release must still reach the target.
        // buttons() no longer holds the released button: with left and right down, the first
        // release keeps the target and the second ends it.
        const QPointer<QWidget> target = target_;
        if (mouse.buttons() == Qt::NoButton)
            target_ = nullptr;
        return sendMouse(target, mouse);
    }
    case QEvent::Wheel: {
        const auto& wheel = *static_cast<QWheelEvent*>(event);
        const QPoint at = wheel.position().toPoint();
        return !solid(at) && sendWheel(widgetBelow(widget, at), wheel);
    }
    default:
        return false;
    }
}

} // namespace zuvo
