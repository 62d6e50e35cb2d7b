/*
 * Runs whole downloads against the loopback server and compares the returned result, the reported
 * events, the files left in the folder and the requests that were sent. A run first asks for
 * metadata in chunks, then fetches the pictures the records point at and stores them under names
 * made from id and extension. Tests script single paths with server.answer before a run and leave
 * the rest to the general handler. Several tests run more than once on the same folder, and there
 * the files left by the first run decide what the next one asks for, so the order of the runs
 * matters.
 */
#include "DownloaderTestSupport.h"

#include "support/TempDir.h"

#include "core/Miro/Assets/MiroAssetListing.h"

#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;
using Kind = MiroAssetEvent::Kind;

namespace {

using namespace std::chrono_literals;

// GoogleTest builds this fixture afresh for each test, so a test starts with its own server log,
// temporary folder and session.
class DownloaderTest : public ::testing::Test {
protected:
    // The delays are the waits between tries: two of them allow three tries in all. The cap limits
    // the size of a body in bytes.
    std::shared_ptr<MiroAssetDownloader> makeDownloader(MiroAssetDownloader::Delays delays = {30ms, 60ms},
                                                        qint64 cap = MiroRequest::defaultMaxBodyBytes)
    {
        return std::make_shared<MiroAssetDownloader>(transport, session, std::move(delays), fakeService(server), cap);
    }

    QString assets() const { return dir.file("assets"); }

    // Sorted by name, so expected lists must be in that order too. Unfinished ".part" files are
    // listed as well, which lets a test notice leftovers.
    QStringList folderEntries() const { return QDir(assets()).entryList(QDir::Files, QDir::Name); }

    // Leaves out the metadata requests, and keeps the order of the server's log.
    std::vector<FakeRequest> imageRequests() const
    {
        std::vector<FakeRequest> found;
        for (const FakeRequest& request : server.requests())
            if (request.path.startsWith("/img/"))
                found.push_back(request);
        return found;
    }

