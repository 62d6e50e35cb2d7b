// The thread budget: what each thread set gets on machines from one core to
// many, and what the sets busy at once add up to.
#include "core/Model/Background/ThreadBudget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace zuvo;

namespace {

constexpr std::array allSets{
    ThreadSet::PictureDecodes,  ThreadSet::MovingPictureDecodes,
    ThreadSet::CanvasWorkers,   ThreadSet::FitAhead,
    ThreadSet::CanvasPainting,  ThreadSet::SharedPool,
    ThreadSet::CaptureImports,  ThreadSet::BundleFolderReads,
    ThreadSet::ImageFileChecks, ThreadSet::MissingBundleChecks,
    ThreadSet::TemporarySweeps,
};

struct Machine {
    int cores;
    int decodes;
    int movingDecodes;
    int workers;
    int painting;
    int captures;
    int bundleReads;
};

// Odd counts round the moving decoders' half up.
constexpr std::array machines{
    Machine{1, 1, 1, 1, 1, 1, 1},    Machine{2, 2, 1, 1, 2, 2, 2},   Machine{4, 4, 2, 3, 4, 4, 4},
    Machine{8, 8, 4, 7, 8, 8, 4},    Machine{15, 15, 8, 7, 8, 8, 4}, Machine{16, 16, 8, 7, 8, 8, 4},
    Machine{64, 64, 32, 7, 8, 8, 4},
};

// The most threads a render pass or a repaint keeps busy: the main thread
// works besides the workers, and waits for the painting threads.
int frameThreads(const ThreadBudget& budget)
{
    return std::max(1 + budget.threads(ThreadSet::CanvasWorkers), budget.threads(ThreadSet::CanvasPainting));
}

} // namespace

TEST(ThreadBudgetTest, EachSetGetsItsShareOfTheMachine)
{
    for (const Machine& machine : machines) {
        SCOPED_TRACE(machine.cores);
        const ThreadBudget budget(machine.cores);
        EXPECT_EQ(budget.threads(ThreadSet::PictureDecodes), machine.decodes);
        EXPECT_EQ(budget.threads(ThreadSet::MovingPictureDecodes), machine.movingDecodes);
        EXPECT_EQ(budget.threads(ThreadSet::CanvasWorkers), machine.workers);
        EXPECT_EQ(budget.threads(ThreadSet::CanvasPainting), machine.painting);
        EXPECT_EQ(budget.threads(ThreadSet::SharedPool), machine.cores);
        EXPECT_EQ(budget.threads(ThreadSet::CaptureImports), machine.captures);
        EXPECT_EQ(budget.threads(ThreadSet::BundleFolderReads), machine.bundleReads);
        // Those bound by memory, by the disk or by the lanes' order alone.
        EXPECT_EQ(budget.threads(ThreadSet::FitAhead), 1);
        EXPECT_EQ(budget.threads(ThreadSet::ImageFileChecks), 2);
        EXPECT_EQ(budget.threads(ThreadSet::MissingBundleChecks), 1);
        EXPECT_EQ(budget.threads(ThreadSet::TemporarySweeps), 1);
    }
}

TEST(ThreadBudgetTest, EverySetGetsAThreadWhateverTheMachineSays)
{
    for (const int cores : {-1, 0, 1, 2, 4, 8, 15, 16, 64}) {
        SCOPED_TRACE(cores);
        const ThreadBudget budget(cores);
        EXPECT_GE(budget.cores(), 1);
        for (const ThreadSet set : allSets)
            EXPECT_GE(budget.threads(set), 1) << int(set);
    }
}

// The canvas's frame threads fit the cores (two on one core, where the
// workers need a thread of their own); the decoders beside them bring the
// total to one and a half times that while a view moves, twice while still.
TEST(ThreadBudgetTest, TheCanvasKeepsFewMoreThreadsBusyThanTheCores)
{
    for (const Machine& machine : machines) {
        SCOPED_TRACE(machine.cores);
        const ThreadBudget budget(machine.cores);
        const int room = std::max(machine.cores, 2);
        const int frame = frameThreads(budget);
        EXPECT_LE(frame, room);
        EXPECT_LE(2 * (frame + budget.threads(ThreadSet::MovingPictureDecodes)), 3 * room);
        EXPECT_LE(frame + budget.threads(ThreadSet::PictureDecodes), 2 * room);
    }
}
