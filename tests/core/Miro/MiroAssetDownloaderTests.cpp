#include "DownloaderTestSupport.h"

#include "support/TempDir.h"

#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;
using Kind = MiroAssetEvent::Kind;

namespace {

using namespace std::chrono_literals;

class DownloaderTest : public ::testing::Test {
protected:
    std::shared_ptr<MiroAssetDownloader> makeDownloader(MiroAssetDownloader::Delays delays = {30ms, 60ms},
                                                        qint64 cap = MiroRequest::defaultMaxBodyBytes)
    {
        return std::make_shared<MiroAssetDownloader>(transport, session, std::move(delays), fakeService(server), cap);
    }

    QString assets() const { return dir.file("assets"); }

    QStringList folderEntries() const
    {
        return QDir(assets()).entryList(QDir::Files, QDir::Name);
    }

    std::vector<FakeRequest> imageRequests() const
    {
        std::vector<FakeRequest> found;
        for (const FakeRequest& request : server.requests())
            if (request.path.startsWith("/img/"))
                found.push_back(request);
        return found;
    }

    FakeMiroServer server;
    TempDir dir;
    std::shared_ptr<QtNetworkMiroTransport> transport = fakeTransport(server);
    std::shared_ptr<FixedSession> session = std::make_shared<FixedSession>(QStringLiteral("sid=1"));
    std::shared_ptr<MiroAssetDownloader> downloader = makeDownloader();
};

TEST_F(DownloaderTest, ImagesAlreadyInTheFolderAreNeitherFetchedNorReported)
{
    dir.write("assets/a.png", "x");
    dir.write("assets/b.jpeg", "x");
    const DownloadRun run = downloadNow(*downloader, imagesOf({"a", "b"}), assets());
    EXPECT_EQ(run.result, MiroDownloadResult{});
    EXPECT_TRUE(run.events.empty());
    EXPECT_EQ(session->asked, 0);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(DownloaderTest, WithoutASessionEveryImageNeedsASignIn)
{
    session->value.reset();
    const DownloadRun run = downloadNow(*downloader, imagesOf({"a", "b"}), assets());
    EXPECT_TRUE(run.result.needsSignIn);
    EXPECT_EQ(run.result.failures,
              (std::map<QString, QString>{{"a", "Not signed in to Miro"}, {"b", "Not signed in to Miro"}}));
    EXPECT_TRUE(run.events.empty());
    EXPECT_FALSE(QDir(assets()).exists());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(DownloaderTest, ChunksOfTwentySortedAsTextAndAtMostFourImagesInFlight)
{
    serveMetadataAndImages(server, 40);
    QStringList ids;
    for (int i = 44; i >= 0; --i)
        ids << QStringLiteral("img%1").arg(i);
    const DownloadRun run = downloadNow(*downloader, imagesOf(ids), assets());

    const auto metadata = server.requestsTo(metadataPath("board1"));
    ASSERT_EQ(metadata.size(), 3u);
    QStringList sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(requestedIDs(metadata[0]), sorted.mid(0, 20));
    EXPECT_EQ(requestedIDs(metadata[1]), sorted.mid(20, 20));
    EXPECT_EQ(requestedIDs(metadata[2]), sorted.mid(40));
    for (const FakeRequest& request : metadata)
        EXPECT_TRUE(request.hasCookie);
    for (const FakeRequest& request : imageRequests())
        EXPECT_FALSE(request.hasCookie); // the image host is not the service

    EXPECT_EQ(server.maxInFlight(), 4);
    EXPECT_EQ(run.result.saved.size(), 45u);
    EXPECT_TRUE(run.result.failures.empty());
    EXPECT_EQ(run.eventIDs(Kind::saved).size(), 45u);
    QStringList expectedFiles;
    for (const QString& id : ids)
        expectedFiles << id + ".png";
    std::sort(expectedFiles.begin(), expectedFiles.end());
    EXPECT_EQ(folderEntries(), expectedFiles); // no ".part" left
}

TEST_F(DownloaderTest, TooManyRequestsAndServerErrorsAreRetriedAfterTheDelays)
{
    serveMetadataAndImages(server);
    server.answer("/img/late", {FakeAnswer::withStatus(429), FakeAnswer::ok(pngBytes())});
    server.answer("/img/down", {FakeAnswer::withStatus(503)});
    const DownloadRun run = downloadNow(*downloader, imagesOf({"late", "down"}), assets());

    const auto late = server.requestsTo("/img/late");
    ASSERT_EQ(late.size(), 2u);
    EXPECT_GE(late[1].atMs - late[0].atMs, 30);
    const auto down = server.requestsTo("/img/down");
    ASSERT_EQ(down.size(), 3u);
    EXPECT_GE(down[1].atMs - down[0].atMs, 30);
    EXPECT_GE(down[2].atMs - down[1].atMs, 60);
    EXPECT_EQ(run.result.saved, std::vector<QString>{"late"});
    EXPECT_EQ(run.result.failures, (std::map<QString, QString>{{"down", "HTTP 503"}}));
    EXPECT_FALSE(run.result.needsSignIn);

    server.clearLog();
    server.answer(metadataPath("board2"), {FakeAnswer::withStatus(503)});
    const DownloadRun metadataDown = downloadNow(*downloader, imagesOf({"x", "y"}, "board2"), assets());
    EXPECT_EQ(server.requestsTo(metadataPath("board2")).size(), 3u);
    EXPECT_EQ(metadataDown.result.failures,
              (std::map<QString, QString>{{"x", "Miro metadata HTTP 503"}, {"y", "Miro metadata HTTP 503"}}));
    EXPECT_TRUE(metadataDown.events.empty());
}

TEST_F(DownloaderTest, RefusedMetadataStopsEveryFurtherRequest)
{
    serveMetadataAndImages(server);
    server.answer(metadataPath("A"), {FakeAnswer::withStatus(401)});
    server.answer(metadataPath("B"), {FakeAnswer::withStatus(401)});
    QStringList many;
    for (int i = 0; i < 25; ++i)
        many << QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0'));
    std::vector<ImageResource> images = imagesOf(many, "A");
    for (const ImageResource& image : imagesOf({"b1"}, "B"))
        images.push_back(image);
    const DownloadRun run = downloadNow(*downloader, images, assets());
    EXPECT_TRUE(run.result.needsSignIn);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(run.result.failures.size(), 20u);
    EXPECT_EQ(run.result.failures.begin()->second, "Miro refused the session");
    EXPECT_TRUE(run.events.empty());
}

TEST_F(DownloaderTest, RefusedImageLetsRunningOnesFinishAndStartsNoMore)
{
    // The other images take long enough that the refusal, answered at once,
    // arrives while they are still running, even on a loaded machine.
    serveMetadataAndImages(server, 1000);
    server.answer("/img/c", {FakeAnswer::withStatus(403)});
    const DownloadRun run = downloadNow(*downloader, imagesOf({"a", "b", "c", "d", "e", "f", "g"}), assets());
    EXPECT_TRUE(run.result.needsSignIn);
    EXPECT_EQ(imageRequests().size(), 4u);
    std::vector<QString> saved = run.result.saved;
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, (std::vector<QString>{"a", "b", "d"}));
    EXPECT_EQ(run.result.failures, (std::map<QString, QString>{{"c", "Miro refused the session"}}));
    EXPECT_EQ(run.eventIDs(Kind::failed), std::vector<QString>{"c"});
}

TEST_F(DownloaderTest, FileNamesFollowTheRecordAndTheBytes)
{
    const QByteArray svg = R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="2" height="2"/>)";
    struct Case {
        QString id;
        QByteArray record; // "meta" member, may be empty
        FakeAnswer answer;
        QString file;      // empty: expected to fail
        QString message;
    };
    const Case cases[] = {
        {"upper", R"(,"meta":{"extension":"PNG"})", FakeAnswer::ok(pngBytes()), "upper.png", ""},
        {"jpeg", R"(,"meta":{"extension":".jpeg"})", FakeAnswer::ok(pngBytes()), "jpeg.jpg", ""},
        {"svg", "", FakeAnswer::ok(svg, "image/svg+xml"), "svg.svgxm", ""},
        {"octet", "", FakeAnswer::ok(pngBytes(), "application/octet-stream"), "octet.octet", ""},
        {"untyped", "", FakeAnswer::ok(pngBytes(), ""), "untyped.bin", ""},
        {"html", "", FakeAnswer::ok("<!DOCTYPE html><html><body>no</body></html>", "image/png"), "",
         "Response was not an image"},
        {"empty", "", FakeAnswer::ok("", "image/png"), "", "Response was not an image"},
        // Pictures Qt cannot decode are kept under their own extension.
        {"heic", "", FakeAnswer::ok(QByteArray("\0\0\0\x18" "ftypheic", 12), "image/heic"), "heic.heic", ""},
        {"avif", R"(,"meta":{"extension":"avif"})", FakeAnswer::ok("not decodable", "image/avif"), "avif.avif", ""},
        {"opaque", "", FakeAnswer::ok("not decodable", "application/octet-stream"), "", "Response was not an image"},
        {"gone", "", FakeAnswer::withStatus(404), "", "HTTP 404"},
        {"tohttp", "", FakeAnswer::redirect(302, "http://127.0.0.1/img/x"), "", "HTTP 302"},
        {"loop", "", FakeAnswer::redirect(307, "/img/loop"), "", "Too many redirects"},
    };
    QByteArray records;
    QStringList ids;
    for (const Case& c : cases) {
        server.answer("/img/" + c.id, {c.answer});
        records += (records.isEmpty() ? "" : ",") + (R"({"id":")" + c.id.toUtf8() + R"(","files":{"original":")"
                                                     + server.url("127.0.0.1", "/img/" + c.id).toEncoded() + "\"}"
                                                     + c.record + "}");
        ids << c.id;
    }
    server.answer(metadataPath("board1"), {FakeAnswer::ok(R"({"data":[)" + records + "]}", "application/json")});
    const DownloadRun run = downloadNow(*downloader, imagesOf(ids), assets());
    QStringList expectedFiles;
    for (const Case& c : cases) {
        if (c.file.isEmpty()) {
            EXPECT_EQ(run.result.failures.at(c.id), c.message) << c.id.toStdString();
        } else {
            expectedFiles << c.file;
            EXPECT_FALSE(run.result.failures.count(c.id)) << c.id.toStdString();
        }
    }
    std::sort(expectedFiles.begin(), expectedFiles.end());
    EXPECT_EQ(folderEntries(), expectedFiles);
}