    // The order of these members matters: the transport is made from the server, and
    // makeDownloader reads the transport, the session and the server. Moving the downloader up
    // would build it from members that do not exist yet.
    FakeMiroServer server;
    TempDir dir;
    std::shared_ptr<QtNetworkMiroTransport> transport = fakeTransport(server);
    std::shared_ptr<FixedSession> session = std::make_shared<FixedSession>(QStringLiteral("sid=1"));
    std::shared_ptr<MiroAssetDownloader> downloader = makeDownloader();
};

TEST_F(DownloaderTest, ImagesAlreadyInTheFolderAreNeitherFetchedNorReported)
{
    // The contents are no pictures and the extensions differ, yet both files count as present: the
    // id in the name decides, not the bytes.
    dir.write("assets/a.png", "x");
    dir.write("assets/b.jpeg", "x");
    const DownloadRun run = downloadNow(*downloader, imagesOf({"a", "b"}), assets());
    EXPECT_EQ(run.result, MiroDownloadResult{});
    EXPECT_TRUE(run.events.empty());
    // The folder is looked at before the session, so a run with nothing to fetch works for a
    // signed-out user too.
    EXPECT_EQ(session->asked, 0);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(DownloaderTest, WithoutASessionEveryImageNeedsASignIn)
{
    // The downloader shares this session object, so the change reaches it although it was built
    // earlier.
    session->value.reset();
    const DownloadRun run = downloadNow(*downloader, imagesOf({"a", "b"}), assets());
    EXPECT_TRUE(run.result.needsSignIn);
    EXPECT_EQ(run.result.failures,
              (std::map<QString, QString>{{"a", "Not signed in to Miro"}, {"b", "Not signed in to Miro"}}));
    // Without a session the run ends before any picture starts: the failures stand in the result,
    // but no event is sent and the folder is not even created.
    EXPECT_TRUE(run.events.empty());
    EXPECT_FALSE(QDir(assets()).exists());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(DownloaderTest, ChunksOfTwentySortedAsTextAndAtMostFourImagesInFlight)
{
    // The delay makes the image requests overlap; with instant answers the limit of four might
    // never be reached.
    serveMetadataAndImages(server, 40);
    QStringList ids;
    // Given in falling order, so that the sorted requests below must be the downloader's own work.
    for (int i = 44; i >= 0; --i)
        ids << QStringLiteral("img%1").arg(i);
    const DownloadRun run = downloadNow(*downloader, imagesOf(ids), assets());

    const auto metadata = server.requestsTo(metadataPath("board1"));
    // 45 ids make chunks of 20, 20 and 5.
    ASSERT_EQ(metadata.size(), 3u);
    QStringList sorted = ids;
    // Text order puts img10 before img2: the first chunk holds img0, img1, img10 to img19, img2
    // and img20 to img26.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(requestedIDs(metadata[0]), sorted.mid(0, 20));
    EXPECT_EQ(requestedIDs(metadata[1]), sorted.mid(20, 20));
    EXPECT_EQ(requestedIDs(metadata[2]), sorted.mid(40));
    for (const FakeRequest& request : metadata)
        EXPECT_TRUE(request.hasCookie);
    for (const FakeRequest& request : imageRequests())
        EXPECT_FALSE(request.hasCookie); // the image host is not the service

    // Equality checks both sides: the limit is used in full and not exceeded.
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
    // The single scripted answer serves all three tries, so this picture fails for good with the
    // status of the last one.
    server.answer("/img/down", {FakeAnswer::withStatus(503)});
    const DownloadRun run = downloadNow(*downloader, imagesOf({"late", "down"}), assets());

    const auto late = server.requestsTo("/img/late");
    ASSERT_EQ(late.size(), 2u);
    // Times are checked from below only, since a busy machine can make a wait longer but must not
    // make it shorter.
    EXPECT_GE(late[1].atMs - late[0].atMs, 30);
    const auto down = server.requestsTo("/img/down");
    // One try and two repeats: the second starts at least 30 ms after the first, the third at
    // least 60 ms after that.
    ASSERT_EQ(down.size(), 3u);
    EXPECT_GE(down[1].atMs - down[0].atMs, 30);
    EXPECT_GE(down[2].atMs - down[1].atMs, 60);
    EXPECT_EQ(run.result.saved, std::vector<QString>{"late"});
    EXPECT_EQ(run.result.failures, (std::map<QString, QString>{{"down", "HTTP 503"}}));
    EXPECT_FALSE(run.result.needsSignIn);

    // The log is emptied so that the counts below belong to the metadata run alone.
    server.clearLog();
    server.answer(metadataPath("board2"), {FakeAnswer::withStatus(503)});
    const DownloadRun metadataDown = downloadNow(*downloader, imagesOf({"x", "y"}, "board2"), assets());
    EXPECT_EQ(server.requestsTo(metadataPath("board2")).size(), 3u);
    // A chunk whose metadata cannot be had fails as a whole: its error is noted for each of its
    // images, and no events are sent, as no picture was begun.
    EXPECT_EQ(metadataDown.result.failures,
              (std::map<QString, QString>{{"x", "Miro metadata HTTP 503"}, {"y", "Miro metadata HTTP 503"}}));
    EXPECT_TRUE(metadataDown.events.empty());
}

TEST_F(DownloaderTest, RefusedMetadataStopsEveryFurtherRequest)
{
    serveMetadataAndImages(server);
    server.answer(metadataPath("A"), {FakeAnswer::withStatus(401)});
    server.answer(metadataPath("B"), {FakeAnswer::withStatus(401)});
    // Two digits make text order and number order agree. The 25 ids of board A fill one chunk of
    // 20 and one of 5, and b1 needs a third request under board B.
    QStringList many;
    for (int i = 0; i < 25; ++i)
        many << QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0'));
    std::vector<ImageResource> images = imagesOf(many, "A");
    for (const ImageResource& image : imagesOf({"b1"}, "B"))
        images.push_back(image);
    const DownloadRun run = downloadNow(*downloader, images, assets());
    EXPECT_TRUE(run.result.needsSignIn);
    // The first refusal ends the run: the second chunk of A and the one of B are not asked for.
    EXPECT_EQ(server.requests().size(), 1u);
    // Only the 20 ids of the refused chunk are failures. The other five and b1 were not tried, so
    // they appear neither as saved nor as failed.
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
    // Seven pictures with four slots: a, b, c and d start together, and the refusal of c comes
    // while the other three run.
    const DownloadRun run = downloadNow(*downloader, imagesOf({"a", "b", "c", "d", "e", "f", "g"}), assets());
    EXPECT_TRUE(run.result.needsSignIn);
    // The slot that c frees is not filled again, so e, f and g are not requested and get no entry
    // in the result.
    EXPECT_EQ(imageRequests().size(), 4u);
    std::vector<QString> saved = run.result.saved;
    // The order in which the running pictures end is not fixed, so it is sorted away.
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, (std::vector<QString>{"a", "b", "d"}));
    EXPECT_EQ(run.result.failures, (std::map<QString, QString>{{"c", "Miro refused the session"}}));
    EXPECT_EQ(run.eventIDs(Kind::failed), std::vector<QString>{"c"});
}

// An extension in the record comes first and is tidied: lower case, no leading dot, "jpeg"
// shortened to "jpg". Without one the type of the answer names the file, and "bin" stands in when
// there is no type either. The body still has to pass as a picture.
TEST_F(DownloaderTest, FileNamesFollowTheRecordAndTheBytes)
{
    const QByteArray svg = R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="2" height="2"/>)";
    struct Case {
        QString id;
        QByteArray record; // "meta" member, may be empty
        FakeAnswer answer;
        QString file; // empty: expected to fail
        QString message;
    };
    // The jpeg row serves PNG bytes, so the record wins over the content. "svg+xml" ends up as the
    // five characters "svgxm". The avif and opaque rows send the same undecodable bytes: a picture
    // type lets them through, a general one does not. In the heic row the literal is split because
    // the "f" after \x18 would be read as another hex digit, and its length of 12 is given because
    // the bytes begin with zeros. The redirect to plain http is not followed and shows its own
    // status.
    const Case cases[] = {
        {"upper", R"(,"meta":{"extension":"PNG"})", FakeAnswer::ok(pngBytes()), "upper.png", ""},
        {"jpeg", R"(,"meta":{"extension":".jpeg"})", FakeAnswer::ok(pngBytes()), "jpeg.jpg", ""},
        // Not under the name an unfinished download takes.
        {"partly", R"(,"meta":{"extension":"Part"})", FakeAnswer::ok(pngBytes()), "partly.bin", ""},
        {"svg", "", FakeAnswer::ok(svg, "image/svg+xml"), "svg.svgxm", ""},
        {"octet", "", FakeAnswer::ok(pngBytes(), "application/octet-stream"), "octet.octet", ""},
        {"untyped", "", FakeAnswer::ok(pngBytes(), ""), "untyped.bin", ""},
        {"html", "", FakeAnswer::ok("<!DOCTYPE html><html><body>no</body></html>", "image/png"), "",
         "Response was not an image"},
        {"empty", "", FakeAnswer::ok("", "image/png"), "", "Response was not an image"},
        // Pictures Qt cannot decode are kept under their own extension.
        {"heic", "",
         FakeAnswer::ok(QByteArray("\0\0\0\x18"
                                   "ftypheic",
                                   12),
                        "image/heic"),
         "heic.heic", ""},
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
        // The extra member brings its own leading comma, so it can be appended after "files" or
        // left empty.
        records += (records.isEmpty() ? "" : ",")
                   + (R"({"id":")" + c.id.toUtf8() + R"(","files":{"original":")"
                      + server.url("127.0.0.1", "/img/" + c.id).toEncoded() + "\"}" + c.record + "}");
        ids << c.id;
    }
    server.answer(metadataPath("board1"), {FakeAnswer::ok(R"({"data":[)" + records + "]}", "application/json")});
    // All cases share one run, so the folder listing at the end also shows that the failing ones
    // left no file.
    const DownloadRun run = downloadNow(*downloader, imagesOf(ids), assets());
    QStringList expectedFiles;
    for (const Case& c : cases) {
        if (c.file.isEmpty()) {
            // A missing entry makes at() throw, which GoogleTest reports as a failure of this
            // test.
            EXPECT_EQ(run.result.failures.at(c.id), c.message) << c.id.toStdString();
        } else {
            expectedFiles << c.file;
            EXPECT_FALSE(run.result.failures.count(c.id)) << c.id.toStdString();
        }
    }
    std::sort(expectedFiles.begin(), expectedFiles.end());
    EXPECT_EQ(folderEntries(), expectedFiles);
}

