#pragma once
// A gate in front of the canvas's decode pool, for tests that choose when
// the pictures come back.
#include "ui/Canvas/Images/ImageDecodePool.h"

#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <thread>

namespace zuvo::canvastest {

// Holds every thread of the decode pool until opened, or until a watchdog
// opens it: a main thread that waited for a decode would then finish late and
// find decodes done.
class DecodeGate {
public:
    DecodeGate()
    {
        for (int i = 0; i < ImageDecodePool::threadCount(); ++i)
            ImageDecodePool::pool().start([this] { gate_.acquire(); });
        watchdog_ = std::thread([this] {
            if (!opened_.tryAcquire(1, 30000)) {
                timedOut_ = true;
                open();
            }
        });
    }
    ~DecodeGate()
    {
        open();
        watchdog_.join();
        ImageDecodePool::pool().waitForDone();
    }
    void open()
    {
        if (!released_.exchange(true)) {
            gate_.release(ImageDecodePool::threadCount());
            opened_.release();
        }
    }
    bool timedOut() const { return timedOut_; }

private:
    QSemaphore gate_;
    QSemaphore opened_;
    std::atomic<bool> released_{false};
    std::atomic<bool> timedOut_{false};
    std::thread watchdog_;
};

} // namespace zuvo::canvastest
