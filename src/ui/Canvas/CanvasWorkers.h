#pragma once
// The threads that share the costly, independent parts of a render pass (the
// fitting of sticky-note text, the outlines of item bodies): a pool of the
// canvas's own, a few threads wide, never Qt's shared pool, which the raster
// paint engine uses for its fills while the caller waits for it. One caller
// at a time (the main thread). The caller
// takes part and returns when every piece is done, so a pass stays one step
// of the main thread; the pieces must touch nothing another piece writes.
#include <cstddef>
#include <functional>

namespace zuvo {

struct CanvasWorkers {
    CanvasWorkers() = delete;

    // The pool's threads (the caller works besides them).
    static int threadCount();
    // `work(i)` for every i in [0, count), spread over the pool and the
    // calling thread in runs of neighbouring indexes; returns once all are
    // done. Few pieces run on the calling thread alone.
    static void forEach(std::size_t count, const std::function<void(std::size_t)>& work);
};

} // namespace zuvo
