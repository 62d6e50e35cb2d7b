/*
 * Runs one job at a time on its own thread; a flag asks it to stop and a join ends it.
 */
#include "ui/Canvas/Render/CanvasPaintAhead.h"

#include <pthread.h>

#include <utility>

namespace zuvo {

CanvasPaintAhead::~CanvasPaintAhead()
{
    cancel();
    wait();
}

void CanvasPaintAhead::start(std::function<void()> work)
{
    // Assigning over a still joinable std::thread would terminate the process.
    wait();
    cancelled_.store(false, std::memory_order_relaxed);
    worker_ = std::thread([this, work = std::move(work)] {
        pthread_setname_np(pthread_self(), "zuvo.ahead");
        try {
            work();
        } catch (...) {
            cancel(); // half a picture is no picture
        }
    });
}

void CanvasPaintAhead::wait()
{
    if (worker_.joinable())
        worker_.join();
}

} // namespace zuvo
