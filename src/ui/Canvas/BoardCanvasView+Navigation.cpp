// The viewport under the wheel, Ctrl-wheel, the touchpad pinch and the zoom
// steps about the view's centre. An open text edit is committed where the
// viewport changes, before the render pass, never from inside it.
#include "ui/Canvas/BoardCanvasView.h"

#include "ui/Canvas/Editing/CanvasKeys.h"
#include "ui/Canvas/Editing/CanvasNavigation.h"

#include <QNativeGestureEvent>
#include <QWheelEvent>

namespace zuvo {

void BoardCanvasView::changeViewport(const Viewport& next)
{
    viewport_ = next;
    commitTextEditingIfViewportChanged();
}

void BoardCanvasView::zoomStep(const Viewport& next)
{
    changeViewport(next);
    // Until the view has drawn a frame there is nothing to scale.
    if (!document_ || !ZoomPreview::previews(placedLayers_.size()) || cache_.zoom <= 0 || textEditor_) {
        render();
        return;
    }
    zoomPreview_.step();
    update();
}

void BoardCanvasView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    const QPointF at = event->position();
    if (hasCommand(event->modifiers())) {
        const double scroll = wheelZoomScroll(event->angleDelta(), event->pixelDelta());
        zoomStep(zoomedAbout(viewport_, {at.x(), at.y()}, wheelZoomFactor(scroll)));
        return;
    } else {
        const bool sideways = event->modifiers().testFlag(Qt::ShiftModifier);
        changeViewport(panned(viewport_, wheelScrollDelta(event->angleDelta(), event->pixelDelta(), sideways)));
    }
    render();
}

bool BoardCanvasView::pinchEvent(QNativeGestureEvent* event)
{
    if (event->gestureType() != Qt::ZoomNativeGesture)
        return false;
    event->accept();
    const QPointF at = event->position();
    zoomStep(zoomedAbout(viewport_, {at.x(), at.y()}, pinchZoomFactor(event->value())));
    return true;
}

void BoardCanvasView::zoom(double factor)
{
    changeViewport(zoomedAbout(viewport_, {width() / 2.0, height() / 2.0}, factor));
    render();
}

void BoardCanvasView::zoomToFit()
{
    needsFit_ = true;
    fitIfNeeded();
    commitTextEditingIfViewportChanged();
    render();
}

} // namespace zuvo
