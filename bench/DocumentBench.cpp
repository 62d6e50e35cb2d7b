// The board document on the generated board: one whole move edit (apply, derived
// geometry, history), the hit test, the memory that 200 moves of the whole
// board add to the undo history, and the main thread's share of an autosave.
#include "BenchSmoke.h"
#include "BoardGenerator.h"

#include "core/Document/BoardDocument.h"
#include "core/Document/Layout/DocumentGeometry.h"
#include "core/Document/Autosave/BackgroundSaveQueue.h"
#include "core/Document/Autosave/ManualAutosaveTimer.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/Items/ItemData.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <functional>
#include <memory>
#include <random>

namespace {

using namespace zuvo;

std::unique_ptr<BoardDocument> openDocument(int itemCount)
{
    // A bundle and a writer that does nothing, so edits take the full dirty path.
    return std::make_unique<BoardDocument>(
        generateBoard(itemCount, 7), QStringLiteral("/bench"), [](const Board&) {},
        std::make_unique<ManualAutosaveTimer>());
}

std::int64_t firstTopLevelNote(const BoardDocument& doc)
{
    for (const BoardItem& item : doc.board().items)
        if (item.kind == ItemKind::sticker && !item.parent && isTransformable(item))
            return item.id;
    return doc.board().items.front().id;
}

double heapMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

void BM_ApplyMove(benchmark::State& state)
{
    auto doc = openDocument(static_cast<int>(state.range(0)));
    const std::int64_t id = firstTopLevelNote(*doc);
    double dx = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc->moveItems({id}, true, {dx, 0}));
        dx = -dx;
    }
    state.counters["items"] = static_cast<double>(doc->board().items.size());
}
BENCHMARK(BM_ApplyMove)->Arg(10000)->Unit(benchmark::kMillisecond);

// The floor under BM_ApplyMove: replacing the layout and culling index of the
// same board, which every applied edit does.
void BM_ApplyMoveGeometryOnly(benchmark::State& state)
{
    auto doc = openDocument(static_cast<int>(state.range(0)));
    CanvasLayout layout = doc->layout();
    CullingIndex index = doc->cullingIndex();
    for (auto _ : state) {
        layout = CanvasLayout(doc->board());
        index = buildCullingIndex(layout);
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_ApplyMoveGeometryOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_HitTest(benchmark::State& state)
{
    auto doc = openDocument(static_cast<int>(state.range(0)));
    const Rect bounds = doc->layout().bounds();
    std::mt19937 random(11);
    std::uniform_real_distribution<double> xs(bounds.minX(), bounds.maxX());
    std::uniform_real_distribution<double> ys(bounds.minY(), bounds.maxY());
    std::vector<Point> points(4096);
    for (Point& p : points)
        p = {xs(random), ys(random)};
    std::size_t next = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        const auto hit = doc->hitTest(points[next], 1);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
        next = (next + 1) % points.size();
    }
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HitTest)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 200 select-all moves fill the undo history; the counter is the heap they add.
void BM_SelectAllMoveHistory(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = openDocument(static_cast<int>(state.range(0)));
        IDSet all;
        for (const BoardItem& item : doc->board().items)
            all.insert(item.id);
        doc->setSelection(all);
        malloc_trim(0);
        const double before = heapMegabytes();
        state.ResumeTiming();

        double dx = 3;
        for (int i = 0; i < 200; ++i) {
            doc->moveItems(doc->selection(), true, {dx, 2});
            dx = -dx;
        }

        state.PauseTiming();
        state.counters["historyAddedMB"] = heapMegabytes() - before;
        state.counters["edits"] = static_cast<double>(doc->history().undoStack.size());
        state.counters["movedPerEdit"] = static_cast<double>(doc->history().undoStack.back().changed().size());
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectAllMoveHistory)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The main thread's share of one autosave of a board whose writer encodes and
// writes board.json for real: with the background queue only the snapshot
// and the hand-over, with the immediate queue the whole encode and write.
void autosaveMainThread(benchmark::State& state, std::function<std::unique_ptr<SaveQueue>()> makeQueue)
{
    const QString bundle = QDir::temp().filePath(QStringLiteral("zuvo-bench-autosave.zuvo"));
    QDir().mkpath(bundle);
    auto timer = std::make_unique<ManualAutosaveTimer>();
    ManualAutosaveTimer* clock = timer.get();
    BoardDocument doc(
        generateBoard(static_cast<int>(state.range(0)), 7), bundle,
        [bundle](const Board& board) { writeBoardJSON(board, bundle); }, std::move(timer), nullptr, makeQueue());
    const std::int64_t id = firstTopLevelNote(doc);
    for (auto _ : state) {
        state.PauseTiming();
        doc.moveItems({id}, false, {1, 0});
        state.ResumeTiming();
        clock->advance(BoardDocument::autosaveDelay);
        state.PauseTiming();
        doc.saveIfNeeded(); // the write lands before the next round
        state.ResumeTiming();
    }
    QDir(bundle).removeRecursively();
}

void BM_AutosaveMainThread(benchmark::State& state)
{
    autosaveMainThread(state, [] { return std::make_unique<BackgroundSaveQueue>(); });
}
// A fixed count: the timed part is short beside the untimed write each round waits for.
BENCHMARK(BM_AutosaveMainThread)->Arg(10000)->Iterations(zuvo::bench::iterations(100))->Unit(benchmark::kMillisecond);

// The same autosave written on the main thread, as a document with the
// immediate queue does it.
void BM_AutosaveMainThreadSynchronous(benchmark::State& state)
{
    autosaveMainThread(state, [] { return std::make_unique<ImmediateSaveQueue>(); });
}
BENCHMARK(BM_AutosaveMainThreadSynchronous)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
