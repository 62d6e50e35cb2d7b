// The canvas's worker threads run every piece of a `forEach` once, beside the
// caller, and return only when all are done; between jobs they run a lane's
// background pieces, a job going first, and hand their results back to the
// lane's context object unless the lane was dropped or destroyed; the body
// outlines they build from the shared outline cache keep what is costly to build.
#include "ui/Canvas/Render/CanvasWorkers.h"
#include "ui/Canvas/Layers/ShapeOutlineCache.h"
#include "ui/Canvas/Scene/ShapePaths.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace zuvo {
namespace {

// Waits on a worker or the test's thread until `condition` holds, which
// another thread makes true; false after ten seconds, so that a fault fails
// the test rather than hanging it.
bool spinUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

TEST(CanvasWorkers, EveryPieceRunsOnceBeforeForEachReturns)
{
    for (const std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(15), std::size_t(16), std::size_t(17),
                                    std::size_t(1000), std::size_t(65537)}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(count);
        CanvasWorkers::forEach(count, [&](std::size_t i) { runs[i].fetch_add(1); });
        std::size_t once = 0;
        for (const auto& run : runs)
            once += run.load() == 1 ? 1 : 0;
        EXPECT_EQ(once, count);
    }
}

TEST(CanvasWorkers, PiecesAreSharedWithOtherThreads)
{
    // Each piece holds its thread until the caller and another thread have
    // both taken part, so that neither does them all alone, however late
    // the other gets to them.
    QThread* const caller = QThread::currentThread();
    std::mutex mutex;
    std::set<QThread*> threads;
    std::atomic<bool> joined{false};
    std::atomic<bool> gaveUp{false};
    std::atomic<int> done{0};
    CanvasWorkers::forEach(200, [&](std::size_t) {
        {
            const std::lock_guard lock(mutex);
            threads.insert(QThread::currentThread());
            if (threads.size() > 1 && threads.contains(caller))
                joined = true;
        }
        if (!spinUntil([&] { return joined.load() || gaveUp.load(); }))
            gaveUp = true;
        done.fetch_add(1);
    });
    EXPECT_EQ(done.load(), 200);
    EXPECT_FALSE(gaveUp.load());
    EXPECT_TRUE(threads.contains(caller));
    EXPECT_GT(threads.size(), 1u);
}

TEST(CanvasWorkersLane, PiecesRunOneAtATimeOnThePoolAndHandTheirResultsToTheContextsThread)
{
    QObject context;
    CanvasWorkers::Lane lane(context);
    constexpr int count = 64;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::vector<QThread*> ranOn(count, nullptr); // each written by its own piece
    std::vector<QThread*> handedOn;              // on the context's thread only
    std::vector<int> results;
    for (int i = 0; i < count; ++i)
        lane.post([&, i]() -> std::function<void()> {
            const int now = running.fetch_add(1) + 1;
            mostAtOnce = std::max(mostAtOnce.load(), now);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ranOn[i] = QThread::currentThread();
            running.fetch_sub(1);
            return [&, i] {
                handedOn.push_back(QThread::currentThread());
                results.push_back(i);
            };
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == count; }, 10000));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(results[i], i); // in the order posted
        EXPECT_NE(ranOn[i], nullptr);
        EXPECT_NE(ranOn[i], QThread::currentThread()); // never on the caller's thread
        EXPECT_EQ(handedOn[i], QThread::currentThread());
    }
    EXPECT_EQ(mostAtOnce.load(), 1);
    EXPECT_EQ(lane.waiting(), 0u);
}

TEST(CanvasWorkersLane, AJobPostedWhileBackgroundPiecesWaitGoesFirst)
{
    // A piece runs until a job is under way; pieces wait behind it. The
    // job's pieces hold their threads until the piece's thread has chosen
    // between the job's runs and the next piece, so that runs are left for
    // it to take whenever it gets there.
    struct Shared {
        std::atomic<QThread*> pieceThread{nullptr};
        std::atomic<bool> jobBegun{false};
        std::atomic<bool> pieceThreadTookARun{false};
        std::atomic<bool> nextPieceBegun{false};
        std::atomic<bool> nextPieceCameFirst{false};
        std::atomic<bool> gaveUp{false};
    };
    const auto shared = std::make_shared<Shared>(); // the pieces may outlive the test's locals
    QObject context;
    CanvasWorkers::Lane lane(context);
    lane.post([shared]() -> std::function<void()> {
        shared->pieceThread = QThread::currentThread();
        if (!spinUntil([&] { return shared->jobBegun.load(); }))
            shared->gaveUp = true;
        return nullptr;
    });
    for (int i = 0; i < 16; ++i)
        lane.post([shared]() -> std::function<void()> {
            if (!shared->pieceThreadTookARun.load())
                shared->nextPieceCameFirst = true;
            shared->nextPieceBegun = true;
            return nullptr;
        });
    ASSERT_TRUE(spinUntil([&] { return shared->pieceThread.load() != nullptr; }));

    std::mutex mutex;
    std::set<QThread*> threads;
    std::atomic<int> done{0};
    CanvasWorkers::forEach(400, [&](std::size_t) {
        shared->jobBegun = true;
        if (QThread::currentThread() == shared->pieceThread.load())
            shared->pieceThreadTookARun = true;
        {
            const std::lock_guard lock(mutex);
            threads.insert(QThread::currentThread());
        }
        if (!spinUntil([&] {
                return shared->pieceThreadTookARun.load() || shared->nextPieceBegun.load() || shared->gaveUp.load();
            }))
            shared->gaveUp = true;
        done.fetch_add(1);
    });
    EXPECT_EQ(done.load(), 400);
    EXPECT_FALSE(shared->gaveUp.load());
    EXPECT_TRUE(shared->pieceThreadTookARun.load());
    EXPECT_FALSE(shared->nextPieceCameFirst.load());
    EXPECT_GT(threads.size(), 1u);
    lane.drop();
    EXPECT_EQ(lane.waiting(), 0u);
}

