#pragma once
// One piece of painting run beside the main thread rather than while it
// waits: the whole repaint of the board cache at the zoom a series of zoom
// steps pauses at, painted while the series waits to settle, so that the
// settle finds it done (CanvasCachePainter.h). The next step cancels it.
// While it runs, the layers and the traces it paints belong to it: the main
// thread waits for it to end before a pass or any other change to them, and
// before it reads what the painting wrote; the thread's start and its end
// (the join) hand them over.
#include <atomic>
#include <functional>
#include <thread>

namespace zuvo {

class CanvasPaintAhead {
public:
    CanvasPaintAhead() = default;
    // Cancels the work and waits for it.
    ~CanvasPaintAhead();
    CanvasPaintAhead(const CanvasPaintAhead&) = delete;
    CanvasPaintAhead& operator=(const CanvasPaintAhead&) = delete;

    // Runs `work` on a thread of its own, after the work before has ended.
    // What it throws is dropped: the work is then taken as cancelled.
    void start(std::function<void()> work);
    // Asks the work to stop where it stands; it reads `cancelled()`.
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    // Returns once the work has ended (at once when none was started).
    void wait();
    // Whether the work was asked to stop, or failed.
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    // The flag the work's threads read.
    const std::atomic<bool>& cancelFlag() const { return cancelled_; }

private:
    std::thread worker_;
    std::atomic<bool> cancelled_{false};
};

} // namespace zuvo
