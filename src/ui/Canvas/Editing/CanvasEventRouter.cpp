/*
 * Installs itself as an event filter on the target and lets a function claim events.
 */
#include "ui/Canvas/Editing/CanvasEventRouter.h"

#include <QEvent>

namespace zuvo {

CanvasEventRouter::CanvasEventRouter(QObject* target, std::function<bool(QEvent*)> route)
    : target_(target), route_(std::move(route))
{
    if (target_)
        target_->installEventFilter(this);
}

bool CanvasEventRouter::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the event before the target sees it.
    if (watched == target_ && route_ && route_(event))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace zuvo
