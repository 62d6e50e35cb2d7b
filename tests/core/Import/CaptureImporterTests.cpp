/*
 * Checks the import of capture folders, each holding meta.json, usually payload.json, and optional
 * raw and assets folders, into bundles named after title and id. Tests build a capture tree in a
 * temporary folder, run importCapture on one folder or importCaptures on a parent, then compare
 * the results and the files written. A bundle is staged under a ".partial" name first, so a failed
 * import leaves an earlier bundle as it was. A failure is reported in that capture's own result
 * and does not stop the others.
 */
#include "support/MalformedJSON.h"
#include "support/TempDir.h"

#include "core/Import/Capture/CaptureImporter.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Files/FolderCopy.h"
#include "core/Model/JSON/JSONReader.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace zuvo;
using zuvo::test::TempDir;

namespace {

using Status = CaptureImportResult::Status;

const QString kFixtures = QStringLiteral(ZUVO_FIXTURES "/captures");
// The name expected for title "Sprint / Review" and id "uXjVgood=": the slash becomes a dash and
// the equals sign is dropped.
const QString kGoodBundle = QStringLiteral("Sprint - Review-uXjVgood.zuvo");

// Holds zero bytes, line ends and invalid UTF-8, so a copy that passes through text or stops at a
// zero byte would show up as a difference.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

// A file that cannot be opened marks the test as failed but does not stop it; the caller then gets
// an empty array.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QByteArray fixture(const QString& relative)
{
    QFile file(kFixtures + QLatin1Char('/') + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return file.readAll();
}

// Hidden and system entries are listed too, so that a forgotten staging folder, a copied FIFO or a
// broken link cannot go unnoticed. A missing folder gives an empty list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The checked-in capture tree, with images written here: two regular files
// (one hidden) that are copied, and a sub-folder, a link and a FIFO that are not.
QString captureTree(const TempDir& dir)
{
    // Works on a copy, so the tests can add to and change the tree without touching the checked-in
    // fixtures.
    const QString parent = dir.file("in");
    copyFolderTree(kFixtures + "/parent", parent);
    dir.write("in/A Good/assets/3458764512345678.png", allBytes());
    dir.write("in/A Good/assets/.thumb.jpg", QByteArray("\xFF\xD8\xFF\xE0 tiny", 9));
    dir.write("in/A Good/assets/sub/inner.png", "not copied");
    // The target is a regular file in the same folder that is itself copied. The link must be
    // skipped for being a link, not for where it leads.
    EXPECT_EQ(::symlink("3458764512345678.png", QFile::encodeName(dir.file("in/A Good/assets/link.png")).constData()),
              0);
    EXPECT_EQ(::mkfifo(QFile::encodeName(dir.file("in/A Good/assets/pipe.png")).constData(), 0600), 0);
    return parent;
}

// The defaults describe a capture that imported nothing: zero items and no kinds.
CaptureImportResult result(QString id, QString title, Status status, std::int64_t count = 0,
                           std::map<QString, std::int64_t> kinds = {})
{
    return CaptureImportResult{std::move(id), std::move(title), std::move(status), count, std::move(kinds)};
}

} // namespace

TEST(CaptureImporter, ImportsTheCaptureTreeInNameOrder)
{
    TempDir dir;
    const QString parent = captureTree(dir);
    // Neither level exists yet, so the import has to create both.
    const QString out = dir.file("out/deeper");
    const std::vector<CaptureImportResult> results = CaptureImporter().importCaptures(parent, out);

    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0], result("uXjVgood=", "Sprint / Review", Status::imported(), 3,
                                 {{"frame", 1}, {"image", 1}, {"sticker", 1}}));
    EXPECT_EQ(results[1], result("uXjVnopayload=", "Sprint", Status::noPayload()));
    // A failed capture is identified by its folder name, while the title still comes from its
    // metadata. When the metadata cannot be used either, as in the next result, the folder name
    // serves for both.
    EXPECT_EQ(results[2], result("C Version 3", "Future board", Status::failed("unsupportedVersion(3)")));
    EXPECT_EQ(results[3].id, QStringLiteral("D Bad Meta"));
    EXPECT_EQ(results[3].title, QStringLiteral("D Bad Meta"));
    EXPECT_EQ(results[3].status.kind, Status::Kind::failed);
    EXPECT_TRUE(results[3].status.failure.contains(QLatin1String("title"))) << results[3].status.failure.toStdString();

    // Only the imported capture wrote anything, and no staging folder is left.
    EXPECT_EQ(entries(out), QStringList{kGoodBundle});
    const QString bundle = out + QLatin1Char('/') + kGoodBundle;
    // Compared as parsed JSON, so differences in spacing do not matter. The raw files below must
    // match byte for byte.
    EXPECT_EQ(parseJSON(readBytes(bundle + "/board.json")), parseJSON(fixture("golden/board.json")));
    EXPECT_EQ(entries(bundle + "/raw"), (QStringList{"clipboard.html", "payload.json"}));
    EXPECT_EQ(readBytes(bundle + "/raw/payload.json"), fixture("parent/A Good/payload.json"));
    EXPECT_EQ(readBytes(bundle + "/raw/clipboard.html"), fixture("parent/A Good/raw/clipboard.html"));
    EXPECT_EQ(entries(bundle + "/assets"), (QStringList{".thumb.jpg", "3458764512345678.png"}));
    EXPECT_EQ(readBytes(bundle + "/assets/3458764512345678.png"), allBytes());
    EXPECT_EQ(readBytes(bundle + "/assets/.thumb.jpg"), QByteArray("\xFF\xD8\xFF\xE0 tiny", 9));

    // A second run replaces the bundle and reports the same.
    const QByteArray first = readBytes(bundle + "/board.json");
    // The output folder now holds the bundle already. Equal results and equal bytes show that
    // nothing in them depends on the run, such as a time stamp or a counter.
    EXPECT_EQ(CaptureImporter().importCaptures(parent, out), results);
    EXPECT_EQ(readBytes(bundle + "/board.json"), first);
    EXPECT_EQ(entries(out), QStringList{kGoodBundle});
}

