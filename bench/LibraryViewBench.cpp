// Timings of the main window's view model on a library of 10,000 boards with
// bundle folders on disk: the reload that ends every action, one keystroke of
// the search field up to the new shown list, moving many boards to the Trash
// and emptying a large Trash (bundle folders removed with their rows).
#include "BenchSmoke.h"
#include "core/BoardWindow/Paste/OfflinePasteModel.h"
#include "core/Library/LibraryService.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/Settings/AppSettings.h"
#include "LibraryBenchEntries.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

#include <time.h>

using namespace zuvo;

namespace {

constexpr int kLibrarySize = 10000;

// The view model over a store file and a board root with one bundle folder
// (holding board.json) per board; made once and shared by the benchmarks,
// each of which leaves it as it found it.
struct ViewLibrary {
    QTemporaryDir dir;
    std::shared_ptr<ModelStoreLibraryRepository> repository;
    std::shared_ptr<FileBoardStore> store;
    std::shared_ptr<LibraryService> service;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<LibraryViewModel> model;
    std::vector<QUuid> ids;

    ViewLibrary()
    {
        repository = std::make_shared<ModelStoreLibraryRepository>(
            makeModelContainer(false, dir.filePath(QStringLiteral("Library.sqlite"))));
        store = std::make_shared<FileBoardStore>(dir.filePath(QStringLiteral("Boards")));
        service = std::make_shared<LibraryService>(repository, store);
        settings = std::make_unique<AppSettings>(AppSettings::inFile(dir.filePath(QStringLiteral("settings.ini"))));
        repository->performTransaction([&] {
            for (int i = 0; i < kLibrarySize; ++i) {
                const BoardEntry e = benchBoardEntry(i);
                repository->saveBoard(e);
                ids.push_back(e.id);
                writeBenchBundle(*store, e.id);
            }
        });
        model = std::make_unique<LibraryViewModel>(service, *settings, offlinePasteModelFactory());
    }

    static ViewLibrary& shared()
    {
        static ViewLibrary library;
        return library;
    }

    // Boards out of the Trash again, written straight to the rows.
    void untrash(const std::vector<QUuid>& some)
    {
        repository->performTransaction([&] {
            for (const QUuid& id : some) {
                BoardEntry e = *repository->board(id);
                e.spaceID = e.previousSpaceID;
                e.previousSpaceID.reset();
                e.trashedAt.reset();
                repository->saveBoard(e);
            }
        });
        model->reload();
    }
};

// Lets the reload's background test of the bundles answer.
void settle(LibraryViewModel& model)
{
    while (model.isCheckingBundles())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double threadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The reload as a whole: from the call until the missing marks are current.
void BM_LibraryViewReload(benchmark::State& state)
{
    ViewLibrary& library = ViewLibrary::shared();
    for (auto _ : state) {
        library.model->reload();
        settle(*library.model);
        benchmark::DoNotOptimize(library.model->boards().data());
    }
    state.counters["boards"] = static_cast<double>(library.model->boards().size());
}
BENCHMARK(BM_LibraryViewReload)->Arg(kLibrarySize)->Unit(benchmark::kMillisecond);

// The reload the window makes each time the application becomes active, with
// nothing changed: the main thread's own time (its CPU time from the call until
// the answer of the bundle test has landed; it waits idle in between), which
// is what can stall a frame. The wall time until the answer is a counter.
void BM_ActivationReload(benchmark::State& state)
{
    ViewLibrary& library = ViewLibrary::shared();
    settle(*library.model);
    double wall = 0;
    for (auto _ : state) {
        const auto begun = std::chrono::steady_clock::now();
        const double cpu = threadMilliseconds();
        library.model->reload();
        settle(*library.model);
        state.SetIterationTime((threadMilliseconds() - cpu) / 1e3);
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
    }
    state.counters["answer_ms"] = wall / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ActivationReload)->Arg(kLibrarySize)->UseManualTime()->Unit(benchmark::kMillisecond);

// One character more or less in the search field, and the list the boards pane
// then shows (by name, the costliest order).
void BM_LibraryKeystroke(benchmark::State& state)
{
    ViewLibrary& library = ViewLibrary::shared();
    library.model->setSort(LibrarySort::name);
    bool longer = false;
    std::size_t shown = 0;
    for (auto _ : state) {
        longer = !longer;
        library.model->setSearch(longer ? QStringLiteral("plan") : QStringLiteral("pla"));
        const std::vector<BoardEntry> list = library.model->shownBoards();
        shown = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    library.model->setSearch(QString());
    library.model->setSort(LibrarySort::lastOpened);
    state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_LibraryKeystroke)->Arg(kLibrarySize)->Unit(benchmark::kMillisecond);

// A selection of boards moved to the Trash, reload included.
void BM_TrashMany(benchmark::State& state)
{
    ViewLibrary& library = ViewLibrary::shared();
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<QUuid> some(library.ids.begin(), library.ids.begin() + static_cast<std::ptrdiff_t>(count));
    const QSet<QUuid> selection(some.begin(), some.end());
    for (auto _ : state) {
        library.model->moveToTrash(selection);
        state.PauseTiming();
        library.untrash(some);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TrashMany)->Arg(1000)->Unit(benchmark::kMillisecond);

// Emptying a Trash of that many boards, each with a full bundle folder,
// confirmation and reload included.
void BM_EmptyTrash(benchmark::State& state)
{
    ViewLibrary& library = ViewLibrary::shared();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        library.repository->performTransaction([&] {
            for (int i = 0; i < count; ++i) {
                BoardEntry e = benchBoardEntry(kLibrarySize + i);
                e.trashedAt = e.createdAt;
                library.store->create(e.id, e.title);
                library.repository->saveBoard(e);
            }
        });
        library.model->reload();
        state.ResumeTiming();
        library.model->requestEmptyTrash();
        library.model->confirmPermanentDelete(library.model->pendingDeletion());
    }
    state.counters["boards"] = static_cast<double>(library.model->boards().size());
}
BENCHMARK(BM_EmptyTrash)
    ->Arg(zuvo::bench::size(1000, 50))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zuvo::bench::iterations(3));

} // namespace
