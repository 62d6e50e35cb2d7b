// Reading, writing and copying whole boards of 10,000 items; reading and
// decoding the board.json of 100 notes of 100,000 style runs each (200 MB,
// BM_OpenHostileText's), against a read of the file into memory made ready.
#include "BoardGenerator.h"
#include "HostileBoards.h"

#include "core/Model/Files/AtomicFile.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Files/FileBoardStore.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

const zuvo::Board& sampleBoard(int items)
{
    static std::map<int, zuvo::Board> boards;
    auto it = boards.find(items);
    if (it == boards.end())
        it = boards.emplace(items, zuvo::generateBoard(items, 42)).first;
    return it->second;
}

const QByteArray& sampleBytes(int items)
{
    static std::map<int, QByteArray> bytes;
    auto it = bytes.find(items);
    if (it == bytes.end())
        it = bytes.emplace(items, zuvo::encodeBoard(sampleBoard(items))).first;
    return it->second;
}

// A board as the document holds it after opening: decoded from its file, so its
// strings lie together in memory the way a saved board's do.
const zuvo::Board& openedBoard(int items)
{
    static std::map<int, zuvo::Board> boards;
    auto it = boards.find(items);
    if (it == boards.end())
        it = boards.emplace(items, zuvo::decodeBoard(sampleBytes(items))).first;
    return it->second;
}

void BM_DecodeBoard(benchmark::State& state)
{
    const QByteArray& bytes = sampleBytes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto board = std::make_unique<zuvo::Board>(zuvo::decodeBoard(bytes));
        benchmark::DoNotOptimize(board);
        // Freeing the board is not part of decoding.
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The floor for decoding: simdjson's own DOM parse of the same bytes, with a
// parser kept between runs as simdjson recommends.
void BM_SimdjsonParse(benchmark::State& state)
{
    const QByteArray& bytes = sampleBytes(static_cast<int>(state.range(0)));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(bytes.constData(), static_cast<std::size_t>(bytes.size())).get(root)) {
            state.SkipWithError("simdjson failed");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Saving an open board.
void BM_EncodeBoard(benchmark::State& state)
{
    const zuvo::Board& board = openedBoard(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QByteArray bytes = zuvo::encodeBoard(board);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * sampleBytes(static_cast<int>(state.range(0))).size());
}

// The edit history keeps whole boards; a copy shares all item data.
void BM_CopyBoard(benchmark::State& state)
{
    const zuvo::Board& board = sampleBoard(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        zuvo::Board copy = board;
        benchmark::DoNotOptimize(copy);
    }
}

// Writing a saved board's bytes to its file: the store's own atomic writer
// (a new file renamed over the name, never through a link) ...
void BM_WriteFileAtomically(benchmark::State& state)
{
    const QByteArray& bytes = sampleBytes(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("board.json"));
    for (auto _ : state)
        zuvo::writeFileAtomically(path, bytes);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// ... against Qt's QSaveFile, which it replaced, on the same bytes.
void BM_WriteWithQSaveFile(benchmark::State& state)
{
    const QByteArray& bytes = sampleBytes(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("board.json"));
    for (auto _ : state) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            state.SkipWithError("QSaveFile failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Importing a bundle folder: its board.json is read and decoded, then the
// folder with its images is copied into the board root through ".partial".
void BM_ImportBundle(benchmark::State& state)
{
    QTemporaryDir dir;
    zuvo::BundleFiles assets;
    for (int i = 0; i < state.range(0); ++i)
        assets.emplace(QStringLiteral("image%1.png").arg(i), QByteArray(64 * 1024, char(i)));
    const QString source = dir.filePath(QStringLiteral("Source.zuvo"));
    zuvo::writeBoardBundle(sampleBoard(1000), {{QStringLiteral("payload.json"), "{}"}}, assets, source);
    zuvo::FileBoardStore store(dir.filePath(QStringLiteral("Boards")));
    for (auto _ : state) {
        const QUuid id = QUuid::createUuid();
        store.importBundle(source, id);
        state.PauseTiming();
        store.deleteBundle(id);
        state.ResumeTiming();
    }
}

// The board.json of the style-runs board, written once to a file of its own.
const QString& hostileBoardFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("board.json"));
        zuvo::writeFileAtomically(file, zuvo::encodeBoard(zuvo::bench::hostileNoteBoard(zuvo::bench::styleRuns())));
        return file;
    }();
    return path;
}

void BM_ReadWholeFile(benchmark::State& state)
{
    const QString& path = hostileBoardFile();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray read = zuvo::readWholeFile(path);
        bytes += read.size();
        benchmark::DoNotOptimize(read.constData());
    }
    state.SetBytesProcessed(bytes);
}

// The floor: the same file read in one call into a buffer of its size,
// allocated and touched before.
void BM_ReadFileFloor(benchmark::State& state)
{
    const QByteArray path = hostileBoardFile().toLocal8Bit();
    const std::size_t size = std::size_t(QFileInfo(hostileBoardFile()).size()) + 1;
    const std::unique_ptr<char[]> buffer(new char[size]);
    std::fill(buffer.get(), buffer.get() + size, 1);
    qint64 bytes = 0;
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        const ssize_t n = fd < 0 ? -1 : ::read(fd, buffer.get(), size);
        if (fd >= 0)
            ::close(fd);
        if (n <= 0) {
            state.SkipWithError("read failed");
            break;
        }
        bytes += n;
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(bytes);
}

// Decoding the file's bytes as read (in place), or from a padded copy as
// bytes from anywhere else are.
void decodeHostileBoard(benchmark::State& state, bool inPlace)
{
    const QByteArray bytes = zuvo::readWholeFile(hostileBoardFile());
    for (auto _ : state) {
        auto board = std::make_unique<zuvo::Board>(inPlace ? zuvo::decodeBoardFile(bytes)
                                                           : zuvo::decodeBoard(QByteArrayView(bytes)));
        benchmark::DoNotOptimize(board);
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_DecodeHostileBoardCopied(benchmark::State& state) { decodeHostileBoard(state, false); }
void BM_DecodeHostileBoardInPlace(benchmark::State& state) { decodeHostileBoard(state, true); }

} // namespace

BENCHMARK(BM_ReadWholeFile)->Name("BM_ReadWholeFile/StyleRuns")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFileFloor)->Name("BM_ReadFileFloor/StyleRuns")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeHostileBoardCopied)->Name("BM_DecodeHostileBoard/StyleRuns/Copied")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeHostileBoardInPlace)->Name("BM_DecodeHostileBoard/StyleRuns/InPlace")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFileAtomically)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteWithQSaveFile)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBundle)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBoard)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimdjsonParse)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeBoard)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyBoard)->Arg(10000)->Unit(benchmark::kMicrosecond);
