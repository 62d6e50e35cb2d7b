#include "ui/Canvas/Render/CanvasPaintThread.h"

#include "core/Model/Background/ThreadBudget.h"

#include <QCoreApplication>
#include <QRunnable>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>

#include <pthread.h>

namespace zuvo {

namespace {

thread_local bool onPaintingThread = false;

// The threads, started together on first use as tasks of the global pool
// that run until the application ends: started at once however busy the
// pool is, and stopped before the application's destructor waits for the
// pool's tasks. While they run, the pool's limit is raised by their number,
// so that its other users keep the threads they had.
class PaintThreads {
public:
    static PaintThreads& instance()
    {
        static PaintThreads* const threads = new PaintThreads; // lives as long as the process
        return *threads;
    }

    // A repaint's caller waits for it, and one painted ahead takes half of
    // them (CanvasCachePainter.cpp).
    static int count() { return ThreadBudget::machine().threads(ThreadSet::CanvasPainting); }

    void runEach(int parts, const std::function<void(int)>& work)
    {
        const std::lock_guard turn(turn_);
        if (!start()) {
            for (int i = 0; i < parts; ++i)
                work(i);
            return;
        }
        Job job;
        job.work = &work;
        job.parts = parts;
        std::unique_lock lock(mutex_);
        job_ = &job;
        // Work in one part goes to the first thread alone, whose glyph
        // caches the repaints it serves keep warm; a shared job wakes all.
        wakeFirst_.notify_one();
        if (parts > 1)
            wake_.notify_all();
        finished_.wait(lock, [&] { return job.finished == parts && job.users == 0; });
        job_ = nullptr;
        lock.unlock();
        if (job.failure)
            std::rethrow_exception(job.failure);
    }

    void stop()
    {
        const std::lock_guard turn(turn_); // after a caller being served
        std::unique_lock lock(mutex_);
        if (running_ == 0)
            return;
        stopping_ = true;
        wakeFirst_.notify_one();
        wake_.notify_all();
        finished_.wait(lock, [&] { return running_ == 0; });
        ThreadBudget::machine().sizeSharedPool(0);
    }

private:
    // The parts of one call; the threads that joined it (`users`) read it
    // until they leave, so the caller waits for them as well as for the parts.
    // Parts are claimed outside the lock, so a thread may join and find none.
    struct Job {
        const std::function<void(int)>* work = nullptr;
        int parts = 0;
        std::atomic<int> next{0}; // the next part to claim
        std::atomic<bool> failed{false};
        int finished = 0;           // under `mutex_`
        int users = 0;              // under `mutex_`
        std::exception_ptr failure; // under `mutex_`
    };

    // Under `turn_`: whether the threads run, started if need be.
    bool start()
    {
        if (!QCoreApplication::instance() || QCoreApplication::closingDown())
            return false;
        const int threads = count();
        {
            const std::lock_guard lock(mutex_);
            if (running_ > 0)
                return true;
            running_ = threads;
            stopping_ = false;
        }
        // A reserved thread alone queues the task where the pool's other
        // tasks take every thread: the limit makes room for each as it starts.
        QThreadPool* pool = QThreadPool::globalInstance();
        for (int i = 0; i < threads; ++i) {
            pool->reserveThread();
            ThreadBudget::machine().sizeSharedPool(i + 1);
            pool->startOnReservedThread(QRunnable::create([this, i] { serve(i == 0 ? wakeFirst_ : wake_, i == 0); }));
        }
        // Before the application's destructor waits for the pool; where the
        // process ends without destroying it, before the pool's own
        // destructor does (registered after the pool was made, so run before).
        qAddPostRoutine([] { instance().stop(); });
        static const bool atExit = std::atexit([] { instance().stop(); }) == 0;
        (void)atExit;
        return true;
    }

    void serve(std::condition_variable& wake, bool first)
    {
        onPaintingThread = true;
        pthread_setname_np(pthread_self(), "zuvo.paint");
        std::unique_lock lock(mutex_);
        for (;;) {
            // A job is joined while some of its parts are unclaimed.
            wake.wait(lock,
                      [&] { return stopping_ || (job_ && job_->next < job_->parts && (first || job_->parts > 1)); });
            if (stopping_)
                break;
            Job& job = *job_;
            ++job.users;
            lock.unlock();
            for (int part = job.next++; part < job.parts; part = job.next++)
                finish(job, job.failed ? std::exception_ptr() : attempt(job, part), lock);
            lock.lock();
            if (--job.users == 0 && job.finished == job.parts)
                finished_.notify_all();
        }
        --running_;
        onPaintingThread = false;
        pthread_setname_np(pthread_self(), "Thread (pooled)");
        finished_.notify_all();
    }

    static std::exception_ptr attempt(const Job& job, int part)
    {
        try {
            (*job.work)(part);
        } catch (...) {
            return std::current_exception();
        }
        return {};
    }

    // Counts a part done, keeping the first failure and skipping the rest.
    static void finish(Job& job, const std::exception_ptr& failure, std::unique_lock<std::mutex>& lock)
    {
        lock.lock();
        if (failure && !job.failure) {
            job.failure = failure;
            job.failed = true;
        }
        ++job.finished;
        lock.unlock();
    }

    std::mutex turn_; // held by the caller being served
    std::mutex mutex_;
    std::condition_variable wakeFirst_; // a job or the stop for the first thread
    std::condition_variable wake_;      // a shared job or the stop for the others
    std::condition_variable finished_;  // a job done, or a thread gone
    Job* job_ = nullptr;                // under `mutex_`
    int running_ = 0;                   // under `mutex_`
    bool stopping_ = false;             // under `mutex_`
};

} // namespace

void CanvasPaintThread::run(const std::function<void()>& work)
{
    runEach(1, [&](int) { work(); });
}

void CanvasPaintThread::runEach(int count, const std::function<void(int)>& work)
{
    if (count <= 0)
        return;
    if (onPaintingThread) {
        for (int i = 0; i < count; ++i)
            work(i);
        return;
    }
    PaintThreads::instance().runEach(count, work);
}

bool CanvasPaintThread::isCurrent() { return onPaintingThread; }

int CanvasPaintThread::threadCount() { return PaintThreads::count(); }

} // namespace zuvo
