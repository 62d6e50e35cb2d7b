// The canvas with pictures and while zooming, offscreen in a 1920 × 1080 view:
// opening a bundle whose board has 5 % pictures up to its first frame (compare
// BM_OpenFirstFrame, the same board without picture files); one Ctrl+wheel
// notch at fit with the frame it shows, and the real pass once the zoom has
// settled; a gesture of 40 notches in 1.25 s, timed from its last notch to its
// last frame, back to its first zoom and away from it, a burst of 10 notches
// 30 ms apart, and a notch on its own
// timed the same way, also where it crosses a power of two (also a second
// after the board was opened); the fit after such a burst; and a frame of
// 300 large photographs in view at the memory budget.
#include "BenchSmoke.h"
#include "BoardGenerator.h"
#include "PictureBundle.h"
#include "ZoomSteps.h"

#include "core/Document/BoardDocument.h"
#include "core/Model/JSON/BoardCodec.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/Images/ImageDecodePool.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/Editing/CanvasNavigation.h"
#include "ui/Canvas/Render/ZoomPreview.h"
#include "ui/Canvas/Text/StickyFitCache.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace zuvo;
using bench::photoJPEG;
using bench::photoPile;
using bench::PictureBundle;

constexpr int viewWidth = 1920;
constexpr int viewHeight = 1080;

void waitForDecodes()
{
    ImageDecodePool::pool().waitForDone();
    QCoreApplication::processEvents();
}

void sendNotch(BoardCanvasView& view, int direction)
{
    const QPointF at(viewWidth / 2.0, viewHeight / 2.0);
    QWheelEvent wheel(at, view.mapToGlobal(at), QPoint(), QPoint(0, 120 * direction), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &wheel);
}

