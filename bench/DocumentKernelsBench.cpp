// Timings of the document's pure kernels on generated boards: text search over
// the whole board (run on every keystroke of the find bar) and move snapping
// against many candidates (run on every drag step).
#include "BoardGenerator.h"

#include "core/Document/Search/BoardSearch.h"
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Gestures/Snapping.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace zuvo;

namespace {

// A word of the generated notes' vocabulary, so the search does its full work on
// a realistic share of matches as well (about one item in six).
const QString kQuery = QStringLiteral("roadmap");

void BM_Search(benchmark::State& state)
{
    const Board board = generateBoard(static_cast<int>(state.range(0)), 42);
    const CanvasLayout layout(board);
    const QString& query = kQuery;
    std::size_t matches = 0;
    for (auto _ : state) {
        const std::vector<std::int64_t> ids = searchBoardText(query, board, layout.layouts, layout.connectorPaths);
        matches = ids.size();
        benchmark::DoNotOptimize(ids.data());
    }
    state.SetLabel("query \"" + query.toStdString() + "\"");
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_Search)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SnapMove(benchmark::State& state)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-20000, 20000);
    std::uniform_real_distribution<double> side(20, 400);
    std::vector<Rect> candidates;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        candidates.emplace_back(place(random), place(random), side(random), side(random));
    const Rect moving(10, 10, 200, 120);
    for (auto _ : state) {
        const SnapMoveResult result = snapMove(candidates, moving, 6);
        benchmark::DoNotOptimize(result.guides.data());
    }
}
BENCHMARK(BM_SnapMove)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
