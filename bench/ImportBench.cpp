// Capture folder import, the Miro payload reader against the board decoder on
// the same items, and the two table readers on 10,000 rows.
#include "core/Import/Tables/CSVReader.h"
#include "core/Import/Capture/CaptureImporter.h"
#include "core/Import/Payload/MiroPayload.h"
#include "core/Import/Tables/MiroTableExport.h"
#include "core/Import/Tables/TableParser.h"
#include "core/Model/Files/AtomicFile.h"
#include "core/Model/JSON/BoardCodec.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// A widget payload of `count` widgets as Miro copies them: a frame every 20
// widgets holding the stickers after it, shapes, texts, images and connectors.
QByteArray capturePayload(int count)
{
    QByteArray objects = "[";
    // Index of the latest frame. The first case runs at i = 0, so -1 is replaced before a sticker
    // can write it.
    int frame = -1;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            objects += ',';
        // The id follows the index: widget 15 becomes 3458764500000015, the name BM_ImportCaptures
        // gives its asset file, so changing the base here means renaming that file too.
        const QByteArray id = QByteArray::number(3458764500000000LL + i);
        // Canvas places run 40 to a row, 250 apart across and 300 down: widget 45 lands at x 1250,
        // y 300.
        const QByteArray x = QByteArray::number(i % 40 * 250);
        const QByteArray y = QByteArray::number(i / 40 * 300);
        // Captures by reference, so it picks up this pass's id. The closing braces end widgetData
        // and then the object.
        const auto widget = [&](const char* type, const QByteArray& json) {
            return R"({"initialId":")" + id + R"(","widgetData":{"type":")" + type + R"(","json":)" + json + "}}";
        };
        // A fragment without outer braces: callers put an opening brace before it and start their
        // further fields with a comma.
        const QByteArray canvas = R"("_position":{"schema":"canvasOffsetPx","offsetPx":{"x":)" + x + R"(,"y":)" + y
                                  + "}}";
        switch (i % 20) {
        case 0:
            frame = i;
            objects += widget("frame", "{" + canvas + R"(,"size":{"width":2000,"height":1500},"text":"Frame )"
                                           + QByteArray::number(i) + R"("})");
            break;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            // The parent is named by its index in the objects array, not by its id: widget 23
            // points to frame 20 and lies at x 270 relative to it. The style here is JSON text
            // inside a string, hence the escaped quotes, whereas shapes and texts carry it as an
            // object.
            objects += widget(
                "sticker", R"({"_parent":{"index":)" + QByteArray::number(frame)
                               + R"(},"_position":{"schema":"parentOffsetPx","offsetPx":{"x":)"
                               + QByteArray::number(i % 20 * 90) + R"(,"y":120},"containerType":"frame"},)"
                               + R"("size":{"width":199,"height":228},"text":"<p>Note )" + id
                               + R"( with <strong>bold</strong> text</p>","style":"{\"sbc\":\"#fff9b1\",\"fs\":14}"})");
            break;
        case 8:
        case 9:
        case 10:
        case 11:
            objects += widget(
                "shape",
                "{" + canvas
                    + R"(,"size":{"width":120,"height":60},"html":"<p>Box</p>","style":{"st":"3","bc":"#ff0000"}})");
            break;
        case 12:
        case 13:
        case 14:
            objects += widget("text",
                              "{" + canvas + R"(,"text":"<p>Heading text for )" + id + R"(</p>","style":{"fs":"24"}})");
            break;
        case 15:
        case 16:
            objects += widget("image", "{" + canvas + R"(,"size":{"width":300,"height":200},"resource":{"id":")" + id
                                           + R"(","boardId":"","name":"photo.png","width":1200,"height":800}})");
            break;
        default:
            // Both ends are array indices as well. Widget 17 joins sticker 7 to shape 8, while 18
            // and 19 join neighbouring shapes, so the ends stand earlier in the array and within
            // the same group of 20.
            objects += widget("line", R"({"primary":{"widgetIndex":)" + QByteArray::number(i - 10)
                                          + R"(,"point":{"x":1,"y":0.5}},"secondary":{"widgetIndex":)"
                                          + QByteArray::number(i - 9)
                                          + R"(,"point":{"x":0,"y":0.5}},"points":[],"style":{"lt":"1"}})");
        }
    }
    objects += "]";
    return R"({"version":2,"boardId":"uXjVbench=","type":"clipboard","data":{"objects":)" + objects + "}}";
}

// Builds a payload once per size and keeps it for the whole run. The returned reference stays
// valid when further sizes are added, because std::map does not move its nodes.
const QByteArray& samplePayload(int count)
{
    static std::map<int, QByteArray> payloads;
    auto it = payloads.find(count);
    if (it == payloads.end())
        it = payloads.emplace(count, capturePayload(count)).first;
    return it->second;
}

