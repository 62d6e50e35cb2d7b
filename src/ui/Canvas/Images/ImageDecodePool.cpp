#include "ui/Canvas/Images/ImageDecodePool.h"
#include "core/Model/Background/BackgroundJob.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zuvo {

namespace {

// On Linux a nice value belongs to a thread; Qt's own thread priorities do
// nothing under the normal scheduler, so the thread is lowered by hand, once.
void lowerThisThread()
{
    thread_local bool lowered = false;
    if (std::exchange(lowered, true))
        return;
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, thread, std::min(current + ImageDecodePool::niceIncrement, 19));
}

} // namespace

int ImageDecodePool::threadCount()
{
    // Half the cores, rounded up: the other half stay with the main thread,
    // the canvas workers and the painting threads, which a pan during a mass
    // arrival needs at once. With every core decoding, the decodes' many
    // large allocations and the threads woken for a pass's work kept the
    // main thread off its core for tens of milliseconds a pass, and the
    // arrival as a whole ended no sooner. The memory that decodes in flight
    // hold is reserved against the picture budget before they start.
    return std::max(1, (QThread::idealThreadCount() + 1) / 2);
}

QThreadPool& ImageDecodePool::pool()
{
    static QThreadPool* const decodes = [] {
        auto* made = new QThreadPool; // lives as long as the process: jobs may outlast any cache
        made->setObjectName(QStringLiteral("zuvo.image-decode"));
        made->setMaxThreadCount(threadCount());
        // Like Qt's shared pool, finished before the application object goes:
        // queued decodes are dropped, running ones end first.
        qAddPostRoutine([] {
            pool().clear();
            pool().waitForDone();
        });
        return made;
    }();
    return *decodes;
}

void ImageDecodePool::start(std::function<void()> job)
{
    startInPool(pool(), "a picture decode", [job = std::move(job)] {
        lowerThisThread();
        job();
    });
}

} // namespace zuvo
