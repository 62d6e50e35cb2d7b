#pragma once
// Waits of the tests, driven by the event loop. A test waits for what it
// expects to happen with `waitUntil` (a condition polled with a generous
// timeout, so a loaded machine only makes it slower); it lets time pass with
// `runEventsFor` only to check that something does not happen within it.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>
#include <QThread>

#include <functional>

namespace zuvo::test {

// A timeout no healthy wait comes near, even on a busy machine.
inline constexpr int generousTimeoutMs = 20000;

// How many times slower than usual the program under test runs: a test run
// under a memory checker sets ZUVO_TEST_SLOWDOWN.
inline int slowdown()
{
    bool ok = false;
    const int factor = qEnvironmentVariableIntValue("ZUVO_TEST_SLOWDOWN", &ok);
    return ok && factor > 1 ? factor : 1;
}

inline int stretched(int milliseconds) { return milliseconds * slowdown(); }

// One pass of the event loop, then a millisecond's sleep. QTest's waits sleep
// 10 ms a pass, and a web page's load, which hops through the main thread
// many times, then takes seconds; a loop blocked in the dispatcher itself
// leaves the web engine's work for the main thread undone.
inline void pumpEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::usleep(1000);
}

// Runs the event loop until `condition` holds; false when it still does not
// after `timeoutMs` (stretched by the slowdown).
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = generousTimeoutMs)
{
    if (condition())
        return true;
    const QDeadlineTimer deadline(stretched(timeoutMs), Qt::PreciseTimer);
    while (!deadline.hasExpired()) {
        pumpEvents();
        if (condition())
            return true;
    }
    return condition();
}

// Runs the event loop (posted events, timers, deferred deletions) for `ms`.
// Only for checks that something stays away for a while; what a test expects
// to happen is waited for with `waitUntil`.
inline void runEventsFor(int ms)
{
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    do
        pumpEvents();
    while (!deadline.hasExpired());
}

// Runs what is queued on the main thread (posted events, queued calls, due
// timers, deferred deletions) and what that queues in turn, however busy the
// machine: each pass runs what the one before queued, and the chains a test
// starts (a queued call that closes a dialog that opens the next) are a few
// passes deep. Work on other threads is waited for with `waitUntil`.
inline void drainEvents(int passes = 10)
{
    for (int i = 0; i < passes; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace zuvo::test
