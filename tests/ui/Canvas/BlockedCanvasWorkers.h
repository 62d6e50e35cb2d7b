#pragma once
// The canvas workers' background held busy by a test: a piece of a lane of its
// own that runs until released, so that the background pieces posted
// meanwhile (which run one at a time) wait in the queue until it lets them go.
#include "ui/Canvas/Render/CanvasWorkers.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace zuvo::canvastest {

// Released or destroyed, it waits for its piece to end.
struct BlockedBackground {
    BlockedBackground()
    {
        lane.post([this]() -> std::function<void()> {
            started = true;
            while (!released.load())
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            ended = true;
            return nullptr;
        });
        while (!started.load())
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ~BlockedBackground() { release(); }
    BlockedBackground(const BlockedBackground&) = delete;
    BlockedBackground& operator=(const BlockedBackground&) = delete;

    void release()
    {
        released = true;
        while (!ended.load())
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }

    QObject context;
    CanvasWorkers::Lane lane{context};
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};
    std::atomic<bool> released{false};
};

} // namespace zuvo::canvastest
