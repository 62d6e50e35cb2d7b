// The board cache is painted on a few threads of the global pool, so that
// the raster engine fills inline: work handed to them runs there while the
// caller waits, its parts at once on the same long-lived threads, from those
// threads it runs inline, what it throws reaches the caller, and a pool busy
// with other long tasks holds no repaint up.
#include "CanvasHarness.h"

#include "support/BoardBuilders.h"
#include "ui/Canvas/Render/CanvasPaintThread.h"
#include "ui/Canvas/CanvasRenderer.h"

#include <QDir>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zuvo::canvastest {
namespace {

TEST(CanvasPaintThread, WorkRunsOnAThreadOfTheGlobalPoolWhileTheCallerWaits)
{
    QThread* thread = nullptr;
    bool contained = false;
    bool current = false;
    CanvasPaintThread::run([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the caller waits for the end
        thread = QThread::currentThread();
        contained = QThreadPool::globalInstance()->contains(thread);
        current = CanvasPaintThread::isCurrent();
    });
    EXPECT_NE(thread, nullptr);
    EXPECT_NE(thread, QThread::currentThread());
    EXPECT_TRUE(contained);
    EXPECT_TRUE(current);
    EXPECT_FALSE(CanvasPaintThread::isCurrent());

    // The same thread serves the next callers, its glyph caches warm.
    std::set<QThread*> threads{thread};
    for (int i = 0; i < 50; ++i)
        CanvasPaintThread::run([&] { threads.insert(QThread::currentThread()); });
    EXPECT_EQ(threads, std::set<QThread*>{thread});
}

// The threads of the process, as the kernel counts them.
int processThreads() { return int(QDir(QStringLiteral("/proc/self/task")).count()) - 2; } // less . and ..

TEST(CanvasPaintThread, PartsRunAtOnceEachOnOneOfTheSamePoolThreads)
{
    const int count = CanvasPaintThread::threadCount();
    if (count < 2)
        GTEST_SKIP() << "one painting thread";
    CanvasPaintThread::run([] {}); // started
    const int before = processThreads();
    std::set<QThread*> seen;
    for (int round = 0; round < 20; ++round) {
        // Each part waits until every part has begun: they run at once, or
        // the wait gives up and the part is counted as alone.
        std::mutex mutex;
        std::condition_variable changed;
        int begun = 0;
        int alone = 0;
        std::vector<QThread*> threads(std::size_t(count), nullptr);
        std::vector<int> runs(std::size_t(count), 0);
        CanvasPaintThread::runEach(count, [&](int part) {
            std::unique_lock lock(mutex);
            ++begun;
            changed.notify_all();
            if (!changed.wait_for(lock, std::chrono::seconds(10), [&] { return begun == count; }))
                ++alone;
            threads[std::size_t(part)] = QThread::currentThread();
            ++runs[std::size_t(part)];
            EXPECT_TRUE(CanvasPaintThread::isCurrent());
            EXPECT_TRUE(QThreadPool::globalInstance()->contains(QThread::currentThread()));
        });
        EXPECT_EQ(alone, 0);
        EXPECT_EQ(std::set<int>(runs.begin(), runs.end()), std::set<int>{1}); // each part once
        EXPECT_EQ(std::set<QThread*>(threads.begin(), threads.end()).size(), std::size_t(count));
        seen.insert(threads.begin(), threads.end());
    }
    EXPECT_EQ(seen.size(), std::size_t(count)); // the same threads every time
    EXPECT_LE(processThreads(), before);        // none started for a call (others may end meanwhile)
}

TEST(CanvasPaintThread, MorePartsThanThreadsRunEachOnceAndInlineFromAPaintingThread)
{
    const int parts = CanvasPaintThread::threadCount() * 3 + 1;
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
    CanvasPaintThread::runEach(parts, [&](int part) { ++runs[std::size_t(part)]; });
    for (const auto& run : runs)
        EXPECT_EQ(run.load(), 1);
    // From a painting thread, the parts run there, one after another.
    std::vector<QThread*> inner;
    QThread* outer = nullptr;
    CanvasPaintThread::run([&] {
        outer = QThread::currentThread();
        CanvasPaintThread::runEach(3, [&](int) { inner.push_back(QThread::currentThread()); });
    });
    EXPECT_EQ(inner, std::vector<QThread*>(3, outer));
}

TEST(CanvasPaintThread, WhatAPartThrowsReachesTheCallerAndTheThreadsGoOn)
{
    const int parts = CanvasPaintThread::threadCount() * 2;
    std::atomic<int> ran{0};
    try {
        CanvasPaintThread::runEach(parts, [&](int part) {
            ++ran;
            if (part == 1)
                throw std::runtime_error("out of paint");
        });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "out of paint");
    }
    EXPECT_GE(ran.load(), 2);
    EXPECT_LE(ran.load(), parts);
    std::atomic<int> after{0};
    CanvasPaintThread::runEach(parts, [&](int) { ++after; });
    EXPECT_EQ(after.load(), parts);
}

