// Opening a board of 100 sticky notes up to its first painted frame, offscreen
// in a 1920 × 1080 view, for notes of ordinary text and for notes whose text
// is hostile to line breaking: one word of 300,000 letters, 1,000,000 letters
// of ordinary words, 100,000 runs of alternating styles. The text of a note
// costs what its box can show, so every variant should open within about
// twice the time of the ordinary board. The board is built as values (its
// decoding from board.json is measured elsewhere): the time is the document,
// the view's load, the fit of every note's text and the first frame; closing
// the view and the document after it is timed apart ("close_ms").
// BM_HostileTextNotch then zooms the opened board in by eight wheel notches
// about the view's centre, each the pass and the frame that settle it, as
// the window's thread runs them; the time is the longest notch, where the
// notes' text first becomes legible and is laid out and drawn
// ("longest_notch" says which). BM_HostileTextNotchShown does the same in a
// view shown at a device ratio of 1, as in a window on most screens, where
// the notes' text is too small to read at fit and becomes legible a few
// notches in; it zooms once the view's background work (the notes fitted
// ahead) has ended after opening. BM_ReadHostileText reads one note's text as
// far as its box can show it, as the canvas does for every note it loads.
#include "HostileBoards.h"

#include "core/Document/BoardDocument.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "core/Model/RichText/RichText.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/Editing/CanvasNavigation.h"
#include "ui/Canvas/Render/ShownTextCharacters.h"
#include "ui/Canvas/Text/TextLayoutStats.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

using namespace zuvo;
using namespace zuvo::bench;

constexpr int viewWidth = 1920;
constexpr int viewHeight = 1080;