TEST(CaptureImporter, CaptureWithoutExtrasGetsEmptyFolders)
{
    TempDir dir;
    dir.write("c/meta.json", R"({"contentId":"id1","title":"T","team":"Core","createdAt":null})");
    dir.write("c/payload.json", fixture("parent/A Good/payload.json"));
    // The trailing slash must not disturb the import. An optional raw or assets folder that is
    // absent is no fault either.
    const CaptureImportResult r = CaptureImporter().importCapture(dir.file("c/"), dir.file("out"));
    EXPECT_EQ(r.status, Status::imported());
    const QString bundle = dir.file("out/T-id1.zuvo");
    EXPECT_EQ(entries(bundle + "/raw"), QStringList{"payload.json"});
    EXPECT_TRUE(QDir(bundle + "/assets").exists());
    EXPECT_TRUE(entries(bundle + "/assets").isEmpty());
    const Board board = decodeBoard(readBytes(bundle + "/board.json"));
    EXPECT_EQ(board.team, QStringLiteral("Core"));
    EXPECT_EQ(board.createdAt, std::nullopt);
    // This id is not in meta.json, so it can only come from the payload, whereas title and team
    // are those of the metadata.
    EXPECT_EQ(board.sourceBoardID, QStringLiteral("uXjVsource="));
    EXPECT_EQ(board.title, QStringLiteral("T"));
}