// A file name is built from the id, so an id with a slash, a space, a dot or too many characters
// is turned down before anything is fetched. Originals under a scheme other than https meet the
// same end.
TEST_F(DownloaderTest, UnsafeIdsAndOriginalsAreRefusedWithoutARequest)
{
    serveMetadataAndImages(server);
    const QString tooLong(129, QLatin1Char('a'));
    const QStringList unsafe{"../evil", "a/b", "a b", "..", tooLong, "x.png"};
    QByteArray records;
    // The unsafe ids get complete records with a usable address, so that the id itself is the
    // reason for the refusal.
    for (const QString& id : unsafe)
        records += R"({"id":")" + id.toUtf8() + R"(","files":{"original":")"
                   + server.url("127.0.0.1", "/img/x").toEncoded() + "\"}},";
    // The byte length of the text so far makes each of these ids unique, as it grows with every
    // record.
    for (const char* original : {"http://127.0.0.1/img/y", "file:///etc/hosts", "data:image/png;base64,AAAA"})
        records += R"({"id":"scheme)" + QByteArray::number(records.size()) + R"(","files":{"original":")" + original
                   + "\"}},";
    // Drops the comma after the last record, which JSON does not allow.
    records.chop(1);
    server.answer(metadataPath("board1"), {FakeAnswer::ok(R"({"data":[)" + records + "]}", "application/json")});
    QStringList ids = unsafe;
    // The "scheme" ids contain byte lengths, so they are read back from the parsed records instead
    // of being worked out a second time.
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
    // This is where "../evil" would land if it were joined to the assets folder unchecked.
    EXPECT_FALSE(QFile::exists(dir.file("evil.png")));
}

TEST_F(DownloaderTest, BadMetadataAndBadBodiesFailTheirImages)
{
    // Metadata that cannot be parsed counts as holding no records. Unlike an HTTP error on the
    // same request, this fails the images one by one, each with its own event.
    server.answer(metadataPath("board1"), {FakeAnswer::ok("{not json", "application/json")});
    const DownloadRun bad = downloadNow(*downloader, imagesOf({"a", "b"}), assets());
    EXPECT_EQ(bad.result.failures, (std::map<QString, QString>{{"a", "No original file in Miro metadata"},
                                                               {"b", "No original file in Miro metadata"}}));
    EXPECT_EQ(bad.eventIDs(Kind::failed), (std::vector<QString>{"a", "b"}));

    // A metadata answer that never ends is cut at its cap instead of being held.
    FakeAnswer endless = FakeAnswer::ok(QByteArray(64 * 1024, ' '), "application/json");
    // Endless and chunked means that no length is announced, so the limit has to be applied to the
    // bytes as they arrive.
    endless.endless = true;
    endless.chunked = true;
    server.answer(metadataPath("board1"), {endless});
    const DownloadRun flood = downloadNow(*downloader, imagesOf({"a"}), assets());
    EXPECT_EQ(flood.result.failures.at("a").toStdString(), "The file is too large");

    // No real picture, but it holds the place of its id: both runs below ask for it, and its
    // content must come through unchanged.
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
    // Neither the truncated nor the oversized download leaves a file, not even an unfinished one.
    EXPECT_EQ(folderEntries(), QStringList{"kept.png"});
    EXPECT_EQ(dir.read("assets/kept.png"), "old");
}

// A picture whose compressed data is long enough to be cut in the middle.
QByteArray noisyPng()
{
    // The colours come from a formula, so each call gives the same picture. The pixel at (1, 1),
    // for example, gets red 48, green 1 and blue 0.
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) * 4 % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(DownloaderTest, OnlyWholePicturesCountAsSavedAndTheRestIsFetchedAgain)
{
    const QByteArray png = noisyPng();
    // 64 MiB of zeros shrink to a small body. qCompress puts a four-byte length in front of its
    // data; cutting it off leaves the plain zlib stream that the "deflate" encoding stands for.
    FakeAnswer bomb = FakeAnswer::ok(qCompress(QByteArray(64 * 1024 * 1024, '\0')).mid(4), "image/png");
    bomb.headers = {{"Content-Encoding", "deflate"}};
    FakeAnswer overlong = FakeAnswer::ok(png, "image/png"); // declares less than it sends
    // With omitLength the untrue length in the headers stands alone. The client stops at the
    // declared half, so the transfer looks complete and only the check of the picture finds the
    // damage.
    overlong.omitLength = true;
    overlong.headers = {{"Content-Length", QByteArray::number(png.size() / 2)}, {"Connection", "close"}};
    FakeAnswer shortOfItsLength = FakeAnswer::ok(png.left(png.size() / 2), "image/png");
    // The reverse case: the full length is declared, but the connection closes after half. This
    // already fails as a transfer, hence the other message.
    shortOfItsLength.omitLength = true;
    shortOfItsLength.headers = {{"Content-Length", QByteArray::number(png.size())}, {"Connection", "close"}};
    struct Case {
        QString id;
        FakeAnswer answer;
        QString message; // empty: saved
    };
    // "whole" has to come first: the later rows expect its file in the folder and ask for it again
    // in their second run.
    const Case cases[] = {
        {"whole", FakeAnswer::ok(png, "image/png"), ""},
        {"bomb", bomb, "The server sent a bad response"},
        {"json", FakeAnswer::ok(R"({"error":"not found"})", "image/png"), "Response was not an image"},
        {"truncated", FakeAnswer::ok(png.left(png.size() / 2), "image/png"), "The image arrived incomplete or damaged"},
        {"overlong", overlong, "The image arrived incomplete or damaged"},
        {"short", shortOfItsLength, "The server sent a bad response"},
    };
    serveMetadataAndImages(server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        server.answer("/img/" + c.id, {c.answer});
        const DownloadRun first = downloadNow(*downloader, imagesOf({c.id}), assets());
        if (c.message.isEmpty()) {
            EXPECT_EQ(first.result.saved, std::vector<QString>{c.id});
            continue;
        }
        EXPECT_TRUE(first.result.saved.empty());
        ASSERT_TRUE(first.result.failures.count(c.id));
        // Compared by its beginning, so the message may go on with further detail.
        EXPECT_TRUE(first.result.failures.at(c.id).startsWith(c.message))
            << first.result.failures.at(c.id).toStdString();
        EXPECT_EQ(first.eventIDs(Kind::failed), std::vector<QString>{c.id});
        EXPECT_EQ(folderEntries(), QStringList{"whole.png"}) << "nothing of it stays";

        // The next run asks for it again.
        const DownloadRun second = downloadNow(*downloader, imagesOf({"whole", c.id}), assets());
        // One request in each run: the bad picture is not retried within a run although delays are
        // set, but it is not taken as present in the next one either.
        EXPECT_EQ(server.requestsTo("/img/" + c.id).size(), 2u);
        EXPECT_TRUE(second.result.failures.count(c.id));
    }
    // Saved in the first row and requested by all the later second runs, yet fetched once, since
    // its file was there.
    EXPECT_EQ(server.requestsTo("/img/whole").size(), 1u);
    EXPECT_EQ(listMiroAssets(assets()).files.size(), 1u);
}

