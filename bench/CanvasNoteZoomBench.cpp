// A zoom settling on an ordinary board: a few hundred sticky notes of
// 199 × 228 in a grid, offscreen in a 1920 × 1080 view at zoom 1, stepped to
// 1.25 and back as a wheel notch settles; each step is the real pass and the
// frame after it, which draws the whole board cache afresh (about forty
// notes in view, each a fill, a soft shadow and a few lines of text).
// "pass_ms" and "paint_ms" split the time between the two. And the price of
// handing a piece of painting to the cache's painting thread, with nothing
// to paint.
#include "HostileBoards.h"
#include "ZoomSteps.h"

#include "core/Document/BoardDocument.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/Render/CanvasPaintThread.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace zuvo;

constexpr int viewWidth = 1920;
constexpr int viewHeight = 1080;

void BM_NoteZoomSettle(benchmark::State& state)
{
    BoardDocument document(bench::noteGridBoard({}, static_cast<int>(state.range(0)), 20), std::nullopt,
                           BoardDocument::Writer{});
    BoardCanvasView view;
    view.resize(viewWidth, viewHeight);
    view.load(&document, {});
    const Viewport start{{600, 500}, 1};
    view.setViewport(start);
    QImage image(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    const bench::ZoomStepTimes times = bench::timeZoomSteps(state, view, start, 1.25, image);
    state.counters["pass_ms"] = times.passMilliseconds;
    state.counters["paint_ms"] = times.paintMilliseconds;
}
BENCHMARK(BM_NoteZoomSettle)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaintThreadHandOver(benchmark::State& state)
{
    int runs = 0;
    CanvasPaintThread::run([&] { ++runs; }); // started
    for (auto _ : state)
        CanvasPaintThread::run([&] { ++runs; });
    benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_PaintThreadHandOver)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