TEST(CanvasWorkersLane, DroppedOrDestroyedLanesHandNothingBack)
{
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed with its context" : "dropped");
        auto context = std::make_unique<QObject>();
        auto lane = std::make_unique<CanvasWorkers::Lane>(*context);
        std::atomic<bool> running{false};
        std::atomic<bool> finish{false};
        std::atomic<bool> ended{false};
        std::atomic<int> begun{0};
        int handedBack = 0;
        auto handedHolds = std::make_shared<int>(0); // held by what the running piece returns
        std::weak_ptr<int> handed = handedHolds;
        lane->post([&, hold = std::move(handedHolds)]() mutable -> std::function<void()> {
            running = true;
            while (!finish.load())
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            ended = true;
            return [&, hold = std::move(hold)] { ++handedBack; };
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return running.load(); }, 10000));
        // Pieces not begun: they wait behind the running one.
        for (int i = 0; i < 16; ++i)
            lane->post([&]() -> std::function<void()> {
                begun.fetch_add(1);
                return [&] { ++handedBack; };
            });
        EXPECT_EQ(lane->waiting(), 16u);
        if (destroy) {
            // The lane waits for the running piece, which ends a moment
            // into that wait.
            std::thread releaser([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                finish = true;
            });
            lane.reset();
            EXPECT_TRUE(ended.load());
            context.reset();
            releaser.join();
        } else {
            lane->drop();
            EXPECT_EQ(lane->waiting(), 0u);
            finish = true; // the running piece ends after its lane was dropped
        }
        // What the running piece returned is let go without being run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return handed.expired(); }, 10000));
        QCoreApplication::processEvents();
        EXPECT_EQ(begun.load(), 0);
        EXPECT_EQ(handedBack, 0);
        if (lane) { // a dropped lane takes new pieces
            bool ran = false;
            lane->post([&]() -> std::function<void()> { return [&] { ran = true; }; });
            EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 10000));
        }
    }
}

TEST(ShapeOutlineCache, CloudsStayCachedHoweverManyOtherOutlinesAreMade)
{
    const auto cloud = ShapeOutlineCache::at(ShapeKind::cloud, 50, 40, 0, 0.5); // 100 × 80 in the world
    const auto builds = ShapeOutlineCache::buildCount();
    // More plain geometries than the cache holds, as on a board of thousands
    // of shapes of their own sizes: they are built where asked, as the same paths.
    for (std::size_t i = 0; i <= ShapeOutlineCache::capacity; ++i) {
        const double width = 10 + double(i) / 64;
        const auto outline = ShapeOutlineCache::at(ShapeKind::roundedRectangle, width, 20, 4, 0.5);
        if (i == 7) {
            EXPECT_EQ(outline.fill, shapePath(ShapeKind::roundedRectangle, QRectF(0, 0, width, 20), 4));
        }
    }
    const auto made = ShapeOutlineCache::buildCount() - builds;
    const auto zoomedOut = ShapeOutlineCache::at(ShapeKind::cloud, 25, 20, 0, 0.25);
    EXPECT_EQ(ShapeOutlineCache::buildCount() - builds, made); // scaled from the kept cloud, not built
    ASSERT_TRUE(zoomedOut.stroke && cloud.stroke);
    EXPECT_EQ(zoomedOut.fill.boundingRect(), QTransform::fromScale(0.5, 0.5).map(cloud.fill).boundingRect());
}

TEST(ShapeOutlineCache, ThreadsAskingAtOnceGetTheOutlinesOfOneThread)
{
    // Cloud geometries none has asked for yet, from every worker at once.
    std::vector<ShapeOutlineCache::Outline> outlines(400);
    CanvasWorkers::forEach(outlines.size(), [&](std::size_t i) {
        outlines[i] = ShapeOutlineCache::at(ShapeKind::cloud, 300 + double(i % 40), 200, 0, 0.75);
    });
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        SCOPED_TRACE(i);
        const auto alone = ShapeOutlineCache::at(ShapeKind::cloud, 300 + double(i % 40), 200, 0, 0.75);
        EXPECT_EQ(outlines[i].fill, alone.fill);
        ASSERT_TRUE(outlines[i].stroke && alone.stroke);
        EXPECT_EQ(*outlines[i].stroke, *alone.stroke);
    }
}

} // namespace
} // namespace zuvo