TEST_F(DownloaderTest, ADownloadWaitsUnderItsFinalNameFollowedByPart)
{
    serveMetadataAndImages(server);
    const QByteArray png = noisyPng();
    FakeAnswer slow = FakeAnswer::ok(png, "image/png");
    // Eight pieces at 40 ms stretch the arrival to about 0.3 seconds, which leaves time to look
    // into the folder midway.
    slow.pieces = 8;
    slow.pieceIntervalMs = 40;
    server.answer("/img/slow", {slow});
    // Without an extension in the record the answer's type names the file.
    FakeAnswer typed = slow;
    typed.headers = {{"Content-Type", "image/gif"}};
    server.answer("/img/typed", {typed});
    // Only the record of "slow" names an extension; "typed" has to wait for the header of its
    // answer.
    server.answer(metadataPath("board1"),
                  {FakeAnswer::ok(R"({"data":[{"id":"slow","files":{"original":")"
                                      + server.url("127.0.0.1", "/img/slow").toEncoded()
                                      + R"("},"meta":{"extension":"png"}},{"id":"typed","files":{"original":")"
                                      + server.url("127.0.0.1", "/img/typed").toEncoded() + R"("}}]})",
                                  "application/json")});
    std::map<QString, QStringList> seenWhileArriving;
    std::map<QString, bool> indexedWhileArriving;
    const DownloadRun run = downloadNow(*downloader, imagesOf({"slow", "typed"}), assets(), nullptr,
                                        [&](const QString& id, const MiroAssetEvent& event) {
                                            // Looks at the folder once for each id, at its first
                                            // progress event, when the file is surely unfinished.
                                            if (event.kind != Kind::progress || seenWhileArriving.count(id))
                                                return;
                                            seenWhileArriving[id] = QDir(assets()).entryList(QDir::Files);
                                            indexedWhileArriving[id] = listMiroAssets(assets()).files.count(id) > 0;
                                        });
    ASSERT_EQ(run.result.saved.size(), 2u);
    EXPECT_TRUE(seenWhileArriving["slow"].contains("slow.png.part"))
        << seenWhileArriving["slow"].join(' ').toStdString();
    EXPECT_TRUE(seenWhileArriving["typed"].contains("typed.gif.part"))
        << seenWhileArriving["typed"].join(' ').toStdString();
    // The other picture may already be complete at that moment, so both final names are allowed
    // beside the unfinished ones.
    for (const auto& [id, names] : seenWhileArriving)
        for (const QString& name : names)
            EXPECT_TRUE(name.endsWith(".part") || name == "slow.png" || name == "typed.gif") << name.toStdString();
    // While it arrives, the asset index holds no picture of that id: the other
    // image may start or end before or after it, so each is looked at on its own.
    EXPECT_EQ(indexedWhileArriving, (std::map<QString, bool>{{"slow", false}, {"typed", false}}));
    EXPECT_EQ(folderEntries(), (QStringList{"slow.png", "typed.gif"}));
}

TEST_F(DownloaderTest, AFinishedRunRemovesThePartFilesItsImagesLeftBehind)
{
    serveMetadataAndImages(server, 0, noisyPng());
    // A cut picture under the unfinished name must not pass for the real one: the id is fetched
    // again from the start.
    dir.write("assets/killed.png.part", noisyPng().left(100)); // a download killed midway
    dir.write("assets/kept.png", noisyPng());
    dir.write("assets/kept.png.part", "stale");
    dir.write("assets/kept.part", "stale, as earlier versions named it");
    // Its id is not in the list of this run, so the file has to stay.
    dir.write("assets/other.png.part", "not an image of this run");
    EXPECT_FALSE(listMiroAssets(assets()).files.count("killed")) << "an unfinished file is not the picture";

    const DownloadRun run = downloadNow(*downloader, imagesOf({"killed", "kept"}), assets());
    EXPECT_EQ(run.result.saved, std::vector<QString>{"killed"});
    EXPECT_EQ(server.requestsTo("/img/killed").size(), 1u);
    EXPECT_TRUE(server.requestsTo("/img/kept").empty());
    // Both leftovers of "kept" are gone although it was not fetched, and "killed" now stands under
    // its final name.
    EXPECT_EQ(folderEntries(), (QStringList{"kept.png", "killed.png", "other.png.part"}));

    // A run with nothing to fetch tidies up as well.
    dir.write("assets/kept.png.part", "stale");
    downloadNow(*downloader, imagesOf({"kept"}), assets());
    EXPECT_FALSE(QFile::exists(dir.file("assets/kept.png.part")));
}