TEST_F(DownloaderTest, UnsafeIdsAndOriginalsAreRefusedWithoutARequest)
{
    serveMetadataAndImages(server);
    const QString tooLong(129, QLatin1Char('a'));
    const QStringList unsafe{"../evil", "a/b", "a b", "..", tooLong, "x.png"};
    QByteArray records;
    for (const QString& id : unsafe)
        records += R"({"id":")" + id.toUtf8() + R"(","files":{"original":")"
            + server.url("127.0.0.1", "/img/x").toEncoded() + "\"}},";
    for (const char* original : {"http://127.0.0.1/img/y", "file:///etc/hosts", "data:image/png;base64,AAAA"})
        records += R"({"id":"scheme)" + QByteArray::number(records.size()) + R"(","files":{"original":")" + original
            + "\"}},";
    records.chop(1);
    server.answer(metadataPath("board1"), {FakeAnswer::ok(R"({"data":[)" + records + "]}", "application/json")});
    QStringList ids = unsafe;
    const MiroMetadata parsed = parseMiroMetadata(R"({"data":[)" + records + "]}");
    for (const auto& [id, record] : parsed)
        if (id.startsWith("scheme"))
            ids << id;
    const DownloadRun run = downloadNow(*downloader, imagesOf(ids), assets());
    EXPECT_TRUE(imageRequests().empty());
    EXPECT_EQ(run.result.failures.size(), std::size_t(ids.size()));
    EXPECT_EQ(run.result.failures.at("../evil"), "The image id is not a plain file name");
    EXPECT_EQ(run.result.failures.at(tooLong), "The image id is not a plain file name");
    EXPECT_TRUE(folderEntries().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.file("evil.png")));
}

