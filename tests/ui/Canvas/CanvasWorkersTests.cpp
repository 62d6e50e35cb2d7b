// The canvas's worker threads run every piece of a `forEach` once, beside the
// caller, and return only when all are done; the body outlines they build
// from the shared outline cache keep what is costly to build.
#include "ui/Canvas/CanvasWorkers.h"
#include "ui/Canvas/Layers/ShapeOutlineCache.h"
#include "ui/Canvas/Scene/ShapePaths.h"

#include <QThread>
#include <QTransform>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace zuvo {
namespace {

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

TEST(CanvasWorkers, SlowPiecesAreSharedWithOtherThreads)
{
    std::mutex mutex;
    std::set<QThread*> threads;
    std::atomic<int> done{0};
    CanvasWorkers::forEach(200, [&](std::size_t) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        {
            const std::lock_guard lock(mutex);
            threads.insert(QThread::currentThread());
        }
        done.fetch_add(1);
    });
    EXPECT_EQ(done.load(), 200);
    EXPECT_TRUE(threads.contains(QThread::currentThread())); // the caller takes part
    EXPECT_GT(threads.size(), 1u);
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
