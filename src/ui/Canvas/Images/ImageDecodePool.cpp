#include "ui/Canvas/Images/ImageDecodePool.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace zuvo {

int ImageDecodePool::threadCount()
{
    // Half the cores leave the others to painting; at most four bounds the
    // memory that decodes in flight hold at once.
    return std::clamp(QThread::idealThreadCount() / 2, 1, 4);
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

} // namespace zuvo
