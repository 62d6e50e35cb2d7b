// A zoom settling on an ordinary board: a few hundred sticky notes of
// 199 × 228 in a grid, offscreen in a 1920 × 1080 view at zoom 1, stepped to
// 1.25 and back as a wheel notch settles; each step is the real pass and the
// frame after it, which draws the whole board cache afresh (about forty
// notes in view, each a fill, a soft shadow and a few lines of text).
// "pass_ms" and "paint_ms" split the time between the two. And the price of
// handing a piece of painting to the cache's painting thread, with nothing
// to paint.
#include "core/Document/BoardDocument.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/CanvasPaintThread.h"

#include <QElapsedTimer>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace zuvo;

constexpr int viewWidth = 1920;
constexpr int viewHeight = 1080;

Board noteGrid(int count)
{
    Board board;
    for (int i = 0; i < count; ++i) {
        BoardItem note;
        note.id = i + 1;
        note.kind = ItemKind::sticker;
        note.position = ItemPosition::canvas((i % 20) * 240.0, (i / 20) * 270.0);
        note.size = ItemSize{199, 228};
        note.text = QStringLiteral("<p>Plan the launch review with the team, note %1</p>").arg(i);
        note.style = JSONObject{{"sbc", "yellow"}, {"ta", "c"}, {"tav", "m"}, {"ffn", "OpenSans"}};
        board.items.push_back(std::move(note));
    }
    return board;
}

void BM_NoteZoomSettle(benchmark::State& state)
{
    BoardDocument document(noteGrid(static_cast<int>(state.range(0))), std::nullopt, BoardDocument::Writer{});
    BoardCanvasView view;
    view.resize(viewWidth, viewHeight);
    view.load(&document, {});
    const Viewport start{{600, 500}, 1};
    view.setViewport(start);
    QImage image(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    int step = 0;
    QElapsedTimer clock;
    double passNanoseconds = 0;
    double paintNanoseconds = 0;
    for (auto _ : state) {
        Viewport next = start;
        next.zoom = ++step % 2 ? 1.25 : 1;
        view.setViewport(next);
        clock.start();
        view.render();
        passNanoseconds += double(clock.nsecsElapsed());
        clock.start();
        view.render(&image);
        paintNanoseconds += double(clock.nsecsElapsed());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["pass_ms"] = passNanoseconds / 1e6 / double(step);
    state.counters["paint_ms"] = paintNanoseconds / 1e6 / double(step);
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
