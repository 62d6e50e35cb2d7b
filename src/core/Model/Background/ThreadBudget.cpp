#include "core/Model/Background/ThreadBudget.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace zuvo {

ThreadBudget::ThreadBudget(int cores) : cores_(std::max(1, cores)) {}

const ThreadBudget& ThreadBudget::machine()
{
    static const ThreadBudget budget(QThread::idealThreadCount());
    return budget;
}

int ThreadBudget::threads(ThreadSet set) const
{
    switch (set) {
    case ThreadSet::PictureDecodes:
        // Every core: the memory that decodes in flight hold is reserved
        // against the picture budget before they start.
        return cores_;
    case ThreadSet::MovingPictureDecodes:
        // Half the cores, rounded up: the threads that draw a moving view's
        // frames keep the other half.
        return (cores_ + 1) / 2;
    case ThreadSet::CanvasWorkers:
        // A core left to the main thread, which works besides them; eight
        // threads already make a pass's share of the work small.
        return std::clamp(cores_ - 1, 1, 7);
    case ThreadSet::FitAhead:
        return fitAheadThreads;
    case ThreadSet::CanvasPainting:
        // Every core (at most eight): the main thread waits for a repaint;
        // one painted ahead while it goes on takes half of them.
        return std::clamp(cores_, 1, 8);
    case ThreadSet::SharedPool:
        // Qt's own default: the raster engine's parallel fills and the
        // import of a folder share it.
        return cores_;
    case ThreadSet::CaptureImports:
        // Each holds a capture in memory while it is written.
        return std::min(cores_, 8);
    case ThreadSet::BundleFolderReads:
        // The file system serves a few listings side by side, no more.
        return std::min(cores_, 4);
    case ThreadSet::ImageFileChecks:
        // Decoding a picture whole takes its size in memory.
        return 2;
    case ThreadSet::MissingBundleChecks:
    case ThreadSet::TemporarySweeps:
        // One at a time: each waits on the disk.
        return 1;
    }
    return 1;
}

void ThreadBudget::size(QThreadPool& pool, ThreadSet set) const { pool.setMaxThreadCount(threads(set)); }

void ThreadBudget::sizeSharedPool(int lodgers) const
{
    QThreadPool::globalInstance()->setMaxThreadCount(threads(ThreadSet::SharedPool) + std::max(0, lodgers));
}

} // namespace zuvo
