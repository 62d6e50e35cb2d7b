#pragma once
// A save queue with one worker thread of its own, so that encoding and
// writing a large board never hold up the main thread. Writes run one at a
// time in the order queued; their results reach the main thread in the same
// order. Made, used and destroyed on the main thread; the destructor lets
// every queued write finish (nothing asked for is dropped), without calling
// back.
#include "core/Document/Autosave/SaveQueue.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace zuvo {

class BackgroundSaveQueue final : public SaveQueue {
public:
    BackgroundSaveQueue();
    ~BackgroundSaveQueue() override;
    BackgroundSaveQueue(const BackgroundSaveQueue&) = delete;
    BackgroundSaveQueue& operator=(const BackgroundSaveQueue&) = delete;

    void post(Write write, Done done) override;
    void waitForAll() override;

private:
    struct Job {
        Write write;
        Done done;
        bool finished = false; // guarded by mutex_
        Result<> outcome;
    };

    void work();
    // Main thread: calls `done` of the finished writes at the front, in order.
    void deliverFinished();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<Job>> jobs_; // queued, running, or finished and not yet delivered
    std::size_t nextToRun_ = 0;             // index into jobs_ of the next write for the worker
    bool stopping_ = false;
    QObject mainThread_; // receives the worker's notices
    std::thread worker_;
};

} // namespace zuvo
