#pragma once
// Canvas workers held busy by a test, so that the background pieces posted
// meanwhile wait in the queue until it lets them go.
#include "ui/Canvas/CanvasWorkers.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace zuvo::canvastest {

// Holds `count` of the workers on pieces of a lane of its own until
// released or destroyed (either waits for them to end).
struct BlockedWorkers {
    explicit BlockedWorkers(int count = CanvasWorkers::threadCount()) : count(count)
    {
        for (int i = 0; i < count; ++i)
            lane.post([this]() -> std::function<void()> {
                started.fetch_add(1);
                while (!released.load())
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                ended.fetch_add(1);
                return nullptr;
            });
        while (started.load() < count)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ~BlockedWorkers() { release(); }
    BlockedWorkers(const BlockedWorkers&) = delete;
    BlockedWorkers& operator=(const BlockedWorkers&) = delete;

    void release()
    {
        released = true;
        while (ended.load() < count)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }

    const int count;
    QObject context;
    CanvasWorkers::Lane lane{context};
    std::atomic<int> started{0};
    std::atomic<int> ended{0};
    std::atomic<bool> released{false};
};

} // namespace zuvo::canvastest
