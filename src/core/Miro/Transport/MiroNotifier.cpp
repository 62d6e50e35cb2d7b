#include "core/Miro/Transport/MiroNotifier.h"

namespace zuvo {

void MiroNotifier::fire()
{
    pending_ = true;
    if (waiter_ && !scheduled_) {
        scheduled_ = true;
        // Dropped with the notifier if it goes first.
        QMetaObject::invokeMethod(
            this, [this] { resumeWaiter(); }, Qt::QueuedConnection);
    }
}

bool MiroNotifier::consume()
{
    if (!pending_)
        return false;
    pending_ = false;
    return true;
}

void MiroNotifier::suspend(std::coroutine_handle<> waiter)
{
    waiter_ = waiter;
    if (pending_ && !scheduled_) {
        scheduled_ = true;
        QMetaObject::invokeMethod(
            this, [this] { resumeWaiter(); }, Qt::QueuedConnection);
    }
}

void MiroNotifier::resumeWaiter()
{
    scheduled_ = false;
    if (!waiter_ || !pending_)
        return;
    pending_ = false;
    const std::coroutine_handle<> waiter = waiter_;
    waiter_ = {};
    waiter.resume(); // may destroy this notifier: touch nothing after it
}

} // namespace zuvo
