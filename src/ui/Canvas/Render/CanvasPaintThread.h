#pragma once
// The threads the board cache is painted on. Qt's raster engine hands the
// spans of every large fill (an antialiased note, a thick stroke) to the
// application's global thread pool in a few pieces and waits for them,
// unless the painting thread is one of that pool's own: the hand-over costs
// more than the fill, and stalls while the pool is busy (an import runs on
// it). So the cache is painted on a few long-lived threads that belong to the
// global pool, where the engine fills inline, while their caller waits. They
// live as long as the application, so that each keeps its font engines and
// glyph caches (Qt keeps those per thread) from one repaint to the next.
//
// The work may touch only what no other thread uses meanwhile: images,
// painters, paths, text layouts and fonts, no widget, pixmap, timer or
// signal. Without an application, or once it closes down, the work runs on
// the calling thread.
#include <functional>

namespace zuvo {

struct CanvasPaintThread {
    CanvasPaintThread() = delete;

    // Runs `work` on a painting thread and returns once it is done,
    // throwing what it threw. Called from a painting thread itself (or
    // where there is none), runs it inline. One caller at a time is served;
    // others wait their turn.
    static void run(const std::function<void()>& work);
    // Runs `work(0)` to `work(count - 1)`, each on one of the painting
    // threads, several at once, and returns once all are done. What the
    // first failing one threw reaches the caller (the parts not begun by
    // then are skipped). Inline, one after another, where `run` would be.
    static void runEach(int count, const std::function<void(int)>& work);
    // Whether the calling thread is a painting thread.
    static bool isCurrent();
    // How many painting threads share the parts of `runEach`.
    static int threadCount();
};

} // namespace zuvo