TEST_F(DownloaderTest, BadMetadataAndBadBodiesFailTheirImages)
{
    server.answer(metadataPath("board1"), {FakeAnswer::ok("{not json", "application/json")});
    const DownloadRun bad = downloadNow(*downloader, imagesOf({"a", "b"}), assets());
    EXPECT_EQ(bad.result.failures, (std::map<QString, QString>{{"a", "No original file in Miro metadata"},
                                                               {"b", "No original file in Miro metadata"}}));
    EXPECT_EQ(bad.eventIDs(Kind::failed), (std::vector<QString>{"a", "b"}));

    // A metadata answer that never ends is cut at its cap instead of being held.
    FakeAnswer endless = FakeAnswer::ok(QByteArray(64 * 1024, ' '), "application/json");
    endless.endless = true;
    endless.chunked = true;
    server.answer(metadataPath("board1"), {endless});
    const DownloadRun flood = downloadNow(*downloader, imagesOf({"a"}), assets());
    EXPECT_EQ(flood.result.failures.at("a").toStdString(), "The file is too large");

    dir.write("assets/kept.png", "old");
    serveMetadataAndImages(server, 0, pngBytes(64));
    server.answer(metadataPath("board1"), {});
    FakeAnswer truncated = FakeAnswer::ok(pngBytes(64));
    truncated.truncateAt = 20;
    server.answer("/img/cut", {truncated});
    const DownloadRun cut = downloadNow(*downloader, imagesOf({"cut", "kept"}), assets());
    EXPECT_EQ(cut.result.failures.count("cut"), 1u);
    const auto capped = makeDownloader({}, 100);
    const DownloadRun run = downloadNow(*capped, imagesOf({"big", "kept"}), assets());
    EXPECT_EQ(run.result.failures.at("big").toStdString(), "The file is too large");
    EXPECT_EQ(folderEntries(), QStringList{"kept.png"});
    EXPECT_EQ(dir.read("assets/kept.png"), "old");
}

