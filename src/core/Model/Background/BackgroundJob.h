#pragma once
// The one way work leaves the main thread: the background mechanisms (the
// canvas's workers, the save thread, the bundle folder readers, the thread
// pools, the font reading) run their jobs through these, so that a job that
// throws is logged ("zuvo.model") instead of ending the process, and what it
// threw reaches whoever waits for it.
#include "core/Model/Error.h"
#include "core/Model/Result.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace zuvo {

// Logs the failure of a background job named by `what` (a few words, never
// data); never throws.
void logBackgroundFailure(const char* what, const std::exception_ptr& failure) noexcept;

// Runs the job on the calling thread, catching what it throws: the failure is
// logged and returned; null when the job ran through.
template <class Job> std::exception_ptr runGuarded(const char* what, Job&& job) noexcept
{
    try {
        job();
        return nullptr;
    } catch (...) {
        std::exception_ptr failure = std::current_exception();
        logBackgroundFailure(what, failure);
        return failure;
    }
}

// Starts the job on a thread of the pool, run guarded: a failure is logged and
// goes no further (nothing waits for a pool's job but the pool).
void startInPool(QThreadPool& pool, const char* what, std::function<void()> job);

// Starts a job that makes a value on a thread of the pool, run guarded: the
// future gets the value, or the failure's text when the job threw (logged).
template <class T, class Job> QFuture<Result<T>> startInPoolFor(QThreadPool& pool, const char* what, Job job)
{
    auto promise = std::make_shared<QPromise<Result<T>>>();
    QFuture<Result<T>> future = promise->future();
    promise->start();
    startInPool(pool, what, [what, promise, job = std::move(job)] {
        std::optional<Result<T>> outcome;
        if (const std::exception_ptr failure = runGuarded(what, [&] { outcome.emplace(job()); }))
            outcome.emplace(Failure{describeFailure(failure)});
        promise->addResult(std::move(*outcome));
        promise->finish();
    });
    return future;
}

// A thread of its own for one job, run guarded. join() waits for it and
// rethrows what the job threw; wait() and the destructor wait without
// rethrowing (the failure is logged).
class BackgroundThread {
public:
    BackgroundThread() = default;
    BackgroundThread(const char* what, std::function<void()> job);
    BackgroundThread(BackgroundThread&&) noexcept = default;
    BackgroundThread& operator=(BackgroundThread&& other) noexcept;
    ~BackgroundThread() { wait(); }

    bool joinable() const { return thread_.joinable(); }
    void join();
    void wait() noexcept;

private:
    std::shared_ptr<std::exception_ptr> failure_; // written by the thread, read after it ends
    std::thread thread_;
};

// Asserts that the caller runs on the application's main thread, as the
// main-thread-only objects (view models, documents, the queues' deliveries)
// require of theirs.
void assertMainThread();

} // namespace zuvo
