// The board window's widgets on a generated board: from the bundle on disk to
// the first painted frame of the editor with its bars (the library opens the
// board, the editor builds its canvas and floating parts, and one frame of the
// whole editor is painted), and one frame of a pan at fit with the floating
// panels painted over the canvas, offscreen at 1920 × 1080 (compare
// BM_PanFrame, the canvas alone); a floating panel's repaint.
#include "BoardGenerator.h"
#include "PanSteps.h"

#include "core/BoardWindow/Paste/OfflinePasteModel.h"
#include "core/Library/LibraryService.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/Settings/AppSettings.h"
#include "ui/BoardWindow/Editor/BoardEditorView.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Style/FloatingPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace zuvo;

// A library in a temporary folder holding one generated board.
struct GeneratedLibrary {
    explicit GeneratedLibrary(int itemCount)
        : store(std::make_shared<FileBoardStore>(dir.filePath("Boards"))),
          service(std::make_shared<LibraryService>(
              std::make_shared<ModelStoreLibraryRepository>(makeModelContainer(false, dir.filePath("Library.sqlite"))),
              store)),
          settings(AppSettings::inFile(dir.filePath("settings.ini"))),
          library(service, settings, offlinePasteModelFactory()),
          entry(service->createBoard(QStringLiteral("Generated"))), board(generateBoard(itemCount, 11))
    {
        board.title = entry.title;
        writeBoardJSON(board, store->bundlePath(entry.id));
        library.reload();
    }
    QTemporaryDir dir;
    std::shared_ptr<FileBoardStore> store;
    std::shared_ptr<LibraryService> service;
    AppSettings settings;
    LibraryViewModel library;
    BoardEntry entry;
    Board board;
};

void BM_OpenBoardWindow(benchmark::State& state)
{
    GeneratedLibrary generated(static_cast<int>(state.range(0)));
    LibraryViewModel& library = generated.library;
    const BoardEntry& entry = generated.entry;
    const Board& board = generated.board;

    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // Where the time goes, summed over the iterations: opening the bundle,
    // building the editor, painting the frame.
    double openMs = 0, buildMs = 0, paintMs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        library.open(entry.id);
        openMs += double(clock.nsecsElapsed()) / 1e6;
        clock.start();
        auto editor = std::make_unique<BoardEditorView>(library);
        editor->resize(1920, 1080);
        editor->show(); // as in the window: the canvas is made once the editor shows
        buildMs += double(clock.nsecsElapsed()) / 1e6;
        clock.start();
        editor->render(&image);
        paintMs += double(clock.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(image.constBits());
        if (!editor->canvas()) {
            state.SkipWithError("the board did not open");
            break; // no timing calls after an error
        }

        state.PauseTiming();
        state.counters["render_passes"] = static_cast<double>(editor->canvas()->renderer().renderPassCount());
        // Closing and tearing down are not part of opening.
        library.closeBoard();
        editor.reset();
        QApplication::processEvents(); // retired parts are deleted
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(board.items.size());
    const double runs = static_cast<double>(state.iterations());
    state.counters["open_ms"] = openMs / runs;
    state.counters["build_ms"] = buildMs / runs;
    state.counters["paint_ms"] = paintMs / runs;
}
BENCHMARK(BM_OpenBoardWindow)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BoardWindowPanFrame(benchmark::State& state)
{
    GeneratedLibrary generated(static_cast<int>(state.range(0)));
    LibraryViewModel& library = generated.library;
    const BoardEntry& entry = generated.entry;
    library.open(entry.id);
    BoardEditorView editor(library);
    editor.resize(1920, 1080);
    editor.show();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    editor.render(&image);
    BoardCanvasView* canvas = editor.canvas();
    if (!canvas) {
        state.SkipWithError("the board did not open");
        return;
    }
    PanSteps pan(canvas->viewport());
    for (auto _ : state) {
        canvas->setViewport(pan.next());
        canvas->render();
        editor.render(&image); // the canvas and every panel over it, as a repaint of the window does
        benchmark::DoNotOptimize(image.constBits());
    }
    library.closeBoard();
}
BENCHMARK(BM_BoardWindowPanFrame)->Arg(20000)->Unit(benchmark::kMillisecond);

// A floating panel of the tool rail's size repainted over a changed canvas:
// its look drawn afresh, and the panel drawn from the look it keeps.
void BM_FloatingPanelLookDrawn(benchmark::State& state)
{
    QImage image(80, 460, QImage::Format_ARGB32_Premultiplied);
    const QRectF panel(FloatingPanel::shadowMargin, FloatingPanel::shadowMargin, 80 - 2 * FloatingPanel::shadowMargin,
                       460 - 2 * FloatingPanel::shadowMargin);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        FloatingPanel::paintPanel(painter, panel);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FloatingPanelLookDrawn)->Unit(benchmark::kMicrosecond);

void BM_FloatingPanelRepaint(benchmark::State& state)
{
    FloatingPanel panel;
    panel.resize(80, 460);
    QImage image(80, 460, QImage::Format_ARGB32_Premultiplied);
    panel.render(&image);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        panel.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FloatingPanelRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
