#pragma once
// The threads that decode the canvas's pictures: a pool of their own, one
// thread for every two cores, so that hundreds of queued decodes never hold
// up Qt's shared pool, which the raster paint engine uses for its parallel
// fills and scaling while the main thread waits for it, nor the cores that
// draw the frames. Its threads run at a lower priority than the rest of the
// process.
#include <functional>

class QThreadPool;

namespace zuvo {

struct ImageDecodePool {
    ImageDecodePool() = delete;

    // The most decodes that run at once.
    static int threadCount();
    // The process's one decode pool, made on first use. Jobs go through `start`.
    static QThreadPool& pool();
    // Runs `job` on the pool, on a thread lowered below the others' priority.
    static void start(std::function<void()> job);
    // How much a decode thread is lowered (a nice increment).
    static constexpr int niceIncrement = 5;
};

} // namespace zuvo
