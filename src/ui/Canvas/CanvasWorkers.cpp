#include "ui/Canvas/CanvasWorkers.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace zuvo {

namespace {

// Below this many pieces the hand-over costs more than it saves.
constexpr std::size_t fewPieces = 16;
// Each thread takes about this many runs, so that a slow run (a long text)
// leaves the others something to take.
constexpr std::size_t runsPerThread = 8;

// What the threads share for one `forEach`: the next run to take and how many
// are done. Threads that start after the last run was taken find none and
// leave; the state outlives the call for them.
struct Shared {
    const std::function<void(std::size_t)>* work = nullptr;
    std::size_t count = 0;
    std::size_t runLength = 1;
    std::size_t runs = 0;
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable allDone;
    std::size_t done = 0; // under `mutex`

    // Takes and runs runs until none is left.
    void takeRuns()
    {
        for (std::size_t run = next.fetch_add(1); run < runs; run = next.fetch_add(1)) {
            const std::size_t begin = run * runLength;
            const std::size_t end = std::min(count, begin + runLength);
            for (std::size_t i = begin; i < end; ++i)
                (*work)(i);
            const std::lock_guard lock(mutex);
            if (++done == runs)
                allDone.notify_all();
        }
    }
};

} // namespace

int CanvasWorkers::threadCount()
{
    // Leave a core to the caller and the rest of the machine; eight threads
    // already make a pass's share of the work small.
    return std::clamp(QThread::idealThreadCount() - 1, 1, 7);
}

QThreadPool& CanvasWorkers::pool()
{
    static QThreadPool* const workers = [] {
        auto* made = new QThreadPool; // lives as long as the process
        made->setObjectName(QStringLiteral("zuvo.canvas-work"));
        made->setMaxThreadCount(threadCount());
        // Threads keep their font caches warm between passes.
        made->setExpiryTimeout(-1);
        qAddPostRoutine([] { pool().waitForDone(); });
        return made;
    }();
    return *workers;
}

void CanvasWorkers::forEach(std::size_t count, const std::function<void(std::size_t)>& work)
{
    if (count < fewPieces) {
        for (std::size_t i = 0; i < count; ++i)
            work(i);
        return;
    }
    const auto threads = static_cast<std::size_t>(threadCount()) + 1;
    auto shared = std::make_shared<Shared>();
    shared->work = &work;
    shared->count = count;
    shared->runLength = std::max<std::size_t>(1, count / (threads * runsPerThread));
    shared->runs = (count + shared->runLength - 1) / shared->runLength;
    // Publishes the fields above to every thread that takes a run.
    shared->next.store(0, std::memory_order_release);
    const std::size_t helpers = std::min(threads - 1, shared->runs - 1);
    for (std::size_t i = 0; i < helpers; ++i)
        pool().start([shared] { shared->takeRuns(); });
    shared->takeRuns();
    std::unique_lock lock(shared->mutex);
    shared->allDone.wait(lock, [&] { return shared->done == shared->runs; });
}

} // namespace zuvo
