// The canvas view on generated boards, offscreen in a 1920 × 1080 view: the
// render pass with a given number of visible items, painting a whole board at
// fit zoom, one pan frame (render and paint), and opening a board up to its
// first painted frame. The floor is drawing one window-sized image into
// another; the worst-case variants use a board whose connectors all cross it.
#include "BenchSmoke.h"
#include "BoardGenerator.h"
#include "PanSteps.h"

#include "core/Document/BoardDocument.h"
#include "core/Model/JSON/BoardCodec.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/CanvasRenderer.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace zuvo;

constexpr int viewWidth = 1920;
constexpr int viewHeight = 1080;

std::unique_ptr<BoardDocument> generatedDocument(int itemCount, ConnectorSpread spread = ConnectorSpread::local)
{
    return std::make_unique<BoardDocument>(generateBoard(itemCount, 11, spread), std::nullopt, BoardDocument::Writer{});
}

// A view of the whole board, fitted and rendered once.
std::unique_ptr<BoardCanvasView> fittedView(BoardDocument& document)
{
    auto view = std::make_unique<BoardCanvasView>();
    view->resize(viewWidth, viewHeight);
    view->load(&document, {});
    return view;
}

void paint(BoardCanvasView& view, QImage& image) { view.render(&image); }

void addCounters(benchmark::State& state, const BoardCanvasView& view)
{
    state.counters["visible"] = static_cast<double>(view.stats().visibleItems);
    state.counters["layers"] = static_cast<double>(view.renderer().itemLayers().size()
                                                   + view.renderer().connectorLayers().size());
    state.counters["zoom"] = view.viewport().zoom;
}

// A render pass over a board that is all in view, with its layers in place (a
// pan by one point each time, so that every layer is placed again).
void BM_RenderPass(benchmark::State& state)
{
    auto document = generatedDocument(static_cast<int>(state.range(0)));
    auto view = fittedView(*document);
    Viewport viewport = view->viewport();
    double dx = 1 / viewport.zoom;
    for (auto _ : state) {
        viewport.origin.x += dx;
        dx = -dx;
        view->setViewport(viewport);
        view->render();
    }
    addCounters(state, *view);
}
BENCHMARK(BM_RenderPass)->Apply(zuvo::bench::sizes<200, 5000>)->Unit(benchmark::kMillisecond);

// The floor of every frame: one window-sized image drawn into another.
void BM_BlitFrame(benchmark::State& state)
{
    QImage source(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    source.fill(QColor(242, 242, 242));
    QPainter(&source).fillRect(100, 100, 800, 400, QColor(255, 230, 120));
    QImage target(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(0, 0, source);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_BlitFrame)->Unit(benchmark::kMillisecond);

void paintFit(benchmark::State& state, ConnectorSpread spread)
{
    auto document = generatedDocument(static_cast<int>(state.range(0)), spread);
    auto view = fittedView(*document);
    QImage image(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    paint(*view, image); // text layouts and bitmaps made on first draw
    for (auto _ : state)
        paint(*view, image);
    addCounters(state, *view);
}

// Painting a whole board at fit zoom into an image.
void BM_PaintFit(benchmark::State& state) { paintFit(state, ConnectorSpread::local); }
BENCHMARK(BM_PaintFit)->Apply(zuvo::bench::sizes<5000, 20000>)->Unit(benchmark::kMillisecond);

// The same on the board whose connectors cross it everywhere.
void BM_PaintFitWorst(benchmark::State& state) { paintFit(state, ConnectorSpread::anywhere); }
BENCHMARK(BM_PaintFitWorst)->Arg(5000)->Unit(benchmark::kMillisecond);

// Drawing every layer of the board at fit zoom afresh, as after a zoom step
// or for the first frame, without the board cache.
void BM_PaintFitDirect(benchmark::State& state)
{
    auto document = generatedDocument(static_cast<int>(state.range(0)));
    auto view = fittedView(*document);
    view->renderer().drawFrame(1, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(view->renderer().drawFrame(1, true).constBits());
    addCounters(state, *view);
}
BENCHMARK(BM_PaintFitDirect)->Arg(5000)->Unit(benchmark::kMillisecond);

// One frame of a pan across a board at fit zoom: the render pass and
// the paint it asks for.
void BM_PanFrame(benchmark::State& state)
{
    auto document = generatedDocument(static_cast<int>(state.range(0)));
    auto view = fittedView(*document);
    QImage image(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    paint(*view, image);
    PanSteps pan(view->viewport());
    double drawnLayers = 0;
    for (auto _ : state) {
        view->setViewport(pan.next());
        view->render();
        paint(*view, image);
        drawnLayers += double(view->renderer().lastCachePaint().layers);
    }
    addCounters(state, *view);
    // The layers drawn into the cache's uncovered strips, on average.
    state.counters["drawn"] = drawnLayers / double(state.iterations());
}
// A fixed number of frames, three times there and back: what comes into view
// depends on how far the pan has gone.
BENCHMARK(BM_PanFrame)
    ->Apply(zuvo::bench::sizes<1000, 20000>)
    ->Iterations(zuvo::bench::iterations(240))
    ->Unit(benchmark::kMillisecond);

// Opening a board: decoding board.json, building the document, fitting it into
// a new view and painting the first frame.
void BM_OpenFirstFrame(benchmark::State& state)
{
    const QByteArray json = encodeBoard(generateBoard(static_cast<int>(state.range(0)), 11));
    QImage image(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        BoardDocument document(decodeBoard(json), std::nullopt, BoardDocument::Writer{});
        BoardCanvasView view;
        view.resize(viewWidth, viewHeight);
        view.load(&document, {});
        paint(view, image);
        benchmark::DoNotOptimize(image.constBits());
        state.counters["zoom"] = view.viewport().zoom;
    }
    state.counters["bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_OpenFirstFrame)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
