#include "DownloaderTestSupport.h"

#include "support/ImageFixtures.h"
#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;
using Kind = MiroAssetEvent::Kind;

namespace {

class DownloadWholenessTest : public ::testing::Test {
protected:
    QString assets() const { return dir.file("assets"); }
    QStringList folderEntries() const { return QDir(assets()).entryList(QDir::Files, QDir::Name); }

    FakeMiroServer server;
    TempDir dir;
    std::shared_ptr<MiroAssetDownloader> downloader = std::make_shared<MiroAssetDownloader>(
        fakeTransport(server), std::make_shared<FixedSession>(QStringLiteral("sid=1")), MiroAssetDownloader::Delays{},
        fakeService(server));
};

struct Served {
    const char* id;
    const char* fixture;
    QByteArray contentType;
};

// Cut pictures of every format, whatever they are labelled, among them a PNG
// whose header declares more pixels than a decode may take: none is saved,
// none is left behind, and the next run asks for it again.
TEST_F(DownloadWholenessTest, APictureCutShortIsNeverSaved)
{
    const Served cut[] = {
        {"gif", "picture-cut.gif", "image/gif"},
        {"bmp", "picture-cut.bmp", "image/bmp"},
        {"largepng", "large-cut.png", "image/png"},
        {"largeunlabelled", "large-cut.png", "application/octet-stream"},
        {"svg", "picture-cut.svg", "image/svg+xml"},
        {"svgaspng", "picture-cut.svg", "image/png"},
        {"emptysvg", "empty-size.svg", "image/svg+xml"},
        {"baseline", "baseline-cut.jpg", "image/jpeg"},
        {"progressive", "progressive-cut.jpg", "image/jpeg"},
        {"progressiveunlabelled", "progressive-cut.jpg", "application/octet-stream"},
    };
    serveMetadataAndImages(server);
    for (const Served& c : cut) {
        SCOPED_TRACE(c.id);
        server.answer(QStringLiteral("/img/") + c.id, {FakeAnswer::ok(imageFixture(c.fixture), c.contentType)});
        const DownloadRun run = downloadNow(*downloader, imagesOf({c.id}), assets());
        EXPECT_TRUE(run.result.saved.empty());
        EXPECT_EQ(run.result.failures, (std::map<QString, QString>{{c.id, "The image arrived incomplete or damaged"}}));
        EXPECT_EQ(run.eventIDs(Kind::failed), std::vector<QString>{c.id});
        EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(' ').toStdString();
        EXPECT_FALSE(existingMiroImageIDs(assets()).count(c.id));
    }
}

// The same formats whole are saved, the large PNG too (its structure is whole,
// though its pixels would not fit a decode), and an SVG labelled PNG by its
// content.
TEST_F(DownloadWholenessTest, APictureWholeIsSavedInEveryFormat)
{
    const Served whole[] = {
        {"gif", "picture.gif", "image/gif"},
        {"bmp", "picture.bmp", "image/bmp"},
        {"largepng", "large.png", "image/png"},
        {"svg", "picture.svg", "image/svg+xml"},
        {"svgaspng", "picture.svg", "image/png"},
        {"baseline", "baseline.jpg", "image/jpeg"},
        {"progressive", "progressive.jpg", "image/jpeg"},
        {"webp", "picture.webp", "image/webp"},
        {"tiff", "picture.tiff", "image/tiff"},
    };
    serveMetadataAndImages(server);
    QStringList ids;
    for (const Served& c : whole) {
        server.answer(QStringLiteral("/img/") + c.id, {FakeAnswer::ok(imageFixture(c.fixture), c.contentType)});
        ids << c.id;
    }
    const DownloadRun run = downloadNow(*downloader, imagesOf(ids), assets());
    EXPECT_TRUE(run.result.failures.empty()) << run.result.failures.begin()->second.toStdString();
    EXPECT_EQ(run.result.saved.size(), ids.size());
    for (const Served& c : whole)
        EXPECT_EQ(imageFixture(c.fixture), dir.read(QStringLiteral("assets/") + c.id + ".png")) << c.id;
}

} // namespace
