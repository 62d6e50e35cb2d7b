#include "ui/Canvas/CanvasPaintThread.h"

#include <QCoreApplication>
#include <QRunnable>
#include <QThreadPool>

#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <utility>

#include <pthread.h>

namespace zuvo {

namespace {

thread_local bool onPaintingThread = false;

// The thread, started on first use as a task of the global pool that runs
// until the application ends: started at once however busy the pool is, and
// stopped before the application's destructor waits for the pool's tasks.
class PaintThread {
public:
    static PaintThread& instance()
    {
        static PaintThread* const thread = new PaintThread; // lives as long as the process
        return *thread;
    }

    void run(const std::function<void()>& work)
    {
        const std::lock_guard turn(turn_);
        if (!start()) {
            work();
            return;
        }
        std::unique_lock lock(mutex_);
        Job job;
        job.work = &work;
        job_ = &job;
        wake_.notify_all();
        finished_.wait(lock, [&] { return job.done; });
        lock.unlock();
        if (job.failure)
            std::rethrow_exception(job.failure);
    }

    void stop()
    {
        const std::lock_guard turn(turn_); // after a caller being served
        std::unique_lock lock(mutex_);
        if (!running_)
            return;
        stopping_ = true;
        wake_.notify_all();
        finished_.wait(lock, [&] { return !running_; });
    }

private:
    struct Job {
        const std::function<void()>* work = nullptr;
        std::exception_ptr failure;
        bool done = false;
    };

    // Under `turn_`: whether the thread runs, started if need be.
    bool start()
    {
        if (!QCoreApplication::instance() || QCoreApplication::closingDown())
            return false;
        {
            const std::lock_guard lock(mutex_);
            if (running_)
                return true;
            running_ = true;
            stopping_ = false;
        }
        // A reserved thread alone queues the task where the pool's other
        // tasks take every thread: the limit makes room for it while it starts.
        QThreadPool* pool = QThreadPool::globalInstance();
        const int limit = pool->maxThreadCount();
        pool->reserveThread();
        pool->setMaxThreadCount(limit + 1);
        pool->startOnReservedThread(QRunnable::create([this] { serve(); }));
        pool->setMaxThreadCount(limit);
        // Before the application's destructor waits for the pool; where the
        // process ends without destroying it, before the pool's own
        // destructor does (registered after the pool was made, so run before).
        qAddPostRoutine([] { instance().stop(); });
        static const bool atExit = std::atexit([] { instance().stop(); }) == 0;
        (void)atExit;
        return true;
    }

    void serve()
    {
        onPaintingThread = true;
        pthread_setname_np(pthread_self(), "zuvo.paint");
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return job_ || stopping_; });
            if (!job_)
                break;
            Job& job = *std::exchange(job_, nullptr);
            lock.unlock();
            try {
                (*job.work)();
            } catch (...) {
                job.failure = std::current_exception();
            }
            lock.lock();
            job.done = true;
            finished_.notify_all();
        }
        running_ = false;
        onPaintingThread = false;
        pthread_setname_np(pthread_self(), "Thread (pooled)");
        finished_.notify_all();
    }

    std::mutex turn_; // held by the caller being served
    std::mutex mutex_;
    std::condition_variable wake_;     // a job or the stop for the thread
    std::condition_variable finished_; // a job done, or the thread gone
    Job* job_ = nullptr;               // under `mutex_`
    bool running_ = false;             // under `mutex_`
    bool stopping_ = false;            // under `mutex_`
};

} // namespace

void CanvasPaintThread::run(const std::function<void()>& work)
{
    if (onPaintingThread) {
        work();
        return;
    }
    PaintThread::instance().run(work);
}

bool CanvasPaintThread::isCurrent() { return onPaintingThread; }

} // namespace zuvo
