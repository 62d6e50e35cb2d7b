#pragma once
// The threads that decode the canvas's pictures: a pool of their own, one
// thread per core, so that hundreds of queued decodes never hold up Qt's
// shared pool, which the raster paint engine uses for its parallel fills and
// scaling while the main thread waits for it. Its threads run at a lower
// priority than the rest of the process, and while a view moves on half the
// cores, so that the threads drawing its frames keep the other half.
#include <functional>

class QThreadPool;

namespace zuvo {

struct ImageDecodePool {
    ImageDecodePool() = delete;

    // The most decodes that run at once while the views are still.
    static int threadCount();
    // The most that start while a view moves: half the cores, rounded up.
    static int movingThreadCount();
    // A view moved (a pan step): until it has been still for
    // `stillMilliseconds`, decodes start on no more than the moving count of
    // threads. On the main thread.
    static void viewMoved();
    static constexpr int stillMilliseconds = 250;
    // The process's one decode pool, made on first use. Jobs go through `start`.
    static QThreadPool& pool();
    // Runs `job` on the pool, on a thread lowered below the others' priority.
    static void start(std::function<void()> job);
    // How much a decode thread is lowered (a nice increment).
    static constexpr int niceIncrement = 5;
};

} // namespace zuvo
