// The library window's grid and list with 10,000 boards in the model: painting
// one screen of the grid, and one scroll step of the list (the scroll and the
// repaint of the screen it uncovers). Both paint only what is exposed, so the
// cost should not grow with the size of the library.
#include "core/BoardWindow/Paste/OfflinePasteModel.h"
#include "core/Library/LibraryService.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/Settings/AppSettings.h"
#include "ui/Style/BundledFonts.h"
#include "ui/LibraryWindow/Items/LibraryBoardInteraction.h"
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"
#include "ui/LibraryWindow/Items/LibraryGridView.h"
#include "ui/LibraryWindow/Items/LibraryListView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zuvo;

namespace {

// A view model over an empty in-memory library: the views read only its
// selection; the boards themselves are in the model.
struct LibraryWindowBenchSetup {
    QTemporaryDir dir;
    std::shared_ptr<LibraryService> service = std::make_shared<LibraryService>(
        std::make_shared<ModelStoreLibraryRepository>(makeModelContainer(true)),
        std::make_shared<FileBoardStore>(dir.filePath("Boards")));
    AppSettings settings = AppSettings::inFile(dir.filePath("settings.ini"));
    LibraryViewModel viewModel{service, settings, offlinePasteModelFactory()};
    LibraryBoardsModel model;
    LibraryBoardInteraction interaction{viewModel, [] {}};
    QScrollArea area;
    QImage screen{1000, 800, QImage::Format_ARGB32_Premultiplied};

    explicit LibraryWindowBenchSetup(int count)
    {
        registerBundledFonts();
        const QDateTime now = QDateTime::currentDateTime();
        std::vector<BoardEntry> boards;
        boards.reserve(static_cast<size_t>(count));
        QSet<QUuid> missing;
        for (int i = 0; i < count; ++i) {
            BoardEntry board;
            board.id = QUuid::createUuid();
            board.title = QStringLiteral("Board %1 of the quarterly planning").arg(i);
            board.createdAt = now.addDays(-i);
            board.modifiedAt = now.addSecs(-600 * i);
            if (i % 3 == 0)
                board.lastOpenedAt = now.addSecs(-3600 * i);
            board.isStarred = i % 7 == 0;
            if (i % 50 == 0)
                missing.insert(board.id);
            boards.push_back(board);
        }
        model.setBoards(std::move(boards));
        model.setMissing(missing);
        area.setWidgetResizable(true);
        area.setFrameShape(QFrame::NoFrame);
        area.resize(screen.size());
    }
    void show(LibraryItemsView* view)
    {
        area.setWidget(view);
        area.show();
        QApplication::processEvents();
        // Somewhere in the middle of the library.
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum() / 2);
        QApplication::processEvents();
    }
    void paintScreen() { area.viewport()->render(&screen); }
};

void BM_LibraryGridPaint(benchmark::State& state)
{
    LibraryWindowBenchSetup setup(static_cast<int>(state.range(0)));
    auto* grid = new LibraryGridView(setup.model, setup.interaction);
    grid->setColumnCount(libraryGridColumnCount(setup.screen.width()));
    setup.show(grid);
    for (auto _ : state) {
        setup.paintScreen();
        benchmark::DoNotOptimize(setup.screen.constBits());
    }
}
BENCHMARK(BM_LibraryGridPaint)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LibraryScrollStep(benchmark::State& state)
{
    LibraryWindowBenchSetup setup(static_cast<int>(state.range(0)));
    auto* list = new LibraryListView(setup.model, setup.interaction);
    list->setColumns(libraryColumns(setup.screen.width()));
    setup.show(list);
    QScrollBar& bar = *setup.area.verticalScrollBar();
    const int step = 3 * bar.singleStep(); // one notch of a mouse wheel
    for (auto _ : state) {
        bar.setValue(bar.value() + step >= bar.maximum() ? 0 : bar.value() + step);
        setup.paintScreen();
        benchmark::DoNotOptimize(setup.screen.constBits());
    }
}
BENCHMARK(BM_LibraryScrollStep)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
