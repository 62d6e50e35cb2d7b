#pragma once
// The thread the board cache is painted on. Qt's raster engine hands the
// spans of every large fill (an antialiased note, a thick stroke) to the
// application's global thread pool in a few pieces and waits for them,
// unless the painting thread is one of that pool's own: the hand-over costs
// more than the fill, and stalls while the pool is busy (an import runs on
// it). So the cache is painted on one long-lived thread that belongs to the
// global pool, where the engine fills inline, while its caller waits.
//
// The work may touch only what no other thread uses meanwhile: images,
// painters, paths, text layouts and fonts, no widget, pixmap, timer or
// signal. Without an application, or once it closes down, the work runs on
// the calling thread.
#include <functional>

namespace zuvo {

struct CanvasPaintThread {
    CanvasPaintThread() = delete;

    // Runs `work` on the painting thread and returns once it is done,
    // throwing what it threw. Called from the painting thread itself (or
    // where there is none), runs it inline. One caller at a time is served;
    // others wait their turn.
    static void run(const std::function<void()>& work);
    // Whether the calling thread is the painting thread.
    static bool isCurrent();
};

} // namespace zuvo