void openHostileText(benchmark::State& state, const QString& html)
{
    const Board board = hostileNoteBoard(html);
    QImage image(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    const auto lines = TextLayoutStats::lineCount();
    const auto characters = TextLayoutStats::characterCount();
    QElapsedTimer clock;
    double closing = 0;
    for (auto _ : state) {
        auto document = std::make_unique<BoardDocument>(board, std::nullopt, BoardDocument::Writer{});
        auto view = std::make_unique<BoardCanvasView>();
        view->resize(viewWidth, viewHeight);
        view->load(document.get(), {});
        view->render(&image);
        benchmark::DoNotOptimize(image.constBits());
        state.counters["zoom"] = view->viewport().zoom;
        // Closing the board is not part of its open: timed apart.
        state.PauseTiming();
        clock.start();
        view.reset();
        document.reset();
        closing += double(clock.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    const double opens = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["close_ms"] = closing / opens;
    state.counters["lines/open"] = double(TextLayoutStats::lineCount() - lines) / opens;
    state.counters["chars/open"] = double(TextLayoutStats::characterCount() - characters) / opens;
}

void BM_OpenHostileText_Plain(benchmark::State& state) { openHostileText(state, {}); }
void BM_OpenHostileText_LongWord(benchmark::State& state) { openHostileText(state, longWord()); }
void BM_OpenHostileText_LongProse(benchmark::State& state) { openHostileText(state, longProse()); }
void BM_OpenHostileText_StyleRuns(benchmark::State& state) { openHostileText(state, styleRuns()); }

void readHostileText(benchmark::State& state, const QString& html)
{
    const BoardItem note = hostileNoteBoard(html).items.front();
    ItemLayout layout;
    layout.size = Size{note.size->width, note.size->height};
    const qsizetype shown = shownTextCharacters(note.kind, layout, ResolvedStyle::resolve(note, nullptr));
    const QString source = *note.text;
    for (auto _ : state) {
        RichText::Prefix read = RichText::leadingRuns(source, shown);
        benchmark::DoNotOptimize(read);
    }
}

void BM_ReadHostileText_LongProse(benchmark::State& state) { readHostileText(state, longProse()); }
void BM_ReadHostileText_StyleRuns(benchmark::State& state) { readHostileText(state, styleRuns()); }

// The view's viewport zoomed by `factor` about its centre.
Viewport zoomedAboutCentre(const Viewport& viewport, double factor)
{
    const Point centre = viewport.worldPoint(Point{viewWidth / 2.0, viewHeight / 2.0});
    Viewport next;
    next.zoom = viewport.zoom * factor;
    next.origin = centre - Point{viewWidth / 2.0 / next.zoom, viewHeight / 2.0 / next.zoom};
    return next;
}

// Lets the view's events run until its notes are fitted ahead (a minute at most).
void waitForFitsAhead(const BoardCanvasView& view)
{
    QElapsedTimer waited;
    waited.start();
    while (view.renderer().isFittingAhead() && waited.elapsed() < 60000) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void hostileTextNotch(benchmark::State& state, const QString& html, bool shown = false)
{
    constexpr int notches = 8;
    const Board board = hostileNoteBoard(html);
    QImage image(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer clock;
    for (auto _ : state) {
        BoardDocument document(board, std::nullopt, BoardDocument::Writer{});
        BoardCanvasView view;
        view.resize(viewWidth, viewHeight);
        if (shown)
            view.show();
        view.load(&document, {});
        view.render(&image);
        if (shown)
            waitForFitsAhead(view);
        double longest = 0;
        for (int notch = 1; notch <= notches; ++notch) {
            view.setViewport(zoomedAboutCentre(view.viewport(), wheelZoomPerNotch));
            clock.start();
            view.render();
            view.render(&image);
            const double seconds = double(clock.nsecsElapsed()) / 1e9;
            benchmark::DoNotOptimize(image.constBits());
            if (seconds > longest) {
                longest = seconds;
                state.counters["longest_notch"] = notch;
            }
        }
        state.SetIterationTime(longest);
    }
}

void BM_HostileTextNotch_Plain(benchmark::State& state) { hostileTextNotch(state, {}); }
void BM_HostileTextNotch_LongWord(benchmark::State& state) { hostileTextNotch(state, longWord()); }
void BM_HostileTextNotch_LongProse(benchmark::State& state) { hostileTextNotch(state, longProse()); }
void BM_HostileTextNotch_StyleRuns(benchmark::State& state) { hostileTextNotch(state, styleRuns()); }
void BM_HostileTextNotchShown_Plain(benchmark::State& state) { hostileTextNotch(state, {}, true); }
void BM_HostileTextNotchShown_LongWord(benchmark::State& state) { hostileTextNotch(state, longWord(), true); }
void BM_HostileTextNotchShown_LongProse(benchmark::State& state) { hostileTextNotch(state, longProse(), true); }
void BM_HostileTextNotchShown_StyleRuns(benchmark::State& state) { hostileTextNotch(state, styleRuns(), true); }

BENCHMARK(BM_OpenHostileText_Plain)->Name("BM_OpenHostileText/Plain")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHostileText_LongWord)->Name("BM_OpenHostileText/LongWord")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHostileText_LongProse)->Name("BM_OpenHostileText/LongProse")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHostileText_StyleRuns)->Name("BM_OpenHostileText/StyleRuns")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHostileText_LongProse)->Name("BM_ReadHostileText/LongProse")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadHostileText_StyleRuns)->Name("BM_ReadHostileText/StyleRuns")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostileTextNotch_Plain)->Name("BM_HostileTextNotch/Plain")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_HostileTextNotch_LongWord)
    ->Name("BM_HostileTextNotch/LongWord")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_HostileTextNotch_LongProse)
    ->Name("BM_HostileTextNotch/LongProse")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_HostileTextNotch_StyleRuns)
    ->Name("BM_HostileTextNotch/StyleRuns")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_HostileTextNotchShown_Plain)
    ->Name("BM_HostileTextNotchShown/Plain")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_HostileTextNotchShown_LongWord)
    ->Name("BM_HostileTextNotchShown/LongWord")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_HostileTextNotchShown_LongProse)
    ->Name("BM_HostileTextNotchShown/LongProse")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_HostileTextNotchShown_StyleRuns)
    ->Name("BM_HostileTextNotchShown/StyleRuns")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace
