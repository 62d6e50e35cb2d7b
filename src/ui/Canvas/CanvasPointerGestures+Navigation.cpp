// The viewport under the wheel, Ctrl-wheel and the touchpad pinch. An open
// text edit is committed where the viewport changes, before the render pass,
// never from inside it.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "ui/Canvas/Editing/CanvasKeys.h"
#include "ui/Canvas/Editing/CanvasNavigation.h"

#include <QNativeGestureEvent>
#include <QWheelEvent>

namespace zuvo {

void CanvasPointerGestures::changeViewport(const Viewport& next) { d_.moveViewport(next); }

void CanvasPointerGestures::zoomStep(const Viewport& next)
{
    changeViewport(next);
    d_.renderer.zoomStep();
}

void CanvasPointerGestures::wheel(QWheelEvent& event)
{
    event.accept();
    const QPointF at = event.position();
    if (hasControlModifier(event.modifiers())) {
        const double scroll = wheelZoomScroll(event.angleDelta(), event.pixelDelta());
        zoomStep(zoomedAbout(d_.viewport, {at.x(), at.y()}, wheelZoomFactor(scroll)));
        return;
    }
    const bool sideways = event.modifiers().testFlag(Qt::ShiftModifier);
    changeViewport(panned(d_.viewport, wheelScrollDelta(event.angleDelta(), event.pixelDelta(), sideways)));
    d_.renderer.render();
}

bool CanvasPointerGestures::pinch(QNativeGestureEvent& event)
{
    if (event.gestureType() != Qt::ZoomNativeGesture)
        return false;
    event.accept();
    const QPointF at = event.position();
    zoomStep(zoomedAbout(d_.viewport, {at.x(), at.y()}, pinchZoomFactor(event.value())));
    return true;
}

} // namespace zuvo