TEST(CanvasPaintThread, WorkHandedOverFromThePaintingThreadRunsInline)
{
    QThread* outer = nullptr;
    QThread* inner = nullptr;
    CanvasPaintThread::run([&] {
        outer = QThread::currentThread();
        CanvasPaintThread::run([&] { inner = QThread::currentThread(); });
    });
    EXPECT_NE(outer, QThread::currentThread());
    EXPECT_EQ(inner, outer);
}

TEST(CanvasPaintThread, WhatTheWorkThrowsReachesTheCallerAndTheThreadGoesOn)
{
    try {
        CanvasPaintThread::run([] { throw std::runtime_error("out of paint"); });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "out of paint");
    }
    bool ran = false;
    CanvasPaintThread::run([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(CanvasPaintThread, CallersOnSeveralThreadsAreServedOneAtATime)
{
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    int total = 0; // written by the work alone
    std::vector<std::thread> callers;
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                CanvasPaintThread::run([&] {
                    if (inside.fetch_add(1) != 0)
                        overlaps.fetch_add(1);
                    ++total;
                    inside.fetch_sub(1);
                });
        });
    for (auto& caller : callers)
        caller.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(total, 200);
}

// Tasks that take every thread of the global pool until released, as a
// large import does; each gives up after a long while, noting it, so that a
// repaint held up by them ends the test rather than hanging it.
class BusyPool {
public:
    BusyPool() : tasks_(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int i = 0; i < tasks_; ++i)
            QThreadPool::globalInstance()->start([this] {
                std::unique_lock lock(mutex_);
                if (!changed_.wait_for(lock, std::chrono::seconds(15), [&] { return free_; }))
                    ++gaveUp_;
                ++ended_;
                changed_.notify_all();
            });
    }
    // Not the pool's waitForDone: the painting thread is one of its tasks.
    ~BusyPool()
    {
        release();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return ended_ == tasks_; });
    }

    // Lets the tasks go; how many had given up waiting before.
    int release()
    {
        const std::lock_guard lock(mutex_);
        free_ = true;
        changed_.notify_all();
        return gaveUp_;
    }

private:
    const int tasks_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool free_ = false;
    int gaveUp_ = 0;
    int ended_ = 0;
};

TEST(CanvasPaintThread, ABusyGlobalPoolHoldsNoCacheRepaintUp)
{
    // Notes large enough that their fills and shadow strokes span many rows.
    std::vector<BoardItem> items;
    for (int i = 0; i < 4; ++i)
        items.push_back(noteAt(i + 1, 50 + i * 230, 100, 220, 400));
    CanvasHarness h(std::move(items));
    BusyPool busy;
    const QImage frame = h.view.renderer().drawFrame(1, false);
    const int gaveUp = busy.release();
    EXPECT_EQ(gaveUp, 0) << "the repaint waited for the pool's tasks";
    EXPECT_TRUE(h.view.renderer().lastCachePaint().whole);
    if (CanvasPaintThread::threadCount() > 1) {
        EXPECT_GT(h.view.renderer().lastCachePaint().bands, 1u); // on every painting thread
    }
    EXPECT_NE(frame.pixel(160, 300), frame.pixel(990, 790)); // a note drawn over the background
}

} // namespace
} // namespace zuvo::canvastest