TEST_F(DownloaderTest, APictureThatEarlierVersionsNamedLikeAPartFileStaysUntilItStandsAnew)
{
    serveMetadataAndImages(server, 0, noisyPng());
    // The first run takes the 404 and the second the picture. This works because a 404 is not
    // retried; otherwise the first run would already succeed.
    server.answer("/img/lost", {FakeAnswer::withStatus(404), FakeAnswer::ok(noisyPng(), "image/png")});
    dir.write("assets/lost.part", noisyPng()); // of extension "part", or a killed download: no telling
    DownloadRun run = downloadNow(*downloader, imagesOf({"lost"}), assets());
    EXPECT_EQ(run.result.failures.at("lost"), "HTTP 404");
    EXPECT_EQ(folderEntries(), QStringList{"lost.part"}) << "a failed fetch removes no possible picture";

    run = downloadNow(*downloader, imagesOf({"lost"}), assets());
    EXPECT_EQ(run.result.saved, std::vector<QString>{"lost"});
    // The old file goes only after the new one stands, so at no point is the sole possible copy
    // removed.
    EXPECT_EQ(folderEntries(), QStringList{"lost.png"});
}

TEST_F(DownloaderTest, APictureThatKeepsTricklingEndsAtItsTimeBound)
{
    serveMetadataAndImages(server);
    FakeAnswer trickle = FakeAnswer::ok("\x89PNG\r\n", "image/png");
    // A new piece every 100 ms keeps the connection busy, so a limit on silence would not end it;
    // the bound on the whole picture has to.
    trickle.endless = true;
    trickle.chunked = true;
    trickle.pieceIntervalMs = 100;
    server.answer("/img/trickle", {trickle});
    // The last argument is that bound. The message speaks in whole seconds, so 600 ms reads as "1
    // second".
    const auto bounded = std::make_shared<MiroAssetDownloader>(transport, session, MiroAssetDownloader::Delays{},
                                                               fakeService(server), MiroRequest::defaultMaxBodyBytes,
                                                               600ms);
    const DownloadRun run = downloadNow(*bounded, imagesOf({"trickle", "quick"}), assets());
    // The stuck picture takes up one slot and does not keep its neighbour from being saved.
    EXPECT_EQ(run.result.saved, std::vector<QString>{"quick"});
    EXPECT_EQ(run.result.failures.at("trickle").toStdString(), "The download took too long: more than 1 second");
    EXPECT_EQ(folderEntries(), QStringList{"quick.png"});
}

// Counts the requests the downloader hands to the transport: what the server
// has read by some moment says nothing of what the client had sent by then.
class CountingTransport : public MiroTransport {
public:
    explicit CountingTransport(std::shared_ptr<MiroTransport> inner) : inner_(std::move(inner)) {}
    // No coroutine itself, so the count rises at the moment of the call and not when the task is
    // awaited. The path is noted before the request is moved on.
    QCoro::Task<MiroResponse> fetch(MiroRequest request) override
    {
        ++sent;
        paths.push_back(request.url.path());
        return inner_->fetch(std::move(request));
    }
    // Passed through so that the caller holds the inner transport's own run object.
    std::shared_ptr<void> beginRun() override { return inner_->beginRun(); }
    int sent = 0;
    QStringList paths; // of every request sent, in order

private:
    std::shared_ptr<MiroTransport> inner_;
};

