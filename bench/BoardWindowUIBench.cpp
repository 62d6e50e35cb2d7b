// The board window's widgets on a generated board: from the bundle on disk to
// the first painted frame of the editor with its bars (the library opens the
// board, the editor builds its canvas and floating parts, and one frame of the
// whole editor is painted), offscreen at 1920 × 1080.
#include "BoardGenerator.h"

#include "core/BoardWindow/Paste/OfflinePasteModel.h"
#include "core/Library/LibraryService.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/Files/FileBoardStore.h"
#include "ui/BoardWindow/Editor/BoardEditorView.h"
#include "ui/Canvas/CanvasRenderer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace zuvo;

void BM_OpenBoardWindow(benchmark::State& state)
{
    QTemporaryDir dir;
    auto store = std::make_shared<FileBoardStore>(dir.filePath("Boards"));
    auto service = std::make_shared<LibraryService>(
        std::make_shared<ModelStoreLibraryRepository>(makeModelContainer(false, dir.filePath("Library.sqlite"))),
        store);
    QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    LibraryViewModel library(service, settings, offlinePasteModelFactory());
    const BoardEntry entry = service->createBoard(QStringLiteral("Generated"));
    Board board = generateBoard(static_cast<int>(state.range(0)), 11);
    board.title = entry.title;
    writeBoardJSON(board, store->bundlePath(entry.id));
    library.reload();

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
        buildMs += double(clock.nsecsElapsed()) / 1e6;
        clock.start();
        editor->render(&image);
        paintMs += double(clock.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(image.constBits());

        state.PauseTiming();
        if (editor->canvas())
            state.counters["render_passes"] = static_cast<double>(editor->canvas()->renderer().renderPassCount());
        else
            state.SkipWithError("the board did not open");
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

} // namespace
