/*
 * Passes jobs between the main thread and one worker through a single deque guarded by mutex_.
 * Posting appends a job and wakes the worker, which runs it unlocked, marks it finished and sends
 * a queued call to mainThread_. That call pops finished jobs from the front and runs their
 * callbacks. Because one worker takes jobs in order, a finished last job means that all before it
 * are finished too, which both waits rely on.
 */
#include "core/Document/Autosave/BackgroundSaveQueue.h"

#include "core/Model/Background/BackgroundJob.h"
#include "core/Model/Error.h"

namespace zuvo {

BackgroundSaveQueue::BackgroundSaveQueue() : worker_([this] { work(); }) {}

// Waits for the writes before setting stopping_, then joins while the members the worker uses
// still exist. Finished jobs are not delivered here, and Qt drops queued calls to mainThread_ once
// it is destroyed.
BackgroundSaveQueue::~BackgroundSaveQueue()
{
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return nextToRun_ == jobs_.size() && (jobs_.empty() || jobs_.back()->finished); });
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void BackgroundSaveQueue::post(Write write, Done done)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::make_shared<Job>(Job{std::move(write), std::move(done), false, {}}));
    }
    changed_.notify_all();
}

void BackgroundSaveQueue::waitForAll()
{
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return jobs_.empty() || jobs_.back()->finished; });
    }
    // Delivers directly instead of waiting for the event loop; the worker's queued calls that
    // arrive later find nothing left at the front and return.
    deliverFinished();
}

void BackgroundSaveQueue::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || nextToRun_ < jobs_.size(); });
        if (nextToRun_ >= jobs_.size())
            return; // stopping, with nothing left to write
        const std::shared_ptr<Job> job = jobs_[nextToRun_++];
        lock.unlock();
        Result<> outcome;
        if (const std::exception_ptr failure = runGuarded("a board's save", [&] { outcome = job->write(); }))
            outcome = Failure{describeFailure(failure)};
        job->write = nullptr; // what it holds (a whole board) is freed here, not on the main thread
        lock.lock();
        job->outcome = std::move(outcome);
        job->finished = true;
        changed_.notify_all();
        QMetaObject::invokeMethod(
            &mainThread_, [this] { deliverFinished(); }, Qt::QueuedConnection);
    }
}

void BackgroundSaveQueue::deliverFinished()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::lock_guard lock(mutex_);
            if (jobs_.empty() || !jobs_.front()->finished)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Popping the front shifts every index down by one. With A finished, B running and C
            // queued, nextToRun_ is 2; once A is gone C sits at 1, and so must the index.
            --nextToRun_;
        }
        // Called with the mutex released, so a callback may post another write without
        // deadlocking.
        if (job->done)
            job->done(job->outcome);
    }
}

} // namespace zuvo
