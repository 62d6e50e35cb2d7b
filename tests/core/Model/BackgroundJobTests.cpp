// Background jobs: what a job throws is caught, logged and handed to whoever
// waits for it, and never ends the process.
#include "core/Model/Background/BackgroundJob.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using namespace zuvo;

TEST(BackgroundJobTest, AThreadsFailureReachesWhoJoinsIt)
{
    BackgroundThread broken("a test job", [] { throw std::runtime_error("broken"); });
    // The exception thrown on the other thread comes out of join() in the caller's.
    EXPECT_THROW(broken.join(), std::runtime_error);

    std::atomic<int> runs{0};
    BackgroundThread fine("a test job", [&] { ++runs; });
    EXPECT_NO_THROW(fine.join());
    EXPECT_EQ(runs, 1);
}

TEST(BackgroundJobTest, APoolsJobThatThrowsLeavesThePoolWorking)
{
    QThreadPool pool;
    // With a single thread the second job has to wait for the first, so it runs only if the pool
    // survived the exception.
    pool.setMaxThreadCount(1);
    std::atomic<bool> ranAfter{false};
    startInPool(pool, "a test job", [] { throw std::runtime_error("broken"); });
    startInPool(pool, "a test job", [&] { ranAfter = true; });
    // Both the check and the captured reference to ranAfter need the jobs to be over.
    pool.waitForDone();
    EXPECT_TRUE(ranAfter);
}

TEST(BackgroundJobTest, RunGuardedReturnsWhatTheJobThrew)
{
    EXPECT_FALSE(runGuarded("a test job", [] {}));
    // An int is no std::exception, so this needs a handler that catches everything.
    EXPECT_TRUE(runGuarded("a test job", [] { throw 7; }));
}

TEST(BackgroundJobTest, APoolsJobHandsItsValueOrWhyItFailed)
{
    QThreadPool pool;
    QFuture<Result<int>> made = startInPoolFor<int>(pool, "a test job", [] { return 7; });
    QFuture<Result<int>> broken = startInPoolFor<int>(pool, "a test job",
                                                      []() -> int { throw std::runtime_error("broken"); });
    made.waitForFinished();
    broken.waitForFinished();
    ASSERT_TRUE(made.result());
    EXPECT_EQ(made.result().value(), 7);
    // The failure arrives as a Result without a value, its error carrying the exception's text,
    // and result() itself doesn't throw.
    EXPECT_FALSE(broken.result());
    EXPECT_TRUE(broken.result().error().contains(QLatin1String("broken")));
}