// Counts the requests the downloader hands to the transport: what the server
// has read by some moment says nothing of what the client had sent by then.
class CountingTransport : public MiroTransport {
public:
    explicit CountingTransport(std::shared_ptr<MiroTransport> inner) : inner_(std::move(inner)) {}
    QCoro::Task<MiroResponse> fetch(MiroRequest request) override
    {
        ++sent;
        return inner_->fetch(std::move(request));
    }
    std::shared_ptr<void> beginRun() override { return inner_->beginRun(); }
    int sent = 0;

private:
    std::shared_ptr<MiroTransport> inner_;
};

TEST_F(DownloaderTest, AfterACancelNoRequestIsSent)
{
    serveMetadataAndImages(server, 60);
    QStringList ids;
    for (int i = 0; i < 30; ++i)
        ids << QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0'));
    auto counting = std::make_shared<CountingTransport>(transport);
    auto counted = std::make_shared<MiroAssetDownloader>(counting, session, MiroAssetDownloader::Delays{30ms, 60ms},
                                                         fakeService(server));
    auto cancellation = std::make_shared<MiroCancellation>();
    int sentAtCancel = 0;
    const DownloadRun run = downloadNow(*counted, imagesOf(ids), assets(), cancellation,
                                        [&](const QString&, const MiroAssetEvent& event) {
                                            if (event.kind == Kind::saved && !cancellation->isCancelled()) {
                                                cancellation->cancel();
                                                sentAtCancel = counting->sent;
                                            }
                                        });
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    EXPECT_EQ(counting->sent, sentAtCancel);
    EXPECT_LE(server.requests().size(), std::size_t(counting->sent));
    // Fetches that had finished before the cancel still count; nothing new starts.
    EXPECT_GE(run.result.saved.size(), 1u);
    EXPECT_LE(run.result.saved.size(), MiroAssetDownloader::maxConcurrentImages);
    EXPECT_LE(run.result.saved.size() + run.result.failures.size(), MiroAssetDownloader::maxConcurrentImages);
    for (const QString& name : folderEntries())
        EXPECT_FALSE(name.endsWith(".part"));
}

TEST_F(DownloaderTest, ATimedOutRequestIsNotTriedAgain)
{
    serveMetadataAndImages(server);
    FakeAnswer slow = FakeAnswer::ok(pngBytes());
    slow.delayMs = 1500;
    server.answer("/img/slow", {slow});
    auto quick = std::make_shared<MiroAssetDownloader>(fakeTransport(server, 200ms), session,
                                                       MiroAssetDownloader::Delays{30ms, 60ms}, fakeService(server));
    const DownloadRun run = downloadNow(*quick, imagesOf({"slow"}), assets());
    EXPECT_EQ(server.requestsTo("/img/slow").size(), 1u);
    EXPECT_EQ(run.result.failures.at("slow").toStdString(), "The request timed out");
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(DownloaderTest, OneIdTwiceInABoardOnceAndUnderTwoBoardsTwice)
{
    serveMetadataAndImages(server);
    std::vector<ImageResource> images = imagesOf({"same", "same"}, "A");
    for (const ImageResource& image : imagesOf({"same"}, "B"))
        images.push_back(image);
    const DownloadRun run = downloadNow(*downloader, images, assets());
    EXPECT_EQ(run.result.saved, (std::vector<QString>{"same", "same"}));
    EXPECT_EQ(imageRequests().size(), 2u);
    EXPECT_EQ(folderEntries(), QStringList{"same.png"});
}

} // namespace
