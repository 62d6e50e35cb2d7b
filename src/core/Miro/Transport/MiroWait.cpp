/*
 * Suspends a coroutine until either a single-shot timer or a cancellation fires one shared
 * notifier, then lets the cancellation decide how the wait ended.
 */
#include "core/Miro/Transport/MiroWait.h"

#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Transport/MiroNotifier.h"

#include <QTimer>
#include <qcoro/qcorosignal.h>

namespace zuvo {

QCoro::Task<void> waitCancellably(std::chrono::milliseconds delay, std::shared_ptr<MiroCancellation> cancellation)
{
    if (cancellation)
        cancellation->check();
    // QTimer measures on the monotonic clock from now, when the retry is decided.
    auto done = std::make_shared<MiroNotifier>();
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, done.get(), &MiroNotifier::fire);
    if (cancellation)
        QObject::connect(cancellation.get(), &MiroCancellation::cancelled, done.get(), &MiroNotifier::fire);
    timer.start(delay);
    co_await done->wait();
    // The wake-up does not tell which source fired, so this second check is what turns a cancelled
    // wait into a throw.
    if (cancellation)
        cancellation->check();
}

} // namespace zuvo
