#include "ui/Canvas/Images/ImageDecodePool.h"
#include "core/Model/Background/BackgroundJob.h"
#include "core/Model/Background/ThreadBudget.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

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

int ImageDecodePool::threadCount() { return ThreadBudget::machine().threads(ThreadSet::PictureDecodes); }

int ImageDecodePool::movingThreadCount() { return ThreadBudget::machine().threads(ThreadSet::MovingPictureDecodes); }

void ImageDecodePool::viewMoved()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // Decodes already under way finish; no more start than the moving room.
    // While every core decoded, a pan's passes took three to seven times the
    // main thread's own time: it waited for the workers and painting threads
    // it had woken, which shared the cores with the decoders, and for the
    // process's mappings, which the decoders' large images kept changing.
    ThreadBudget::machine().size(pool(), ThreadSet::MovingPictureDecodes);
    static QPointer<QTimer> still;
    if (!still) {
        still = new QTimer(app); // goes with the application
        still->setSingleShot(true);
        still->setInterval(stillMilliseconds);
        QObject::connect(still.data(), &QTimer::timeout, app,
                         [] { ThreadBudget::machine().size(pool(), ThreadSet::PictureDecodes); });
    }
    still->start();
}

QThreadPool& ImageDecodePool::pool()
{
    static QThreadPool* const decodes = [] {
        auto* made = new QThreadPool; // lives as long as the process: jobs may outlast any cache
        made->setObjectName(QStringLiteral("zuvo.image-decode"));
        ThreadBudget::machine().size(*made, ThreadSet::PictureDecodes);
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