TEST(CaptureImporter, MetadataFaultsFailOnlyTheirCapture)
{
    struct Case {
        const char* name;
        QByteArray meta;
        bool imported;
        // Text the failure message must contain, so that the user learns which key is at fault.
        const char* mentions;
    };
    // Null is accepted for the optional keys only: a null title fails just as a missing one does.
    // A value of the wrong type fails even where the key could have been left out.
    const Case cases[] = {
        {"nulls count as absent",
         R"({"contentId":"a","title":"A","team":null,"parentId":null,"createdAt":null,"lastModifiedAt":null})", true,
         ""},
        {"unknown keys ignored", R"({"contentId":"a","title":"A","extra":{"x":[1]}})", true, ""},
        {"team of the wrong type", R"({"contentId":"a","title":"A","team":5})", false, "team"},
        {"createdAt of the wrong type", R"({"contentId":"a","title":"A","createdAt":{"d":1}})", false, "createdAt"},
        {"title missing", R"({"contentId":"a"})", false, "title"},
        {"title null", R"({"contentId":"a","title":null})", false, "title"},
        {"contentId a number", R"({"contentId":7,"title":"A"})", false, "contentId"},
        {"not an object", R"(["contentId","title"])", false, "object"},
        {"truncated", R"({"contentId":"a","tit)", false, ""},
        {"empty", "", false, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("parent/1/meta.json", c.meta);
        dir.write("parent/1/payload.json", fixture("parent/A Good/payload.json"));
        // A good neighbour that sorts after the faulty capture: its import shows that the run
        // carried on.
        dir.write("parent/2/meta.json", R"({"contentId":"b","title":"B"})");
        dir.write("parent/2/payload.json", fixture("parent/A Good/payload.json"));
        const auto results = CaptureImporter().importCaptures(dir.file("parent"), dir.file("out"));
        ASSERT_EQ(results.size(), 2u) << c.name;
        EXPECT_EQ(results[1].status, Status::imported()) << c.name;
        if (c.imported) {
            EXPECT_EQ(results[0].status, Status::imported()) << c.name;
            const Board board = decodeBoard(readBytes(dir.file("out/A-a.zuvo/board.json")));
            EXPECT_EQ(board.team, std::nullopt) << c.name;
            EXPECT_EQ(board.createdAt, std::nullopt) << c.name;
            continue;
        }
        // Even where contentId and title were readable, as with the faulty team, none of the
        // metadata is used and the folder name "1" stands in for both.
        EXPECT_EQ(results[0].id, QStringLiteral("1")) << c.name;
        EXPECT_EQ(results[0].title, QStringLiteral("1")) << c.name;
        EXPECT_EQ(results[0].status.kind, Status::Kind::failed) << c.name;
        EXPECT_FALSE(results[0].status.failure.isEmpty()) << c.name;
        EXPECT_TRUE(results[0].status.failure.contains(QLatin1String(c.mentions)))
            << c.name << ": " << results[0].status.failure.toStdString();
    }
}

// A meta.json that is not JSON is refused whole: the text after a fault is
// never read as members, so no team or title is taken from it.
TEST(CaptureImporter, MalformedMetadataImportsNothing)
{
    for (const auto& [fault, meta] :
         test::malformedVariants(R"({"contentId":"uXjVbad=","title":"Board")", R"(,"team":"T"})")) {
        SCOPED_TRACE(fault);
        TempDir dir;
        dir.write("parent/1/meta.json", meta);
        dir.write("parent/1/payload.json", fixture("parent/A Good/payload.json"));
        const auto results = CaptureImporter().importCaptures(dir.file("parent"), dir.file("out"));
        // The capture must still be reported. Leaving it out would hide the fault from the caller.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].status.kind, Status::Kind::failed);
        EXPECT_EQ(entries(dir.file("out")), QStringList());
    }
}

TEST(CaptureImporter, PayloadFaultsNameTheFolderAndKeepTheTitle)
{
    struct Case {
        const char* name;
        QByteArray payload;
        QString failure; // empty: any text
    };
    const Case cases[] = {
        {"not JSON", "{\"version\":2,", "invalidJSON"},
        {"binary", QByteArray("\x00\xFF\xFE", 3), "invalidJSON"},
        {"version 3", R"({"version":3,"data":{"objects":[]}})", "unsupportedVersion(3)"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("cap/meta.json", R"({"contentId":"a","title":"Kept"})");
        dir.write("cap/payload.json", c.payload);
        // The metadata was read, so its title is kept, but the id is the folder name "cap" and not
        // the contentId "a".
        EXPECT_EQ(CaptureImporter().importCapture(dir.file("cap"), dir.file("out")),
                  result("cap", "Kept", Status::failed(c.failure)))
            << c.name;
        EXPECT_FALSE(QFileInfo::exists(dir.file("out/Kept-a.zuvo"))) << c.name;
    }
    // A payload that is a folder exists but cannot be read.
    TempDir dir;
    dir.write("cap/meta.json", R"({"contentId":"a","title":"Kept"})");
    // This must count as a failure, not as the milder result for a capture that has no payload at
    // all.
    ASSERT_TRUE(QDir().mkpath(dir.file("cap/payload.json")));
    const CaptureImportResult folder = CaptureImporter().importCapture(dir.file("cap"), dir.file("out"));
    EXPECT_EQ(folder.id, QStringLiteral("cap"));
    EXPECT_EQ(folder.status.kind, Status::Kind::failed);
}

TEST(CaptureImporter, FailedRewriteLeavesTheEarlierBundle)
{
    TempDir dir;
    const QString parent = captureTree(dir);
    const QString capture = parent + "/A Good";
    const QString out = dir.file("out");
    ASSERT_EQ(CaptureImporter().importCapture(capture, out).status, Status::imported());
    const QString bundle = out + QLatin1Char('/') + kGoodBundle;
    const QByteArray board = readBytes(bundle + "/board.json");
    const QStringList assets = entries(bundle + "/assets");

    // An asset whose name leaves no room for a temporary file fails the
    // write after board.json and raw were staged.
    dir.write("in/A Good/assets/" + QString(255, QLatin1Char('n')), "x");
    // Changing the payload makes the new board.json differ from the old one. Without this, the
    // comparison below would pass even if the failed run had replaced it.
    dir.write("in/A Good/payload.json", fixture("parent/A Good/payload.json").replace("Week 12", "Week 13"));
    const CaptureImportResult failed = CaptureImporter().importCapture(capture, out);
    EXPECT_EQ(failed.status.kind, Status::Kind::failed) << failed.status.failure.toStdString();
    EXPECT_EQ(failed.id, QStringLiteral("A Good"));
    EXPECT_EQ(failed.title, QStringLiteral("Sprint / Review"));
    EXPECT_EQ(readBytes(bundle + "/board.json"), board);
    EXPECT_EQ(entries(bundle + "/assets"), assets);
    EXPECT_EQ(entries(out), QStringList{kGoodBundle});
}

TEST(CaptureImporter, LeftoverStagingFolderIsReplaced)
{
    TempDir dir;
    const QString parent = captureTree(dir);
    // The staging name is the bundle's name plus ".partial". Both leftovers must vanish: reusing
    // the folder as it stands would carry stale.png into the finished bundle.
    dir.write("out/" + kGoodBundle + ".partial/board.json", "half written by a crashed run");
    dir.write("out/" + kGoodBundle + ".partial/assets/stale.png", "stale");
    ASSERT_EQ(CaptureImporter().importCapture(parent + "/A Good", dir.file("out")).status, Status::imported());
    EXPECT_EQ(entries(dir.file("out")), QStringList{kGoodBundle});
    EXPECT_EQ(entries(dir.file("out/" + kGoodBundle + "/assets")), (QStringList{".thumb.jpg", "3458764512345678.png"}));
}

TEST(CaptureImporter, AssetsAreRegularFilesWithinTheSizeCap)
{
    TempDir dir;
    dir.write("cap/assets/small.png", "small");
    dir.write("cap/assets/huge.png", "");
    // Extends the empty file to one byte over the cap without writing any data, so the test stays
    // quick.
    ASSERT_EQ(
        ::truncate(QFile::encodeName(dir.file("cap/assets/huge.png")).constData(), CaptureImporter::maxAssetBytes + 1),
        0);
    const QString outside = dir.write("secret.txt", "outside the capture");
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(dir.file("cap/assets/secret.png")).constData()),
              0);
    // Reading this device never reaches an end, so following the link would hang the import or
    // fill the memory.
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(dir.file("cap/assets/zero.png")).constData()), 0);
    const BundleFiles files = CaptureImporter::readAssets(dir.file("cap"));
    EXPECT_EQ(files, (BundleFiles{{"small.png", "small"}}));
    // A capture without an assets folder gives an empty set, not an error.
    EXPECT_TRUE(CaptureImporter::readAssets(dir.file("none")).empty());
}

