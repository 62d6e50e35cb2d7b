// The backup's file writes and its overlap: saving the manifest and summary of
// a large backup, and a run of three boards against the loopback fake where
// each capture and each image answer is slow, so the wall time shows whether
// downloads run while the next board is captured.
#include "BenchSmoke.h"
#include "core/Backup/MiroBackupRunner.h"
#include "core/Library/Environment/AppEnvironment.h"
#include "core/Miro/Assets/MiroAssetDownloader.h"
#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Transport/MiroWait.h"
#include "core/Miro/Transport/QtNetworkMiroTransport.h"

#ifdef ZUVO_HAS_FAKE_MIRO
#include "FakeMiroImages.h"
#include "support/FakeMiroServer.h"
#endif

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

namespace {

using namespace zuvo;

// Every field but the timestamp is worked out from the index, so two calls with one count describe
// the same boards. The different moduli mix the cases: records with and without a space, done and
// incomplete, with and without missing images.
MiroBackupManifest largeManifest(int count)
{
    MiroBackupManifest manifest{QDateTime::currentDateTimeUtc(), {}};
    for (int i = 0; i < count; ++i) {
        MiroBackupRecord r;
        // Pads the index with zeros to six digits, so 42 gives uXjV000042= and ids keep one length
        // up to index 999999.
        r.board.id = QStringLiteral("uXjV%1=").arg(i, 6, 10, QLatin1Char('0'));
        r.board.title = QStringLiteral("Board number %1 of the team").arg(i);
        r.board.teamName = QStringLiteral("Team %1").arg(i % 7);
        if (i % 3)
            r.board.spaceName = QStringLiteral("Space %1").arg(i % 11);
        // The month runs from 01 to 12 and starts again: index 11 gives 12, index 12 gives 01.
        r.board.lastModifiedAt = QStringLiteral("2026-%1-01T10:00:00Z").arg(1 + i % 12, 2, 10, QLatin1Char('0'));
        r.board.ownerName = QStringLiteral("Owner %1").arg(i % 5);
        // Indexes divisible by 4 are incomplete, and the same test below gives those records their
        // two missing images, so status and list agree.
        r.status = i % 4 ? MiroBackupStatus::done : MiroBackupStatus::incomplete;
        r.path = QStringLiteral("Team/Space/Board-%1.zuvo").arg(i);
        r.itemCount = 120 + i;
        r.countsByKind = {{QStringLiteral("sticker"), 100}, {QStringLiteral("image"), 20 + i % 10}};
        if (i % 4 == 0)
            r.missingImages = {QStringLiteral("3458764512345"), QStringLiteral("3458764512346")};
        manifest.records.push_back(std::move(r));
    }
    return manifest;
}

// The manifest is built before the loop, so only save() is timed. All iterations write to one
// folder.
void BM_ManifestSave(benchmark::State& state)
{
    const MiroBackupManifest manifest = largeManifest(int(state.range(0)));
    QTemporaryDir dir;
    for (auto _ : state)
        manifest.save(dir.filePath("Zuvo Backup"));
}
BENCHMARK(BM_ManifestSave)->Arg(1000)->Unit(benchmark::kMillisecond);

#ifdef ZUVO_HAS_FAKE_MIRO
using zuvo::test::FakeAnswer;
using zuvo::test::FakeMiroServer;

class FixedCookie : public MiroSessionProviding {
public:
    QCoro::Task<std::optional<QString>> cookieHeader() override { co_return QStringLiteral("sid=bench"); }
};

// Clipboard HTML with one image widget per id: the payload's bytes shifted up
// by 59 in base64 between the block markers.
QString boardHTML(const QStringList& ids)
{
    // JSON objects joined by commas. Each takes its index as widget id and the caller's id as
    // image resource id; positions and sizes are all alike.
    QByteArray objects;
    for (int i = 0; i < ids.size(); ++i) {
        if (i)
            objects += ',';
        objects += R"({"id":)" + QByteArray::number(i) + R"(,"widgetData":{"type":"image","json":{"_position":)"
                   + R"({"schema":"canvasOffsetPx","offsetPx":{"x":0,"y":0}},"size":{"width":10,"height":10},)"
                   + R"("resource":{"id":")" + ids[i].toUtf8() + R"("}}}})";
    }
    QByteArray payload = R"({"version":2,"data":{"boardId":"uXjVbench=","objects":[)" + objects + "]}}";
    // The cast matters where char is signed: a negative value would give a negative remainder. '{'
    // is 123 and becomes 182; a byte of 200 becomes 259 and wraps to 3.
    for (char& c : payload)
        c = char((static_cast<unsigned char>(c) + 59) % 256);
    return QStringLiteral("<span data-meta=\"<--(miro-data-v1)") + QString::fromLatin1(payload.toBase64())
           + QStringLiteral("(/miro-data-v1)-->\"></span>");
}

class SlowCapturer : public MiroBoardCapturing {
public:
    // The id is taken by value, so the coroutine keeps its own copy while it is suspended in the
    // wait.
    QCoro::Task<QString> captureBoard(QString boardID, std::shared_ptr<MiroCancellation> cancellation) override
    {
        QCoro::Task<void> waiting = waitCancellably(delay, cancellation);
        co_await std::move(waiting);
        // The image ids begin with the board's id, so no two boards in the run share an image.
        QString html = boardHTML({boardID + "i1", boardID + "i2", boardID + "i3", boardID + "i4"});
        co_return html;
    }
    std::chrono::milliseconds delay{300};
};

// Three boards, 300 ms per capture, four images per board answered after
// 300 ms: captures alone take 0.9 s and downloads alone 0.9 s; with the
// overlap the run takes about 1.2 s rather than 1.8 s.
void BM_BackupRunOverlap(benchmark::State& state)
{
    FakeMiroServer server;
    // A tiny picture encoded in memory. The inner scope ends the buffer's use of these bytes
    // before they are handed to the server.
    QByteArray png;
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    serveBenchImages(server, png, 300);
    const MiroService service{"localhost", server.port()};
    // Transport and downloader are built once and serve all iterations; only the library and the
    // target folder are new each time.
    auto transport = std::make_shared<QtNetworkMiroTransport>(service, FakeMiroServer::trustedCertificates());
    auto downloader = std::make_shared<MiroAssetDownloader>(transport, std::make_shared<FixedCookie>(),
                                                            MiroAssetDownloader::Delays{}, service);
    std::vector<MiroBoardSummary> boards;
    for (int i = 0; i < 3; ++i) {
        MiroBoardSummary b;
        b.id = QStringLiteral("uXjVb%1=").arg(i);
        b.title = QStringLiteral("Board %1").arg(i);
        b.teamName = QStringLiteral("Team");
        boards.push_back(b);
    }
    for (auto _ : state) {
        // A fresh folder and environment keep one iteration's boards from being found by the next;
        // making them is not timed.
        state.PauseTiming();
        QTemporaryDir dir;
        AppEnvironment environment(true);
        const MiroBackupRunner runner{std::make_shared<SlowCapturer>(), downloader, environment.libraryService(),
                                      [] { return QDateTime::currentDateTimeUtc(); }};
        state.ResumeTiming();
        // With overlap the captures end near 0.3, 0.6 and 0.9 s, and the last board's images
        // arrive 0.3 s later, near 1.2 s.
        QCoro::waitFor(runner.run(boards, dir.path(), {}, std::make_shared<MiroCancellation>()));
    }
    // Three captures plus three rounds of downloads, 1800 ms: the time without overlap, printed
    // beside the measured one for comparison.
    state.counters["sumOfStepsMs"] = 3 * 300 + 3 * 300;
}
// Nearly all the time is spent waiting, which CPU time would not show, hence real time. The
// iteration count is fixed because each run takes over a second.
BENCHMARK(BM_BackupRunOverlap)->Unit(benchmark::kMillisecond)->Iterations(zuvo::bench::iterations(3))->UseRealTime();
#endif

} // namespace
