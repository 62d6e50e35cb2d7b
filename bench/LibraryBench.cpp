// Timings of the library on a large catalogue: the reload that every library
// action ends with (the rows, read again only when the store changed, and one
// board.json test per bundle),
// the query that runs on every keystroke of the search field, and starring a
// large selection as one transaction.
#include "core/Library/Browsing/LibraryQuery.h"
#include "core/Library/LibraryService.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/FileBoardStore.h"
#include "LibraryBenchEntries.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>

using namespace zuvo;

namespace {

// The generated row, every 17th one in the Trash.
BoardEntry generatedEntry(int n)
{
    BoardEntry e = benchBoardEntry(n);
    if (n % 17 == 0)
        e.trashedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC).addSecs(n);
    return e;
}

// A library on disk: the store file with n rows and n bundle folders holding a
// board.json, made once per size and kept for the whole run.
struct DiskLibrary {
    QTemporaryDir dir;
    std::shared_ptr<ModelStoreLibraryRepository> repository;
    std::shared_ptr<FileBoardStore> store;
    std::unique_ptr<LibraryService> service;
    std::vector<QUuid> ids;

    explicit DiskLibrary(int n)
    {
        repository = std::make_shared<ModelStoreLibraryRepository>(
            makeModelContainer(false, dir.filePath(QStringLiteral("Library.sqlite"))));
        store = std::make_shared<FileBoardStore>(dir.filePath(QStringLiteral("Boards")));
        service = std::make_unique<LibraryService>(repository, store);
        repository->performTransaction([&] {
            for (int i = 0; i < n; ++i) {
                const BoardEntry e = generatedEntry(i);
                repository->saveBoard(e);
                ids.push_back(e.id);
                // A minimal bundle; every tenth one lacks its board.json.
                writeBenchBundle(*store, e.id, i % 10 != 0);
            }
        });
    }

    static DiskLibrary& sized(int n)
    {
        static std::map<int, std::unique_ptr<DiskLibrary>> libraries;
        auto& library = libraries[n];
        if (!library)
            library = std::make_unique<DiskLibrary>(n);
        return *library;
    }
};

void BM_LibraryReload(benchmark::State& state)
{
    DiskLibrary& library = DiskLibrary::sized(static_cast<int>(state.range(0)));
    std::size_t missing = 0;
    for (auto _ : state) {
        const std::vector<BoardEntry> boards = library.repository->boards();
        const std::vector<SpaceEntry> spaces = library.repository->spaces();
        missing = 0;
        for (const auto& e : boards)
            missing += library.store->exists(e.id) ? 0 : 1;
        benchmark::DoNotOptimize(boards.data());
        benchmark::DoNotOptimize(spaces.data());
    }
    state.counters["missing"] = static_cast<double>(missing);
}
BENCHMARK(BM_LibraryReload)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LibraryQuery(benchmark::State& state)
{
    std::vector<BoardEntry> entries;
    for (int i = 0; i < state.range(0); ++i)
        entries.push_back(generatedEntry(i));
    // The slowest choice: a term found in many titles, ordered by name.
    const LibraryQuery query{LibrarySection::home(), QStringLiteral(" plan "), LibraryFilter::all, LibrarySort::name};
    std::size_t shown = 0;
    for (auto _ : state) {
        const std::vector<BoardEntry> result = query.apply(entries);
        shown = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_LibraryQuery)->Arg(10000)->Unit(benchmark::kMillisecond);

// Starring a selection the way the library window does it (each board read by
// id and saved), with the whole set in one transaction.
void BM_StarMany(benchmark::State& state)
{
    DiskLibrary& library = DiskLibrary::sized(static_cast<int>(state.range(0)));
    bool starred = false;
    for (auto _ : state) {
        starred = !starred;
        library.repository->performTransaction([&] {
            for (const QUuid& id : library.ids) {
                BoardEntry e = library.service->entry(id);
                e.isStarred = starred;
                library.repository->saveBoard(e);
            }
        });
    }
}
BENCHMARK(BM_StarMany)->Arg(1000)->Unit(benchmark::kMillisecond);

// The whole repair in one call on a large library with nothing to repair, as the
// crash tests run it: the rows, the board root and every bundle folder's
// temporaries, each question with a listing of its own (0) or all from one
// shared reading (1). The application splits it in two (below).
void BM_StartUpRecovery(benchmark::State& state)
{
    DiskLibrary& library = DiskLibrary::sized(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::optional<FileBoardStore::SharedListing> listing;
        if (state.range(1))
            listing.emplace(*library.store);
        library.service->recoverInterruptedOperations();
    }
}
BENCHMARK(BM_StartUpRecovery)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

// The part of the repair the library waits for at start-up, from the shared
// reading of the root: the rows and the root's own entries, without a look
// into the bundle folders (their temporaries are swept once the library shows).
void BM_StartUpRecoveryBeforeWindow(benchmark::State& state)
{
    DiskLibrary& library = DiskLibrary::sized(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const FileBoardStore::SharedListing listing(*library.store);
        library.service->recoverLibrary();
    }
}
BENCHMARK(BM_StartUpRecoveryBeforeWindow)->Arg(10000)->Unit(benchmark::kMillisecond);

// The sweep of the bundle folders that follows, away from the main thread:
// every bundle folder read for the temporaries of interrupted writes.
void BM_BundleTemporariesSearch(benchmark::State& state)
{
    DiskLibrary& library = DiskLibrary::sized(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(library.store->bundleTemporariesSearch(std::nullopt)());
}
BENCHMARK(BM_BundleTemporariesSearch)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