TEST(CaptureImporter, SearchIsOneLevelAndSortedByComposedCodePoints)
{
    TempDir dir;
    const QString composed = QString::fromUtf8("\xC3\xA9t\xC3\xA9");
    // The same word with its accents as separate code points. Compared as stored it begins with a
    // plain "e" and would sort between "a" and "f"; compared in composed form it comes last.
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    const QStringList names = {"B", "a", "A", "Board 2", "Board 10", "Zeta", decomposed, "f", ".hidden"};
    // These captures have no payload, yet each gets a result. As the contentId repeats the folder
    // name, the ids below show the order of the search.
    for (const QString& folder : names)
        dir.write("p/" + folder + "/meta.json",
                  QStringLiteral(R"({"contentId":"%1","title":"t"})").arg(folder).toUtf8());
    // Three things the search must pass over: a folder without meta.json, a meta.json lying
    // directly in the parent, and a link to a folder that is itself a capture.
    dir.write("p/no meta/payload.json", "{}");
    dir.write("p/meta.json", "{}");
    ASSERT_EQ(
        ::symlink(QFile::encodeName(dir.file("p/A")).constData(), QFile::encodeName(dir.file("p/Link")).constData()),
        0);

    QStringList order;
    for (const CaptureImportResult& r : CaptureImporter().importCaptures(dir.file("p"), dir.file("out")))
        order.append(r.id);
    // "é" composes to U+00E9, after every ASCII letter.
    EXPECT_EQ(order, (QStringList{".hidden", "A", "B", "Board 10", "Board 2", "Zeta", "a", "f", decomposed}));
    EXPECT_TRUE(CaptureImporter().importCaptures(dir.file("missing"), dir.file("out")).empty());
}

