// A pan across a board at fit zoom while its pictures arrive from the decode
// pool, offscreen in a 1920 × 1080 view: one pan step is what the event loop
// does with the decodes that came back since the last step, the step's pass
// and its frame. The view loads the board afresh (not timed) once every
// picture is in, so that every step is timed during an arrival. Compare
// BM_PanFrame, the same pan on the same board without picture files.
#include "BenchSmoke.h"
#include "BoardGenerator.h"
#include "PanSteps.h"
#include "PictureBundle.h"

#include "core/Document/BoardDocument.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/Images/ImageDecodePool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace zuvo;

constexpr int viewWidth = 1920;
constexpr int viewHeight = 1080;

// "passes" counts the render passes a step ran (the pan's own is one),
// "arrived" the pictures that came in per step, "worst_ms" the longest step,
// "waiting" the places of arrived pictures a step's frame left for later (a
// frame of a pan draws only a few of them).
void BM_PanDuringArrivals(benchmark::State& state)
{
    const Board board = generateBoard(static_cast<int>(state.range(0)), 11);
    const bench::PictureBundle bundle(board, bench::photoJPEG(1600, 1200));
    BoardDocument document(board, bundle.path, BoardDocument::Writer{});
    BoardCanvasView view;
    view.resize(viewWidth, viewHeight);
    QImage image(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    BoardImageCache* cache = nullptr;
    const auto open = [&] {
        ImageDecodePool::pool().waitForDone();
        QCoreApplication::processEvents();
        view.load(&document, bundle.assets());
        view.render(&image);
        cache = &view.renderer().imageCache();
    };
    open();
    PanSteps pan(view.viewport());
    std::uint64_t passes = 0;
    double arrived = 0;
    double waiting = 0;
    qint64 worst = 0;
    for (auto _ : state) {
        if (cache->pendingDecodes() == 0) {
            state.PauseTiming();
            open();
            pan = PanSteps(view.viewport());
            state.ResumeTiming();
        }
        QElapsedTimer step;
        step.start();
        const std::uint64_t passesBefore = view.renderer().renderPassCount();
        const int decodesBefore = cache->decodeCount();
        QCoreApplication::processEvents(); // the decodes that came back
        view.setViewport(pan.next());
        view.render();
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
        passes += view.renderer().renderPassCount() - passesBefore;
        arrived += cache->decodeCount() - decodesBefore;
        waiting += double(view.renderer().deferredRepairCount());
        worst = std::max(worst, step.nsecsElapsed());
    }
    const auto steps = double(state.iterations());
    state.counters["passes"] = double(passes) / steps;
    state.counters["arrived"] = arrived / steps;
    state.counters["waiting"] = waiting / steps;
    state.counters["worst_ms"] = double(worst) / 1e6;
    state.counters["decoders"] = ImageDecodePool::threadCount();
}
BENCHMARK(BM_PanDuringArrivals)->Arg(20000)->Iterations(zuvo::bench::iterations(150))->Unit(benchmark::kMillisecond);

} // namespace
