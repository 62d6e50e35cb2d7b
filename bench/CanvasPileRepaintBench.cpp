// The board cache drawn afresh over a pile of 300 photographs of 2000 × 2000
// pixels in view at zoom 2 (BM_PilePaint's board, which draws directly): the
// zoom steps by 1 % and back, and each step's frame draws every picture in
// view again, scaled, into the cache. "paint_ms" is the frame's share.
#include "BenchSmoke.h"
#include "PictureBundle.h"
#include "ZoomSteps.h"

#include "core/Document/BoardDocument.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/Images/ImageDecodePool.h"

#include <QCoreApplication>
#include <QImage>
#include <QThreadPool>

#include <benchmark/benchmark.h>

namespace {

using namespace zuvo;

constexpr int viewWidth = 1920;
constexpr int viewHeight = 1080;

void settle(BoardCanvasView& view)
{
    for (int round = 0; round < 20 || (view.renderer().imageCache().pendingDecodes() > 0 && round < 5000); ++round) {
        ImageDecodePool::pool().waitForDone();
        QCoreApplication::processEvents();
        view.render();
    }
}

void BM_PileRepaint(benchmark::State& state)
{
    const Board board = bench::photoPile(static_cast<int>(state.range(0)));
    const bench::PictureBundle bundle(board, bench::photoJPEG(2000, 2000));
    BoardDocument document(board, bundle.path, BoardDocument::Writer{});
    BoardCanvasView view;
    view.resize(viewWidth, viewHeight);
    view.load(&document, bundle.assets());
    view.zoom(2);
    settle(view);
    const Viewport start = view.viewport();
    QImage image(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    for (const double zoom : {start.zoom * 1.01, start.zoom}) { // both zooms' decodes in
        Viewport next = start;
        next.zoom = zoom;
        view.setViewport(next);
        settle(view);
        view.render(&image);
    }
    state.counters["paint_ms"] = bench::timeZoomSteps(state, view, start, 1.01, image).paintMilliseconds;
    state.counters["decodes"] = double(view.renderer().imageCache().decodeCount());
}
BENCHMARK(BM_PileRepaint)->Arg(zuvo::bench::size(300, 12))->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