TEST(CaptureImporter, LaterCaptureOfTheSameBundleWins)
{
    // Twenty captures, pairs of which write one bundle; the later of each pair
    // (in name order) holds a different frame title.
    TempDir dir;
    const QByteArray payload = fixture("parent/A Good/payload.json");
    for (int i = 0; i < 20; ++i) {
        // Padded to two digits, so name order equals number order; without the zero, "10" would
        // sort before "2".
        const QString folder = QStringLiteral("p/%1").arg(i, 2, 10, QLatin1Char('0'));
        const int pair = i / 2;
        dir.write(folder + "/meta.json",
                  QStringLiteral(R"({"contentId":"id%1","title":"Pair %1"})").arg(pair).toUtf8());
        // Replaces in a copy, so that each round finds "Week 12" again. Odd numbers, the later
        // half of each pair, get "Later": folders 06 and 07 both write "Pair 3-id3.zuvo", and 07
        // must win.
        dir.write(folder + "/payload.json", QByteArray(payload).replace("Week 12", i % 2 ? "Later" : "Earlier"));
    }
    const auto results = CaptureImporter().importCaptures(dir.file("p"), dir.file("out"));
    // All twenty are reported as imported, although only ten bundles remain: an overwritten
    // capture keeps its result.
    ASSERT_EQ(results.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(results[i].id, QStringLiteral("id%1").arg(i / 2)) << i;
        EXPECT_EQ(results[i].status, Status::imported()) << i;
    }
    EXPECT_EQ(entries(dir.file("out")).size(), 10);
    for (int pair = 0; pair < 10; ++pair) {
        const Board board = decodeBoard(
            readBytes(dir.file(QStringLiteral("out/Pair %1-id%1.zuvo/board.json").arg(pair))));
        EXPECT_EQ(board.items.at(0).text, QStringLiteral("Later")) << pair;
    }
}

TEST(CaptureImporter, SpecialFilesFailTheirCaptureInsteadOfBlocking)
{
    TempDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.file("p/1")));
    // Opening a FIFO for reading waits until someone opens it for writing, which never happens
    // here. An import that opened it in the ordinary way would hang the test instead of failing
    // it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("p/1/meta.json")).constData(), 0600), 0);
    dir.write("p/2/meta.json", R"({"contentId":"b","title":"B"})");
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("p/2/payload.json")).constData(), 0600), 0);
    dir.write("p/3/meta.json", R"({"contentId":"c","title":"C"})");
    dir.write("p/3/payload.json", fixture("parent/A Good/payload.json"));
    ASSERT_TRUE(QDir().mkpath(dir.file("p/3/raw")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("p/3/raw/clipboard.html")).constData(), 0600), 0);

    const auto results = CaptureImporter().importCaptures(dir.file("p"), dir.file("out"));
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].id, QStringLiteral("1"));
    EXPECT_EQ(results[0].status.kind, Status::Kind::failed);
    EXPECT_EQ(results[1].id, QStringLiteral("2"));
    EXPECT_EQ(results[1].title, QStringLiteral("B"));
    EXPECT_EQ(results[1].status.kind, Status::Kind::failed);
    // Only the two JSON files are essential. A special file in place of the optional
    // clipboard.html is left out, and the capture is imported without it.
    EXPECT_EQ(results[2].status, Status::imported());
    EXPECT_EQ(entries(dir.file("out/C-c.zuvo/raw")), QStringList{"payload.json"});
}