TEST_F(DownloaderTest, AfterACancelNoRequestIsSent)
{
    serveMetadataAndImages(server, 60);
    QStringList ids;
    // 30 ids need two metadata chunks, so at the first saved picture there is still plenty of work
    // that could be sent.
    for (int i = 0; i < 30; ++i)
        ids << QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0'));
    auto counting = std::make_shared<CountingTransport>(transport);
    auto counted = std::make_shared<MiroAssetDownloader>(counting, session, MiroAssetDownloader::Delays{30ms, 60ms},
                                                         fakeService(server));
    auto cancellation = std::make_shared<MiroCancellation>();
    int sentAtCancel = 0;
    const DownloadRun run = downloadNow(*counted, imagesOf(ids), assets(), cancellation,
                                        [&](const QString&, const MiroAssetEvent& event) {
                                            // Cancels at the first saved picture. Others may still
                                            // report as saved afterwards, and the check keeps them
                                            // from overwriting the count taken here.
                                            if (event.kind == Kind::saved && !cancellation->isCancelled()) {
                                                cancellation->cancel();
                                                sentAtCancel = counting->sent;
                                            }
                                        });
    // Keeps the event loop turning for 200 ms after the run, longer than both retry delays and the
    // image delay, so a late request would still be counted.
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    EXPECT_EQ(counting->sent, sentAtCancel);
    // The server may have read fewer requests than were sent, but not more.
    EXPECT_LE(server.requests().size(), std::size_t(counting->sent));
    // Fetches that had finished before the cancel still count; nothing new starts.
    EXPECT_GE(run.result.saved.size(), 1u);
    // At most the pictures that were running at the cancel can still end as saved.
    EXPECT_LE(run.result.saved.size(), MiroAssetDownloader::maxConcurrentImages);
    // Pictures that had not started are not reported as failures, so saved and failed together
    // stay within the limit too.
    EXPECT_LE(run.result.saved.size() + run.result.failures.size(), MiroAssetDownloader::maxConcurrentImages);
    for (const QString& name : folderEntries())
        EXPECT_FALSE(name.endsWith(".part"));
}

TEST_F(DownloaderTest, ATimedOutRequestIsNotTriedAgain)
{
    serveMetadataAndImages(server);
    FakeAnswer slow = FakeAnswer::ok(pngBytes());
    // Far beyond the client's limit of 200 ms set below, so the request has to time out.
    slow.delayMs = 1500;
    server.answer("/img/slow", {slow});
    // Counted as sent, not as received: under load the server may not see
    // a request before the client has given up on it.
    auto counting = std::make_shared<CountingTransport>(fakeTransport(server, 200ms));
    auto quick = std::make_shared<MiroAssetDownloader>(counting, session, MiroAssetDownloader::Delays{30ms, 60ms},
                                                       fakeService(server));
    const DownloadRun run = downloadNow(*quick, imagesOf({"slow"}), assets());
    // Two delays would allow three tries, so a single request shows that a timeout is final,
    // unlike a 429 or 503.
    EXPECT_EQ(counting->paths.count(QStringLiteral("/img/slow")), 1);
    EXPECT_EQ(run.result.failures.at("slow").toStdString(), "The request timed out");
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(DownloaderTest, OneIdTwiceInABoardOnceAndUnderTwoBoardsTwice)
{
    serveMetadataAndImages(server);
    // The repeat within board A is dropped, while board B asks for the id on its own: two requests
    // in all.
    std::vector<ImageResource> images = imagesOf({"same", "same"}, "A");
    for (const ImageResource& image : imagesOf({"same"}, "B"))
        images.push_back(image);
    const DownloadRun run = downloadNow(*downloader, images, assets());
    // The id is listed once for each board, but both downloads share one file, since its name is
    // made from the id without the board.
    EXPECT_EQ(run.result.saved, (std::vector<QString>{"same", "same"}));
    EXPECT_EQ(imageRequests().size(), 2u);
    EXPECT_EQ(folderEntries(), QStringList{"same.png"});
}

} // namespace
