// Miro downloads against the loopback fake of the service: a run of many images
// through the real transport and downloader, and the cost of relisting the
// assets folder after every saved image as the paste model does.
#include "BenchSmoke.h"
#include "core/Miro/Assets/MiroAssetDownloader.h"
#include "core/Miro/Assets/MiroAssetListing.h"
#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Transport/QtNetworkMiroTransport.h"
#include "core/Model/Files/AssetStore.h"

#ifdef ZUVO_HAS_FAKE_MIRO
#include "FakeMiroImages.h"
#include "support/FakeMiroServer.h"
#endif

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <map>

namespace {

using namespace zuvo;

class FixedCookie : public MiroSessionProviding {
public:
    QCoro::Task<std::optional<QString>> cookieHeader() override { co_return QStringLiteral("sid=bench"); }
};

#ifdef ZUVO_HAS_FAKE_MIRO
using zuvo::test::FakeAnswer;
using zuvo::test::FakeMiroServer;

// A PNG padded to the given size: recognised by its header like a real photo.
QByteArray imageOfSize(qsizetype size)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    bytes.append(QByteArray(std::max<qsizetype>(0, size - bytes.size()), '\0'));
    return bytes;
}

// 200 KB images, each answered after 50 ms: at four at a time the floor is
// count / 4 x 50 ms (2.5 s for 200).
void BM_DownloadImages(benchmark::State& state)
{
    const int count = int(state.range(0));
    FakeMiroServer server;
    const QByteArray image = imageOfSize(200 * 1024);
    serveBenchImages(server, image, 50);
    auto transport = std::make_shared<QtNetworkMiroTransport>(MiroService{"localhost", server.port()},
                                                              FakeMiroServer::trustedCertificates());
    auto downloader = std::make_shared<MiroAssetDownloader>(transport, std::make_shared<FixedCookie>(),
                                                            MiroAssetDownloader::Delays{},
                                                            MiroService{"localhost", server.port()});
    std::vector<ImageResource> images;
    for (int i = 0; i < count; ++i)
        images.push_back(ImageResource{QStringLiteral("img%1").arg(i, 4, 10, QLatin1Char('0')), "board", {}, {}, {}});

    int maxProgress = 0;
    std::size_t saved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        std::map<QString, int> progress;
        state.ResumeTiming();
        const MiroDownloadResult result = QCoro::waitFor(downloader->download(
            images, dir.filePath("assets"),
            [&](const QString& id, const MiroAssetEvent& event) {
                if (event.kind == MiroAssetEvent::Kind::progress)
                    ++progress[id];
            },
            nullptr));
        saved = result.saved.size();
        for (const auto& [id, events] : progress)
            maxProgress = std::max(maxProgress, events);
    }
    state.counters["saved"] = double(saved);
    state.counters["maxProgressEventsPerImage"] = maxProgress;
    state.counters["maxInFlight"] = server.maxInFlight();
}
BENCHMARK(BM_DownloadImages)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zuvo::bench::iterations(3))
    ->UseRealTime();
#endif

// The paste model lists the assets folder once after every saved image; the
// generic AssetStore listing is measured beside it for comparison.
template <typename List> void relistAfterEachImage(benchmark::State& state, List list)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        List fresh = list; // an index starts empty each round
        state.ResumeTiming();
        std::size_t listed = 0;
        for (int i = 0; i < count; ++i) {
            state.PauseTiming();
            QFile file(dir.filePath(QStringLiteral("3458764%1.png").arg(i, 6, 10, QLatin1Char('0'))));
            file.open(QIODevice::WriteOnly);
            file.write("x");
            file.close();
            state.ResumeTiming();
            listed += fresh(dir.path());
        }
        benchmark::DoNotOptimize(listed);
    }
}

void BM_RelistAssetsAfterEachImage(benchmark::State& state)
{
    relistAfterEachImage(state, [index = MiroAssetIndex()](const QString& folder) mutable {
        index.relist(folder);
        return index.store().files.size();
    });
}
BENCHMARK(BM_RelistAssetsAfterEachImage)
    ->Arg(zuvo::bench::size(2000, 100))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_RelistAssetStoreAfterEachImage(benchmark::State& state)
{
    relistAfterEachImage(state, [](const QString& folder) { return AssetStore(folder).files.size(); });
}
BENCHMARK(BM_RelistAssetStoreAfterEachImage)
    ->Arg(zuvo::bench::size(2000, 100))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
