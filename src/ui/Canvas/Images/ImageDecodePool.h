#pragma once
// The threads that decode the canvas's pictures: a pool of their own, a few
// threads wide, so that hundreds of queued decodes never hold up Qt's shared
// pool, which the raster paint engine uses for its parallel fills and scaling
// while the main thread waits for it.
class QThreadPool;

namespace zuvo {

struct ImageDecodePool {
    ImageDecodePool() = delete;

    // The most decodes that run at once.
    static int threadCount();
    // The process's one decode pool, made on first use.
    static QThreadPool& pool();
};

} // namespace zuvo