void BM_ImportCaptures(benchmark::State& state)
{
    // Holds the captures and the output folder side by side, so written bundles do not land among
    // the folders being imported. Its contents are removed when the function returns.
    QTemporaryDir dir;
    const QString parent = dir.filePath("captures");
    const QByteArray payload = samplePayload(200);
    const QByteArray image(40 * 1024, '\x7f');
    for (int i = 0; i < state.range(0); ++i) {
        // The number is padded to three digits, as in "capture 007", so the names sort in numeric
        // order up to 999.
        const QString folder = QStringLiteral("%1/capture %2").arg(parent).arg(i, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder + "/assets");
        QDir().mkpath(folder + "/raw");
        // Id and title differ per folder (uXjV7= and Board 7), although the payload is the same in
        // each.
        zuvo::writeFileAtomically(
            folder + "/meta.json",
            QStringLiteral(R"({"contentId":"uXjV%1=","title":"Board %1","team":"Core"})").arg(i).toUtf8());
        zuvo::writeFileAtomically(folder + "/payload.json", payload);
        zuvo::writeFileAtomically(folder + "/raw/clipboard.html", "<html>copied</html>");
        zuvo::writeFileAtomically(folder + "/assets/3458764500000015.png", image);
    }
    const zuvo::CaptureImporter importer;
    for (auto _ : state) {
        // Every run after the first replaces the bundles it wrote before.
        const auto results = importer.importCaptures(parent, dir.filePath("out"));
        // Testing the size first keeps back() off a list that came out short. An argument of 0
        // would still reach it with an empty list, so the count must be at least 1.
        if (results.size() != static_cast<std::size_t>(state.range(0))
            || results.back().status.kind != zuvo::CaptureImportResult::Status::Kind::imported)
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(results);
    }
    // The reported rate counts capture folders, not widgets.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DecodeMiroPayload(benchmark::State& state)
{
    const QByteArray& payload = samplePayload(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The board is destroyed at the end of each pass, so freeing it is part of the time, here
        // and in BM_DecodeCaptureBoard.
        zuvo::Board board = zuvo::decodeMiroPayload(payload, QStringLiteral("Board"));
        benchmark::DoNotOptimize(board);
    }
}

// The board decoder on the board the payload gives (same items, same widget data).
void BM_DecodeCaptureBoard(benchmark::State& state)
{
    // Decoding the payload and encoding the board happen once, before the timed loop.
    const QByteArray bytes = zuvo::encodeBoard(
        zuvo::decodeMiroPayload(samplePayload(static_cast<int>(state.range(0))), QStringLiteral("Board")));
    for (auto _ : state) {
        zuvo::Board board = zuvo::decodeBoard(bytes);
        benchmark::DoNotOptimize(board);
    }
}

// The text starts with a byte order mark and ends its rows with CRLF. The description cell holds a
// comma, a bare line feed and doubled quotes, so a row spans two physical lines and cannot be
// split on line ends alone.
QString csvExport(int rows)
{
    QString text = QStringLiteral("\uFEFFTitle,Status,Description,Start Date,End Date,Priority,Team,Tags\r\n");
    const char* statuses[] = {"To Do", "Doing", "Done", "Blocked", "doing"};
    // Row 4 gets status "doing", which differs from "Doing" only in case, and day 05 in both
    // dates. Days stay within 1 to 28, so the February date is valid too.
    for (int i = 0; i < rows; ++i)
        text += QStringLiteral("Task %1,%2,\"Line one, with comma\nline "
                               "\"\"two\"\"\",2024-01-%3,2024-02-%3T10:00:00Z,High,Core,\"a, b, c\"\r\n")
                    .arg(i)
                    .arg(QLatin1String(statuses[i % 5]))
                    .arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
    return text;
}

void BM_ParseCSV(benchmark::State& state)
{
    const QString text = csvExport(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Held by pointer so that reset() can free the rows while the clock is paused; a plain
        // local would be freed inside the timed part.
        auto table = std::make_unique<zuvo::CSVTable>(zuvo::parseCSV(text));
        benchmark::DoNotOptimize(table);
        // Freeing the rows is not part of reading them.
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
}

void BM_KanbanColumnsFromCSV(benchmark::State& state)
{
    const QString text = csvExport(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Reads the same text as BM_ParseCSV, but freeing the columns is counted here.
        auto columns = zuvo::kanbanColumnsFromCSV(text);
        benchmark::DoNotOptimize(columns);
    }
}

// Builds a title line without tabs, an optional header and rows of six cells, unquoted.
QString tabTable(int rows, bool header)
{
    QString text = QStringLiteral("Sprint 12\n");
    if (header)
        text += QStringLiteral("Task\tStatus\tOwner\tPriority\tNotes\tDue\n");
    const char* statuses[] = {"Open", "Doing", "Done", "Review"};
    const char* priorities[] = {"High", "low", "Medium"};
    const char* owners[] = {"Ann", "Bob", "Cy", "Dee"};
    for (int i = 0; i < rows; ++i) {
        text += QStringLiteral("[ABC-%1]?Fix item %1?Check it\t%2\t%3\t%4\t")
                    .arg(i)
                    .arg(QLatin1String(statuses[i % 4]), QLatin1String(owners[i % 4]),
                         QLatin1String(priorities[i % 3]));
        // Every tenth notes cell holds a line break, so rows are rebuilt.
        text += i % 10 == 0 ? QStringLiteral("First line\nsecond line") : QStringLiteral("Some notes about the task");
        // The break in the notes splits row 0 into a line of five cells and a line of two, "second
        // line" and the date.
        text += QStringLiteral("\t2024-03-%1\n").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
    }
    return text;
}

void parseTable(benchmark::State& state, bool header)
{
    const QString text = tabTable(static_cast<int>(state.range(0)), header);
    for (auto _ : state) {
        auto result = std::make_unique<zuvo::TableParser::Result>(zuvo::TableParser::parse(text));
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
}

void BM_ParseTable(benchmark::State& state) { parseTable(state, true); }
// Without a header the column roles are guessed from the values.
void BM_ParseTableGuessingRoles(benchmark::State& state) { parseTable(state, false); }

} // namespace

// Measured by wall clock, so waiting for the disk counts, which CPU time would leave out.
BENCHMARK(BM_ImportCaptures)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);
// The same 200 widgets as in each imported capture. Keep this count equal to the next benchmark's,
// or the two decoders no longer read the same items.
BENCHMARK(BM_DecodeMiroPayload)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeCaptureBoard)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseCSV)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KanbanColumnsFromCSV)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTable)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTableGuessingRoles)->Arg(10000)->Unit(benchmark::kMillisecond);
