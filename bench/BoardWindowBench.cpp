// The board window's view models on the generated board: summarising it for the
// table and kanban overviews, sorting the table, and refreshing find after an
// edit (the edit itself is not timed).
#include "BoardGenerator.h"

#include "core/BoardWindow/Find/BoardFindViewModel.h"
#include "core/BoardWindow/Overview/OverviewDerivation.h"
#include "core/BoardWindow/Overview/OverviewSortComparator.h"
#include "core/Document/BoardDocument.h"
#include "core/Document/Search/BoardSearch.h"
#include "core/Document/Autosave/ManualAutosaveTimer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace zuvo;

// The fixed seed 7 gives every benchmark here the same board for the same count, so their times
// can be compared. The writer passed to the document does nothing, so an edit made by a benchmark
// never writes a board out through it.
std::unique_ptr<BoardDocument> openDocument(int itemCount)
{
    return std::make_unique<BoardDocument>(
        generateBoard(itemCount, 7), QStringLiteral("/bench"), [](const Board&) {},
        std::make_unique<ManualAutosaveTimer>());
}

void BM_OverviewBuild(benchmark::State& state)
{
    const auto document = openDocument(int(state.range(0)));
    // This refers into the document, which therefore has to outlive the loop; nothing edits the
    // board while it is in use.
    const LayoutMap& layouts = document->layout().layouts;
    std::size_t cards = 0;
    for (auto _ : state) {
        const std::vector<BoardOverviewItem> items = buildOverviewItems(document->board(), layouts);
        const std::vector<KanbanColumn> columns = buildKanbanColumns(items, KanbanGrouping::frame, layouts);
        // Starts again on each pass, so that the counter reports the cards of one build and not a
        // sum that grows with the number of iterations.
        cards = 0;
        for (const KanbanColumn& column : columns)
            cards += column.cards.size();
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["cards"] = double(cards);
}
BENCHMARK(BM_OverviewBuild)->Arg(10000)->Unit(benchmark::kMillisecond);

// The items are built once before the loop, so only the grouping into columns is timed, whereas
// BM_OverviewBuild times both steps.
void BM_OverviewColorColumns(benchmark::State& state)
{
    const auto document = openDocument(int(state.range(0)));
    const LayoutMap& layouts = document->layout().layouts;
    const std::vector<BoardOverviewItem> items = buildOverviewItems(document->board(), layouts);
    for (auto _ : state)
        benchmark::DoNotOptimize(buildKanbanColumns(items, KanbanGrouping::color, layouts).data());
}
BENCHMARK(BM_OverviewColorColumns)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_OverviewSortByTextThenFrame(benchmark::State& state)
{
    const auto document = openDocument(int(state.range(0)));
    const std::vector<BoardOverviewItem> items = buildOverviewItems(document->board(), document->layout().layouts);
    const OverviewSortOrder order = {OverviewSortComparator::column(OverviewSortField::frame),
                                     OverviewSortComparator::column(OverviewSortField::text, false)};
    // The items are const, so each pass sorts the same unsorted input and never a list that an
    // earlier pass has already put in order.
    for (auto _ : state)
        benchmark::DoNotOptimize(sortedOverviewItems(items, order).data());
    state.counters["rows"] = double(items.size());
}
BENCHMARK(BM_OverviewSortByTextThenFrame)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FindRefresh(benchmark::State& state)
{
    const auto document = openDocument(int(state.range(0)));
    std::int64_t edited = -1;
    // Takes the first sticker in board order that has text, which is the same note on every run.
    for (const BoardItem& item : document->board().items)
        if (item.kind == ItemKind::sticker && item.text) {
            edited = item.id;
            break;
        }
    BoardFindViewModel find;
    find.setQuery(QStringLiteral("roadmap"));
    find.present(*document);
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Each edit must really change the text. The first pass writes "roadmap review", which
        // contains the query, the second writes "sprint", which does not, and so on in turn.
        flip = !flip;
        document->setText(edited, flip ? QStringLiteral("<p>roadmap review</p>") : QStringLiteral("<p>sprint</p>"));
        state.ResumeTiming();
        find.refresh(false);
    }
    // Taken after the last refresh, so the count can depend on whether the number of passes was
    // odd (the note holds "roadmap") or even.
    state.counters["matches"] = double(find.matches().size());
}
BENCHMARK(BM_FindRefresh)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same search through the plain kernel, which parses and folds every text
// each time: what a find refresh would cost without the cache.
void BM_BoardSearchAfterEdit(benchmark::State& state)
{
    // The board and the query are those of BM_FindRefresh. The loop makes no edit, because the
    // kernel does its full work on an unchanged board too.
    const auto document = openDocument(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(searchBoardText(QStringLiteral("roadmap"), document->board(),
                                                 document->layout().layouts, document->layout().connectorPaths)
                                     .data());
}
BENCHMARK(BM_BoardSearchAfterEdit)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