// Opening a board whose 500 pictures (of 10,000 items) have their files in
// the bundle: decoding board.json, the document, the view, its first frame.
void BM_OpenBoardWithPictures(benchmark::State& state)
{
    const Board board = generateBoard(static_cast<int>(state.range(0)), 11);
    const QByteArray json = encodeBoard(board);
    const PictureBundle bundle(board, photoJPEG(1600, 1200));
    QImage image(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        BoardDocument document(decodeBoard(json), bundle.path, BoardDocument::Writer{});
        {
            BoardCanvasView view;
            view.resize(viewWidth, viewHeight);
            view.load(&document, bundle.assets());
            view.render(&image);
            benchmark::DoNotOptimize(image.constBits());
            state.counters["placeholders"] = static_cast<double>(view.stats().placeholderItems);
        }
        state.PauseTiming();
        waitForDecodes(); // the next open starts with an idle pool
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBoardWithPictures)->Arg(10000)->Unit(benchmark::kMillisecond);

std::unique_ptr<BoardDocument> generatedDocument(int itemCount)
{
    return std::make_unique<BoardDocument>(generateBoard(itemCount, 11), std::nullopt, BoardDocument::Writer{});
}

// One Ctrl+wheel notch at fit zoom (in, then out, in turn) and the frame it
// shows.
void BM_ZoomStep(benchmark::State& state)
{
    auto document = generatedDocument(static_cast<int>(state.range(0)));
    BoardCanvasView view;
    view.resize(viewWidth, viewHeight);
    view.load(document.get(), {});
    QImage image(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    int direction = 1;
    for (auto _ : state) {
        sendNotch(view, direction);
        direction = -direction;
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["previewing"] = view.renderer().isPreviewingZoom() ? 1 : 0;
}
BENCHMARK(BM_ZoomStep)->Arg(20000)->Unit(benchmark::kMillisecond);

// The real render pass and frame at a new zoom, as when a zoom settles.
void BM_ZoomSettle(benchmark::State& state)
{
    auto document = generatedDocument(static_cast<int>(state.range(0)));
    BoardCanvasView view;
    view.resize(viewWidth, viewHeight);
    view.load(document.get(), {});
    QImage image(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    const bench::ZoomStepTimes times = bench::timeZoomSteps(state, view, view.viewport(), 1.25, image);
    // Where the time goes: the render pass, and the frame (the cache repaint).
    state.counters["paths"] = double(ItemLayer::pathBuildCount());
    state.counters["connectors"] = double(view.renderer().connectorPathBuildCount());
    state.counters["fits"] = double(view.renderer().stickyFits().fitCount());
    state.counters["pass_ms"] = times.passMilliseconds;
    state.counters["paint_ms"] = times.paintMilliseconds;
}
BENCHMARK(BM_ZoomSettle)->Arg(20000)->Unit(benchmark::kMillisecond);

// Times the frames a view paints.
class FrameClock : public QObject {
public:
    QElapsedTimer clock;
    qint64 lastFrameEnd = -1;
    int frames = 0;
    // The view's render passes when its last frame ended: a pass after it is
    // still to be shown.
    std::uint64_t passesShown = 0;
    // The end of the first frame after `mark`: the first look at where the
    // last notch went, before the sharp pass replaces it.
    qint64 mark = -1;
    qint64 firstFrameAfterMark = -1;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || inside_)
            return false;
        inside_ = true;
        watched->event(event); // the paint itself, so that its end is seen
        inside_ = false;
        lastFrameEnd = clock.nsecsElapsed();
        if (mark >= 0 && firstFrameAfterMark < 0 && lastFrameEnd > mark)
            firstFrameAfterMark = lastFrameEnd;
        passesShown = static_cast<BoardCanvasView*>(watched)->renderer().renderPassCount();
        ++frames;
        return true;
    }

private:
    bool inside_ = false;
};

// The view shown with the document loaded and its first events handled.
void showLoaded(BoardCanvasView& view, BoardDocument* document)
{
    view.resize(viewWidth, viewHeight);
    view.show();
    view.load(document, {});
    QCoreApplication::processEvents();
}

// Until a zoom previewed on `view` has settled and a step after it would
// begin a series of its own.
void settleAlone(BoardCanvasView& view)
{
    QElapsedTimer still;
    still.start();
    while (view.renderer().isPreviewingZoom() || still.elapsed() < 2 * ZoomPreview::seriesMilliseconds) {
        if (view.renderer().isPreviewingZoom())
            still.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// `notches` notches, each `notchMilliseconds` after the one before, on a shown
// view, `inward` of them zooming in and the rest out; the time is from the
// last notch to the end of the last frame (the real pass included).
// "first_frame_ms" is the time from the last notch to the first frame
// showing its zoom, drawn from the cached picture where the pass is still to
// come; "cold_ms" the time of the first gesture on the new view,
// the only one that fits the notes' text at the zoom it ends at, and
// "warm_median_ms" the median of the others.
// With `crossOctave`, each gesture starts just below the power of two above
// fit instead, so that its first notch in crosses it. The first gesture
// starts `openMilliseconds` of event processing after the board was opened.
void zoomGesture(benchmark::State& state, int inward, int notches = 40, bool crossOctave = false,
                 int openMilliseconds = 0, int notchMilliseconds = 1250 / 40)
{
    auto document = generatedDocument(static_cast<int>(state.range(0)));
    BoardCanvasView view;
    showLoaded(view, document.get());
    QElapsedTimer open;
    open.start();
    qint64 fittedAhead = -1; // when the notes' text was fitted in the background
    while (open.elapsed() < openMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (fittedAhead < 0 && !view.renderer().isFittingAhead())
            fittedAhead = open.elapsed();
    }
    if (openMilliseconds > 0)
        state.counters["fitted_ahead_ms"] = double(fittedAhead);
    FrameClock frames;
    view.installEventFilter(&frames);
    bool coldTimed = false;   // the first gesture finds no text fitted at its zoom
    std::vector<double> warm; // the times of the gestures after it, in ms
    for (auto _ : state) {
        view.zoomToFit(); // each gesture starts from fit (not timed: the time is set by hand)
        settleAlone(view);
        if (crossOctave) {
            Viewport start = view.viewport();
            const double below = 2 * CanvasRenderer::layoutZoom(start.zoom) / wheelZoomPerNotch * 1.001;
            const QPointF centre(viewWidth / 2.0, viewHeight / 2.0);
            view.setViewport(zoomedAbout(start, {centre.x(), centre.y()}, below / start.zoom));
            view.render();
        }
        QCoreApplication::processEvents();
        frames.clock.start();
        frames.frames = 0;
        frames.lastFrameEnd = -1;
        frames.mark = -1;
        frames.firstFrameAfterMark = -1;
        const auto fitsBefore = view.renderer().stickyFits().fitCount();
        qint64 lastNotch = 0;
        int sent = 0;
        QTimer pacer;
        pacer.setTimerType(Qt::PreciseTimer);
        pacer.setInterval(notchMilliseconds);
        QObject::connect(&pacer, &QTimer::timeout, [&] {
            sendNotch(view, sent < inward ? 1 : -1);
            lastNotch = frames.clock.nsecsElapsed();
            if (++sent == notches) {
                pacer.stop();
                frames.mark = lastNotch;
            }
        });
        pacer.start();
        // Until the settled pass has been shown, however long it takes.
        while (sent < notches || view.renderer().isPreviewingZoom() || frames.lastFrameEnd < lastNotch
               || frames.passesShown != view.renderer().renderPassCount()
               || frames.clock.nsecsElapsed() - lastNotch < 300'000'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(double(frames.lastFrameEnd - lastNotch) / 1e9);
        if (!coldTimed) {
            coldTimed = true;
            state.counters["cold_ms"] = double(frames.lastFrameEnd - lastNotch) / 1e6;
            // The notes' text the cold gesture fitted itself.
            state.counters["cold_fits"] = double(view.renderer().stickyFits().fitCount() - fitsBefore);
        } else {
            warm.push_back(double(frames.lastFrameEnd - lastNotch) / 1e6);
        }
        state.counters["frames"] = frames.frames;
        state.counters["first_frame_ms"] = double(frames.firstFrameAfterMark - lastNotch) / 1e6;
    }
    view.removeEventFilter(&frames);
    // The time reported is the mean, the cold gesture included.
    if (!warm.empty()) {
        std::sort(warm.begin(), warm.end());
        state.counters["warm_median_ms"] = warm[warm.size() / 2];
    }
}
// Back to the zoom it started at (fit): the first notch settles on its own,
// and the notch that comes back takes the picture from before it back and
// moves it.
void BM_ZoomGesture(benchmark::State& state) { zoomGesture(state, 20); }
BENCHMARK(BM_ZoomGesture)
    ->Arg(20000)
    ->UseManualTime()
    ->Iterations(zuvo::bench::iterations(3))
    ->Unit(benchmark::kMillisecond);

// Ending two notches in from fit, where every item in view is laid out and
// drawn afresh at a zoom no pass has drawn.
void BM_ZoomGestureAway(benchmark::State& state) { zoomGesture(state, 21); }
BENCHMARK(BM_ZoomGestureAway)
    ->Arg(20000)
    ->UseManualTime()
    ->Iterations(zuvo::bench::iterations(3))
    ->Unit(benchmark::kMillisecond);

// A burst of notches in from fit, 30 ms apart, as a wheel spun once: from
// the last notch to its sharp frame, at a zoom no pass has drawn. The
// settle's cost here is in how much of each notch's work the next one
// throws away; run it pinned too (taskset -c 0-3) to see it without the
// spare cores.
void BM_ZoomBurst(benchmark::State& state)
{
    const int notches = static_cast<int>(state.range(1));
    zoomGesture(state, notches, notches, false, 0, 30);
}
BENCHMARK(BM_ZoomBurst)->Args({20000, 10})->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The fit (Ctrl+0, the zoom bar's button) after a burst of ten notches in:
// from the fit to its sharp frame, the preview's frame and the pass at the
// fit's power of two, two below the burst's, included.
void BM_ZoomFitAfterBurst(benchmark::State& state)
{
    auto document = generatedDocument(static_cast<int>(state.range(0)));
    BoardCanvasView view;
    showLoaded(view, document.get());
    FrameClock frames;
    view.installEventFilter(&frames);
    for (auto _ : state) {
        view.zoomToFit();
        settleAlone(view);
        for (int notch = 0; notch < 10; ++notch) {
            sendNotch(view, 1);
            QElapsedTimer gap;
            gap.start();
            while (gap.elapsed() < 30)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        settleAlone(view);
        frames.clock.start();
        frames.lastFrameEnd = -1;
        view.zoomToFit();
        // Until the fit's sharp frame has been shown.
        while (view.renderer().isPreviewingZoom() || frames.lastFrameEnd < 0
               || frames.passesShown != view.renderer().renderPassCount())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(double(frames.lastFrameEnd) / 1e9);
    }
    view.removeEventFilter(&frames);
}
BENCHMARK(BM_ZoomFitAfterBurst)
    ->Arg(20000)
    ->UseManualTime()
    ->Iterations(zuvo::bench::iterations(5))
    ->Unit(benchmark::kMillisecond);

// One notch in from fit on its own, as a user turns the wheel once: from
// the notch to its sharp frame, the wait before the real pass included.
void BM_ZoomNotch(benchmark::State& state) { zoomGesture(state, 1, 1); }
BENCHMARK(BM_ZoomNotch)
    ->Arg(20000)
    ->UseManualTime()
    ->Iterations(zuvo::bench::iterations(5))
    ->Unit(benchmark::kMillisecond);

// The same notch where it crosses a power of two of the zoom: every layer in
// view is laid out for the next layout zoom.
void BM_ZoomNotchOctave(benchmark::State& state) { zoomGesture(state, 1, 1, true); }
BENCHMARK(BM_ZoomNotchOctave)
    ->Arg(20000)
    ->UseManualTime()
    ->Iterations(zuvo::bench::iterations(5))
    ->Unit(benchmark::kMillisecond);

// The same, as a user meets it: the first notch comes after the board has
// been open for a second.
void BM_ZoomNotchOctaveAfterOpen(benchmark::State& state) { zoomGesture(state, 1, 1, true, 1000); }
BENCHMARK(BM_ZoomNotchOctaveAfterOpen)
    ->Arg(20000)
    ->UseManualTime()
    ->Iterations(zuvo::bench::iterations(5))
    ->Unit(benchmark::kMillisecond);

// A frame of 300 photographs of 2000 × 2000 pixels piled in view, zoomed in
// so that the pictures in view want more than the memory budget: every
// layer drawn afresh from what the budget holds.
void BM_PilePaint(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Board board = photoPile(count);
    const PictureBundle bundle(board, photoJPEG(2000, 2000));
    BoardDocument document(board, bundle.path, BoardDocument::Writer{});
    BoardCanvasView view;
    view.resize(viewWidth, viewHeight);
    view.load(&document, bundle.assets());
    view.zoom(2);
    // Decodes, then the plans they lead to; large decodes start a few at a
    // time, as those under way finish.
    for (int round = 0; round < 20 || (view.renderer().imageCache().pendingDecodes() > 0 && round < 5000); ++round) {
        waitForDecodes();
        view.render();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(view.renderer().drawFrame(1, true).constBits());
    state.counters["heldMB"] = double(view.renderer().heldPictureBytes()) / (1024 * 1024);
    state.counters["budgetMB"] = double(view.renderer().imageCache().memoryBudget()) / (1024 * 1024);
    state.counters["placeholders"] = static_cast<double>(view.stats().placeholderItems);
}
BENCHMARK(BM_PilePaint)->Arg(zuvo::bench::size(300, 12))->Unit(benchmark::kMillisecond);

} // namespace
