// Growth of the table and payload readers on adversarial input of 10^4, 10^5
// and 10^6 bytes: a table export and a pasted table whose every row has a
// status of its own, and a payload whose widget ids all fall in one bucket of
// an identity-hashed set. Each should take about ten times longer per step.
#include "BenchSmoke.h"
#include "core/Import/Kanban/KanbanBoardFactory.h"
#include "core/Import/Kanban/KanbanContent.h"
#include "core/Import/Payload/MiroPayload.h"
#include "core/Import/Tables/MiroTableExport.h"
#include "core/Import/Tables/TableCardsBoard.h"
#include "core/Import/Tables/TableParser.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_set>

namespace {

// Rows from `row(i)` after `header` until the text holds about `bytes` bytes.
template <class Row> QString rowsUpTo(qsizetype bytes, const QString& header, Row row)
{
    QString text = header;
    for (int i = 0; text.size() < bytes; ++i)
        text += row(i);
    return text;
}

void BM_ImportCSVDistinctStatuses(benchmark::State& state)
{
    const QString text = rowsUpTo(state.range(0), QStringLiteral("Title,Status\n"),
                                  [](int i) { return QStringLiteral("Task %1,Status %1\n").arg(i); });
    for (auto _ : state) {
        zuvo::KanbanContent widget;
        widget.columns = zuvo::kanbanColumnsFromCSV(text);
        benchmark::DoNotOptimize(zuvo::kanbanBoard(widget, QStringLiteral("Export")));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_PasteTableDistinctStatuses(benchmark::State& state)
{
    const QString text = rowsUpTo(state.range(0), QStringLiteral("Task\tStatus\n"),
                                  [](int i) { return QStringLiteral("Task %1\tStatus %1\n").arg(i); });
    for (auto _ : state) {
        const zuvo::TableParser::Result parsed = zuvo::TableParser::parse(text);
        benchmark::DoNotOptimize(zuvo::boardFromTableCards(parsed.title, parsed.cards));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

// Half the widgets repeat an id, and the ids are multiples of the bucket count
// that a standard unordered set of that many integers ends with: with the
// identity hash every one of them lands in bucket 0.
QByteArray collidingPayload(qsizetype bytes)
{
    const std::size_t distinct = static_cast<std::size_t>(bytes / 36) + 1;
    std::unordered_set<std::int64_t> probe;
    for (std::size_t i = 0; i < distinct; ++i)
        probe.insert(static_cast<std::int64_t>(i));
    const auto stride = static_cast<std::int64_t>(probe.bucket_count());
    QByteArray objects = "[";
    for (std::size_t i = 0; objects.size() < bytes; ++i) {
        if (i > 0)
            objects += ',';
        objects += R"({"id":)" + QByteArray::number(static_cast<std::int64_t>(i % distinct) * stride) + "}";
    }
    return R"({"version":2,"data":{"objects":)" + objects + "]}}";
}

void BM_UniqueIDsColliding(benchmark::State& state)
{
    const QByteArray payload = collidingPayload(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(zuvo::decodeMiroPayload(payload, QStringLiteral("Paste")));
    state.SetBytesProcessed(state.iterations() * payload.size());
}

} // namespace

BENCHMARK(BM_ImportCSVDistinctStatuses)
    ->Apply(zuvo::bench::sizes<10000, 100000, 1000000>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteTableDistinctStatuses)
    ->Apply(zuvo::bench::sizes<10000, 100000, 1000000>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniqueIDsColliding)->Apply(zuvo::bench::sizes<10000, 100000, 1000000>)->Unit(benchmark::kMillisecond);
