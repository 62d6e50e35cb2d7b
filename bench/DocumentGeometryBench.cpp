// Timings of the derived geometry on a generated board: rebuilding the layout
// and the culling index as the board document does after every edit and every
// live drag step, and the culling query of one render pass.
#include "BoardGenerator.h"

#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/CullingIndex.h"
#include "core/Document/Layout/DocumentGeometry.h"

#include <benchmark/benchmark.h>

using namespace zuvo;

namespace {

void BM_RebuildLayout(benchmark::State& state)
{
    const Board board = generateBoard(static_cast<int>(state.range(0)), 42);
    std::size_t indexed = 0;
    for (auto _ : state) {
        const CanvasLayout layout(board);
        const CullingIndex index = buildCullingIndex(layout);
        indexed = index.size();
        benchmark::DoNotOptimize(indexed);
    }
    state.counters["indexed"] = static_cast<double>(indexed);
}
BENCHMARK(BM_RebuildLayout)->Arg(10000)->Unit(benchmark::kMillisecond);

// A 1920 × 1080 view at zoom 1 over the middle of the board.
void BM_CullQuery(benchmark::State& state)
{
    const Board board = generateBoard(static_cast<int>(state.range(0)), 42);
    const CanvasLayout layout(board);
    const CullingIndex index = buildCullingIndex(layout);
    const Point centre = layout.bounds().center();
    const Rect view(centre.x - 960, centre.y - 540, 1920, 1080);
    std::size_t visible = 0;
    for (auto _ : state) {
        const std::vector<std::int64_t> ids = index.query(view);
        visible = ids.size();
        benchmark::DoNotOptimize(ids.data());
    }
    state.counters["visible"] = static_cast<double>(visible);
}
BENCHMARK(BM_CullQuery)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
