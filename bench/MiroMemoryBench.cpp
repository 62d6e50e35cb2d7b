// Memory held while four Miro answers never end, against the loopback fake:
// four image originals streamed to their files at once (capped at 64 MiB
// each), and four metadata answers kept in memory at once (four boards asked
// for by four downloads). Reports the peak resident memory above the start.
#include "BenchSmoke.h"
#include "core/Miro/Assets/MiroAssetDownloader.h"
#include "core/Miro/Transport/QtNetworkMiroTransport.h"

#ifdef ZUVO_HAS_FAKE_MIRO
#include "support/FakeMiroServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <fstream>
#include <string>

namespace {

using namespace zuvo;
using zuvo::test::FakeAnswer;
using zuvo::test::FakeMiroServer;
using zuvo::test::FakeRequest;

class BenchCookie : public MiroSessionProviding {
public:
    QCoro::Task<std::optional<QString>> cookieHeader() override { co_return QStringLiteral("sid=bench"); }
};

// A "Vm...:" line of /proc/self/status, in KiB.
qint64 statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stoll(line.substr(prefix.size()));
    return 0;
}

// Makes the peak resident size start again from the current one.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

FakeAnswer endlessAnswer(QByteArray contentType)
{
    FakeAnswer answer = FakeAnswer::ok(QByteArray(64 * 1024, 'x'), std::move(contentType));
    answer.endless = true;
    answer.chunked = true;
    return answer;
}

// Metadata whose originals are endless, or metadata that is endless itself.
void serveEndless(FakeMiroServer& server, bool endlessMetadata)
{
    server.setHandler([&server, endlessMetadata](const FakeRequest& request) -> std::optional<FakeAnswer> {
        if (request.path.endsWith(QLatin1String("/resources/batch/meta"))) {
            if (endlessMetadata)
                return endlessAnswer("application/json");
            QByteArray records;
            for (const auto& [key, id] : QUrlQuery(request.query).queryItems(QUrl::FullyDecoded))
                records += QByteArray(records.isEmpty() ? "" : ",") + R"({"id":")" + id.toUtf8()
                           + R"(","files":{"original":")" + server.url("127.0.0.1", "/img/" + id).toEncoded()
                           + R"("}})";
            return FakeAnswer::ok(R"({"data":[)" + records + "]}", "application/json");
        }
        return endlessAnswer("image/png");
    });
}

void BM_FourEndlessBodies(benchmark::State& state)
{
    const bool endlessMetadata = state.range(0) == 1;
    FakeMiroServer server;
    serveEndless(server, endlessMetadata);
    const MiroService service{QStringLiteral("localhost"), server.port()};
    auto transport = std::make_shared<QtNetworkMiroTransport>(service, FakeMiroServer::trustedCertificates());
    auto downloader = std::make_shared<MiroAssetDownloader>(
        transport, std::make_shared<BenchCookie>(), MiroAssetDownloader::Delays{}, service, qint64(64) * 1024 * 1024);
    double peakMiB = 0;
    std::size_t failed = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        const qint64 before = statusKiB("VmRSS");
        resetPeak();
        std::vector<QCoro::Task<MiroDownloadResult>> runs;
        if (endlessMetadata) {
            for (int i = 0; i < 4; ++i)
                runs.push_back(downloader->download(
                    {ImageResource{QStringLiteral("m%1").arg(i), QStringLiteral("board%1").arg(i), {}, {}, {}}},
                    dir.filePath(QStringLiteral("assets%1").arg(i)), {}, nullptr));
        } else {
            std::vector<ImageResource> images;
            for (int i = 0; i < 4; ++i)
                images.push_back(ImageResource{QStringLiteral("img%1").arg(i), QStringLiteral("board"), {}, {}, {}});
            runs.push_back(downloader->download(images, dir.filePath(QStringLiteral("assets")), {}, nullptr));
        }
        failed = 0;
        for (QCoro::Task<MiroDownloadResult>& run : runs)
            failed += QCoro::waitFor(std::move(run)).failures.size();
        peakMiB = std::max(peakMiB, double(statusKiB("VmHWM") - before) / 1024.0);
    }
    state.counters["peakGrowthMiB"] = peakMiB;
    state.counters["failed"] = double(failed); // every endless body ends at its cap
}
BENCHMARK(BM_FourEndlessBodies)
    ->ArgName("metadata")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zuvo::bench::iterations(2))
    ->UseRealTime();

} // namespace
#endif
