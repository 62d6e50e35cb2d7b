/*
 * Runs jobs off the calling thread through runGuarded(), so an exception is logged instead of
 * ending the process. A pool job's failure stops at the log, while BackgroundThread keeps it in a
 * slot shared with its thread until join() rethrows it.
 */
#include "core/Model/Background/BackgroundJob.h"

#include "core/Model/Error.h"
#include "core/Model/Log/ModelLog.h"

#include <QCoreApplication>
#include <QThread>

namespace zuvo {

void logBackgroundFailure(const char* what, const std::exception_ptr& failure) noexcept
{
    try {
        qCWarning(lcModel) << "A background job failed:" << what << "-" << describeFailure(failure);
    } catch (...) {
        // Even the log line failed (out of memory): the failure still goes back.
    }
}

void startInPool(QThreadPool& pool, const char* what, std::function<void()> job)
{
    // Only the pointer `what` is captured, so its text must outlive the job, as a literal does.
    pool.start([what, job = std::move(job)] { runGuarded(what, job); });
}

BackgroundThread::BackgroundThread(const char* what, std::function<void()> job)
    : failure_(std::make_shared<std::exception_ptr>()),
      thread_([what, job = std::move(job), failure = failure_] { *failure = runGuarded(what, job); })
{
}

BackgroundThread& BackgroundThread::operator=(BackgroundThread&& other) noexcept
{
    // Assigning over a std::thread that is still joinable would terminate the process.
    wait();
    failure_ = std::move(other.failure_);
    thread_ = std::move(other.thread_);
    return *this;
}

void BackgroundThread::join()
{
    // Throws std::system_error if wait() has already joined the thread. The join also makes the
    // slot below readable without a lock.
    thread_.join();
    if (failure_ && *failure_)
        std::rethrow_exception(std::exchange(*failure_, nullptr));
}

void BackgroundThread::wait() noexcept
{
    if (thread_.joinable())
        thread_.join();
}

void assertMainThread()
{
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
}

} // namespace zuvo
