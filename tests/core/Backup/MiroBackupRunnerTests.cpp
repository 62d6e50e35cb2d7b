/*
 * Drives whole backup runs against a fake image server, a scripted capturer and a temporary
 * folder, then looks at what they left behind. A run captures each board's HTML, writes a bundle,
 * downloads its images, updates manifest.json and README.md, and adds the board to the library.
 * The fixture keeps server, capturer, folder and library between runs, so a second run in a test
 * resumes from what the first one left. Request logs and the list of captured boards grow across
 * runs; tests clear the latter before a run whose captures they count.
 */
#include "BackupTestSupport.h"

#include "core/Backup/Folders/BackupPaths.h"
#include "core/Model/Files/AtomicFile.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/JSON/BoardCodec.h"
#include "support/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <set>

using namespace zuvo;
using namespace zuvo::test;
using Status = MiroBackupStatus;

namespace {

// Holds three boards for the main cases: Alpha with two good images, Bravo with a repeated image
// and one the server answers with 404, and Charlie with none. A plain run therefore ends done,
// incomplete, done.
class BackupRunnerTest : public ::testing::Test {
protected:
    BackupRunnerTest()
    {
        serveImages(server, statuses);
        capturer->html = {{alpha.id, imageBoardHTML({"a1", "a2"})},
                          {bravo.id, imageBoardHTML({"b1", "bad", "b1"})},
                          {charlie.id, imageBoardHTML({})}};
        charlie.ownerName = QStringLiteral("Cy");
    }

    // Each run gets a new runner, so nothing is carried over in the runner itself. The clock is
    // read through this at the time of each call, and it stands still unless a test moves it.
    MiroBackupRunner runner()
    {
        return MiroBackupRunner{capturer, downloader, environment.libraryService(), [this] { return clock; }};
    }

    // Waits until the run has ended, so the local outcome and the cancellation outlive the
    // coroutine that uses them. Without a cancellation from the caller, each run gets a fresh one.
    RunOutcome run(std::vector<MiroBoardSummary> boards, std::shared_ptr<MiroCancellation> cancellation = nullptr)
    {
        RunOutcome outcome;
        if (!cancellation)
            cancellation = std::make_shared<MiroCancellation>();
        QCoro::waitFor(runInto(runner(), std::move(boards), dir.path(), cancellation, outcome));
        return outcome;
    }

    // The runner is handed the parent folder and makes "Zuvo Backup" below it.
    QString root() const { return dir.path() + QStringLiteral("/Zuvo Backup"); }
    // Read from disk at each call, so checks see what was really saved; it throws when the file is
    // absent or unreadable.
    MiroBackupManifest manifest() const { return MiroBackupManifest::decode(readWholeFile(root() + "/manifest.json")); }
    // The board must have a record, since the pointer is not checked. It points into a temporary
    // manifest, which lives just long enough for the status to be copied.
    Status status(const MiroBoardSummary& board) const { return manifest().record(board.id)->status; }
    std::vector<Status> statuses3() const { return {status(alpha), status(bravo), status(charlie)}; }

    std::vector<BoardEntry> libraryBoards() const { return environment.libraryService()->repository().boards(); }

    std::vector<FakeRequest> imageRequests(const QString& id) const { return server.requestsTo("/img/" + id); }

    // Alpha, recorded incomplete, with an earlier bundle (a board.json that
    // no longer reads, one image) in the folder `earlier` beside its place;
    // a run recaptures it and keeps that image.
    void recaptureOverEarlierBundle(const QString& earlier)
    {
        // With an unreadable board.json the bundle cannot be reused as a board, which forces a new
        // capture, but its images are still there to be taken over.
        dir.write("Zuvo Backup/Acme/Ops/" + earlier + "/board.json", "{ not a board");
        dir.write("Zuvo Backup/Acme/Ops/" + earlier + "/assets/a1.png", "earlier bytes");
        MiroBackupRecord stale = MiroBackupRecord::pendingRecord(alpha, QStringLiteral("Acme/Ops/Alpha-uXjVaaa.zuvo"));
        stale.status = Status::incomplete;
        MiroBackupManifest{clock, {stale}}.save(root());
        run({alpha});
        EXPECT_EQ(capturer->captured, std::vector<QString>{alpha.id});
        // The server would send different bytes for a1, so these can only come from the earlier
        // bundle; the missing request confirms it.
        EXPECT_EQ(readWholeFile(root() + "/Acme/Ops/Alpha-uXjVaaa.zuvo/assets/a1.png"), QByteArray("earlier bytes"));
        EXPECT_TRUE(imageRequests("a1").empty());
        EXPECT_EQ(status(alpha), Status::done);
    }

    // Lists what unfinished work leaves behind: ".partial" folders of bundles and ".part" files of
    // downloads. It searches the whole temporary folder, hidden entries included, and not just the
    // backup root.
    QStringList partials() const
    {
        QStringList found;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            if (const QString p = it.next(); p.endsWith(".partial") || p.endsWith(".part"))
                found << p;
        return found;
    }

    // The modification dates fall from Alpha to Charlie, and runs work from the newest to the
    // oldest, so the boards are captured in this order however they are listed.
    MiroBoardSummary alpha = listed("uXjVaaa=", "Alpha", "Acme", QStringLiteral("Ops"), "2026-03-01T10:00:00Z");
    MiroBoardSummary bravo = listed("uXjVbbb=", "Bravo", "Acme", std::nullopt, "2026-02-01T10:00:00Z");
    MiroBoardSummary charlie = listed("uXjVccc=", "Charlie", "Beta", QStringLiteral("Web"), "2026-01-01T10:00:00Z");
    std::map<QString, int> statuses{{QStringLiteral("bad"), 404}};
    // Declared before the downloader, whose initializer already uses the server.
    FakeMiroServer server;
    TempDir dir;
    AppEnvironment environment{true};
    std::shared_ptr<ScriptedCapturer> capturer = std::make_shared<ScriptedCapturer>();
    std::shared_ptr<MiroAssetDownloader> downloader = std::make_shared<MiroAssetDownloader>(
        fakeTransport(server), std::make_shared<FixedSession>(QStringLiteral("sid=1")), MiroAssetDownloader::Delays{},
        fakeService(server));
    QDateTime clock = *parseBackupDate("2026-12-19T05:30:00Z");
};

TEST_F(BackupRunnerTest, AFullRunWritesTheTreeTheManifestTheSummaryAndTheLibrary)
{
    // Listed out of order on purpose; the captures below come newest first.
    const RunOutcome outcome = run({charlie, alpha, bravo});
    ASSERT_FALSE(outcome.error) << outcome.error->toStdString();
    EXPECT_EQ(capturer->captured, (std::vector<QString>{alpha.id, bravo.id, charlie.id}));

    const QString a = root() + "/Acme/Ops/Alpha-uXjVaaa.zuvo";
    for (const char* file :
         {"/board.json", "/raw/clipboard.html", "/raw/payload.json", "/assets/a1.png", "/assets/a2.png"})
        EXPECT_TRUE(QFile::exists(a + file)) << file;
    EXPECT_TRUE(QFile::exists(root() + "/Acme/No space/Bravo-uXjVbbb.zuvo/assets/b1.png"));
    // A board without images still gets its assets folder.
    EXPECT_TRUE(QDir(root() + "/Beta/Web/Charlie-uXjVccc.zuvo/assets").exists());
    EXPECT_TRUE(partials().isEmpty()) << partials().join(", ").toStdString();
    const Board written = decodeBoard(readWholeFile(a + "/board.json"));
    EXPECT_EQ(written.sourceBoardID, alpha.id);
    EXPECT_EQ(written.team, QStringLiteral("Acme"));
    EXPECT_EQ(written.sourceParentID, QStringLiteral("space-Ops"));
    EXPECT_EQ(written.lastModifiedAt, alpha.lastModifiedAt);

    const MiroBackupManifest m = manifest();
    ASSERT_EQ(m.records.size(), 3u);
    EXPECT_EQ(statuses3(), (std::vector{Status::done, Status::incomplete, Status::done}));
    const MiroBackupRecord& b = *m.record(bravo.id);
    // Bravo's HTML names b1, bad and b1 again. All three count as items, but only the one that
    // failed is missing.
    EXPECT_EQ(b.missingImages, std::vector<QString>{"bad"});
    EXPECT_EQ(b.error, QStringLiteral("HTTP 404"));
    EXPECT_EQ(b.itemCount, 3);
    EXPECT_EQ(b.countsByKind, (std::map<QString, std::int64_t>{{"image", 3}}));
    EXPECT_EQ(imageRequests("b1").size(), 1u); // a duplicate image is fetched once

    // Compared byte for byte with a stored file, which works because the clock is fixed.
    EXPECT_EQ(readWholeFile(root() + "/README.md"), readWholeFile(ZUVO_FIXTURES "/backup/full-run-README.md"));

    std::vector<QString> sources;
    for (const BoardEntry& e : libraryBoards())
        sources.push_back(e.sourceBoardID.value_or(QString()));
    // Sorted because the order of the library's entries is not what is tested here.
    std::sort(sources.begin(), sources.end());
    EXPECT_EQ(sources, (std::vector<QString>{alpha.id, bravo.id, charlie.id}));
    const auto library = environment.libraryService();
    for (const BoardEntry& e : libraryBoards()) {
        if (e.sourceBoardID == alpha.id) {
            EXPECT_TRUE(QFile::exists(library->store().bundlePath(e.id) + "/assets/a2.png"));
        }
    }

    // Two records per board, captured then completed; progress ends with none.
    ASSERT_EQ(outcome.records.size(), 6u);
    // Records come in the order of events. The first is Alpha's, still pending but already with
    // its path, since the bundle is written before its images are fetched.
    EXPECT_EQ(outcome.records[0].board.id, alpha.id);
    EXPECT_EQ(outcome.records[0].status, Status::pending);
    EXPECT_EQ(outcome.records[0].path, QStringLiteral("Acme/Ops/Alpha-uXjVaaa.zuvo"));
    // The first progress is sent before any image has arrived: 0 of 2.
    EXPECT_EQ(outcome.progress.front(), (MiroImageProgress{"Alpha", 0, 2}));
    EXPECT_FALSE(outcome.progress.back());
    // Charlie reports 0 of 0, so a board without images also passes through the progress display.
    EXPECT_TRUE(
        std::find(outcome.progress.begin(), outcome.progress.end(), std::optional(MiroImageProgress{"Charlie", 0, 0}))
        != outcome.progress.end());
}

TEST_F(BackupRunnerTest, AnEmptyListStillWritesBothFiles)
{
    const RunOutcome outcome = run({});
    EXPECT_FALSE(outcome.error);
    EXPECT_TRUE(manifest().records.empty());
    EXPECT_EQ(QString::fromUtf8(readWholeFile(root() + "/README.md")),
              "# Zuvo backup of Miro\n\nUpdated 2026-12-19T05:30:00Z\n\n0 of 0 boards saved completely.\n");
    EXPECT_TRUE(outcome.records.empty());
}

TEST_F(BackupRunnerTest, ACancelledRunResumesCapturingOnlyWhatIsMissing)
{
    auto cancellation = std::make_shared<MiroCancellation>();
    // Cancels from inside Bravo's capture, the second of three, so that one board is captured, one
    // is interrupted and one is not reached.
    capturer->onCapture = [&](const QString& id) {
        if (id == bravo.id)
            cancellation->cancel();
    };
    const RunOutcome first = run({alpha, bravo, charlie}, cancellation);
    EXPECT_TRUE(first.cancelled);
    EXPECT_EQ(status(bravo), Status::pending);
    EXPECT_EQ(status(charlie), Status::pending);
    // Whether Alpha's images finished before the cancel is a matter of timing, so only a failure
    // is ruled out.
    EXPECT_NE(status(alpha), Status::failed);

    capturer->onCapture = nullptr;
    capturer->captured.clear();
    const RunOutcome second = run({alpha, bravo, charlie});
    EXPECT_FALSE(second.error);
    // Alpha is not captured again, because its bundle is on disk; at most its images are left to
    // fetch.
    EXPECT_EQ(capturer->captured, (std::vector<QString>{bravo.id, charlie.id}));
    EXPECT_EQ(status(alpha), Status::done);
    EXPECT_TRUE(QFile::exists(root() + "/Acme/Ops/Alpha-uXjVaaa.zuvo/assets/a2.png"));
    EXPECT_EQ(libraryBoards().size(), 3u);
}

TEST_F(BackupRunnerTest, ASignInDuringCaptureFinishesTheSentJobsAndResumesLater)
{
    // Unlike an ordinary failure of one board, a needed sign-in ends the run: Charlie is not
    // tried, and Bravo stays pending and not failed, so that the next run takes both up.
    capturer->failures[bravo.id] = std::make_exception_ptr(MiroBackupError::signInNeeded());
    const RunOutcome first = run({alpha, bravo, charlie});
    EXPECT_EQ(first.error, MiroBackupError::signInNeeded().description());
    EXPECT_EQ(statuses3(), (std::vector{Status::done, Status::pending, Status::pending}));

    capturer->failures.clear();
    capturer->captured.clear();
    serveImages(server); // the broken image is back too
    const RunOutcome second = run({alpha, bravo, charlie});
    EXPECT_FALSE(second.error);
    EXPECT_EQ(capturer->captured, (std::vector<QString>{bravo.id, charlie.id}));
    EXPECT_EQ(statuses3(), (std::vector{Status::done, Status::done, Status::done}));
    // One request over both runs: a finished board's images are not downloaded again.
    EXPECT_EQ(imageRequests("a1").size(), 1u);
}

TEST_F(BackupRunnerTest, AnIncompleteBoardIsReusedAndItsMissingImagesFetched)
{
    run({bravo});
    ASSERT_EQ(status(bravo), Status::incomplete);
    // Called without statuses, the server now delivers "bad" as well.
    serveImages(server);
    capturer->captured.clear();
    const RunOutcome second = run({bravo});
    EXPECT_TRUE(capturer->captured.empty());
    EXPECT_EQ(status(bravo), Status::done);
    EXPECT_TRUE(manifest().record(bravo.id)->missingImages.empty());
    // Only the missing image was requested; b1 was already in the bundle.
    EXPECT_EQ(imageRequests("b1").size(), 1u);
    // Still one entry: the second run updates the library's copy of the board and does not add
    // another, and the late image reaches that copy too.
    ASSERT_EQ(libraryBoards().size(), 1u);
    const QString copy = environment.libraryService()->store().bundlePath(libraryBoards()[0].id);
    EXPECT_TRUE(QFile::exists(copy + "/assets/bad.png"));
}

TEST_F(BackupRunnerTest, PicturesThatDidNotArriveWholeLeaveTheBoardIncompleteUntilFetchedAgain)
{
    QByteArray png = pngBytes(32);
    // 64 MiB of zeros that shrink to a small body. qCompress puts four bytes with the length in
    // front; without them the rest is a zlib stream, which is what the encoding "deflate" stands
    // for in HTTP.
    FakeAnswer bomb = FakeAnswer::ok(qCompress(QByteArray(64 * 1024 * 1024, '\0')).mid(4), "image/png");
    bomb.headers = {{"Content-Encoding", "deflate"}};
    server.answer("/img/a1", {bomb});
    // Half of a PNG, sent as a successful answer, so the status code alone does not show that the
    // picture is cut short.
    server.answer("/img/a2", {FakeAnswer::ok(png.left(png.size() / 2), "image/png")});
    run({alpha});
    ASSERT_EQ(status(alpha), Status::incomplete);
    const auto missing = manifest().record(alpha.id)->missingImages;
    EXPECT_EQ(std::set<QString>(missing.begin(), missing.end()), (std::set<QString>{"a1", "a2"}));
    EXPECT_TRUE(partials().isEmpty());

    server.answer("/img/a1", {});
    server.answer("/img/a2", {});
    run({alpha});
    EXPECT_EQ(status(alpha), Status::done);
    // One request per run for each image: neither bad answer was tried again within the first run.
    EXPECT_EQ(imageRequests("a1").size(), 2u);
    EXPECT_EQ(imageRequests("a2").size(), 2u);
}

TEST_F(BackupRunnerTest, LinksInAReusedBundlesAssetsNeverTakeTheImagesOutside)
{
    // Bravo's bundle is reused on the second run, which fetches its missing
    // image "bad"; a link planted in its assets points outside the backup.
    struct Case {
        const char* name;
        std::function<void(const QString& assets, const QString& outside)> plant;
    };
    const Case cases[] = {
        {"a link where the download's part file goes",
         [](const QString& assets, const QString& outside) {
             // The link's target is the first argument and its name the second. A download that
             // opened its part file through this link would overwrite the victim.
             QFile::link(outside + "/victim", assets + "/bad.png.part");
         }},
        {"the assets folder itself a link",
         [](const QString& assets, const QString& outside) {
             // The real folder has to go first, as a link cannot be made over an existing name.
             QDir(assets).removeRecursively();
             QFile::link(outside, assets);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a backup folder, so Bravo is captured anew and ends incomplete
        // again, with "bad" still to fetch.
        QDir(root()).removeRecursively();
        QDir(dir.path() + "/outside").removeRecursively();
        serveImages(server, statuses);
        run({bravo});
        ASSERT_EQ(status(bravo), Status::incomplete);
        const QString bundle = root() + "/" + manifest().record(bravo.id)->path.value_or("");
        const QString outside = dir.path() + "/outside";
        QDir().mkpath(outside);
        writeFileAtomically(outside + "/victim", "precious");
        c.plant(bundle + "/assets", outside);

        serveImages(server);
        capturer->captured.clear();
        run({bravo});
        EXPECT_TRUE(capturer->captured.empty()); // the bundle was reused
        EXPECT_EQ(status(bravo), Status::done);
        EXPECT_EQ(readWholeFile(outside + "/victim"), QByteArray("precious"));
        // Catches the second case, where an image saved through the linked folder would appear
        // beside the victim.
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"victim"});
        const QFileInfo saved(bundle + "/assets/bad.png");
        // isFile follows links and would accept one that leads to a file, hence the separate test
        // for a link.
        EXPECT_TRUE(saved.isFile() && !saved.isSymLink());
        EXPECT_FALSE(QFileInfo(bundle + "/assets").isSymLink());
    }
}

TEST_F(BackupRunnerTest, AnImageRefusedForTheSessionStopsFurtherCaptures)
{
    statuses[QStringLiteral("a2")] = 401;
    serveImages(server, statuses);
    // Alpha's images settle while Bravo is being captured: its capture ends
    // once Alpha's record says so.
    capturer->holds[bravo.id] = [&] {
        // The manifest is kept in a local because the record pointer leads into it. The record may
        // be absent or not yet updated, in which case the capture goes on waiting.
        const MiroBackupManifest written = manifest();
        const MiroBackupRecord* record = written.record(alpha.id);
        return record && record->status == Status::incomplete;
    };
    const RunOutcome outcome = run({alpha, bravo, charlie});
    EXPECT_EQ(outcome.error, MiroBackupError::signInNeeded().description());
    EXPECT_EQ(status(alpha), Status::incomplete);
    EXPECT_EQ(manifest().record(alpha.id)->missingImages, std::vector<QString>{"a2"});
    // Bravo's capture had begun before the refusal was known; Charlie's had not, so it is left for
    // a later run.
    EXPECT_EQ(capturer->captured, (std::vector<QString>{alpha.id, bravo.id}));
    EXPECT_NE(status(bravo), Status::pending); // its job, already sent, was worked through
    EXPECT_EQ(status(charlie), Status::pending);
}

TEST_F(BackupRunnerTest, AFailingBoardIsRecordedAndTheRunGoesOn)
{
    capturer->failures[alpha.id] = std::make_exception_ptr(MiroBackupError::noAccess());
    // A capture that succeeds but holds no board data fails just this board, as a refused capture
    // does.
    capturer->html[bravo.id] = QStringLiteral("<p>no block</p>");
    const RunOutcome outcome = run({alpha, bravo, charlie});
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(statuses3(), (std::vector{Status::failed, Status::failed, Status::done}));
    EXPECT_EQ(manifest().record(alpha.id)->error, QStringLiteral("Miro did not open this board."));
    EXPECT_TRUE(manifest().record(bravo.id)->error);
    // Only Charlie arrives in the library; the two failed boards leave no entry there.
    EXPECT_EQ(libraryBoards().size(), 1u);
}

TEST_F(BackupRunnerTest, ATamperedPathIsNeverUsedAndNothingOutsideIsTouched)
{
    const QString outside = dir.path() + "/Documents";
    QDir().mkpath(outside);
    writeFileAtomically(outside + "/board.json", "precious");
    QDir().mkpath(root() + "/Documents");
    // The first and third paths lead from the backup root to the Documents folder made above: two
    // steps up from Acme/Ops reach the root, and the third leaves it. The second goes one level
    // higher, and the last is absolute.
    for (const char* path : {"../Documents", "../../Documents", "Acme/Ops/../../../Documents", "/tmp/x/y.zuvo"}) {
        MiroBackupManifest m{clock, {MiroBackupRecord::pendingRecord(alpha, QString::fromUtf8(path))}};
        // A failed record is worked on again, so the run has to decide what to do with its path.
        m.records[0].status = Status::failed;
        m.save(root());
        run({alpha});
        EXPECT_EQ(readWholeFile(outside + "/board.json"), QByteArray("precious")) << path;
        // The stored path is replaced by one built from the board's team, space, title and ID.
        EXPECT_EQ(manifest().record(alpha.id)->path, QStringLiteral("Acme/Ops/Alpha-uXjVaaa.zuvo")) << path;
        EXPECT_EQ(status(alpha), Status::done) << path;
    }
}

TEST_F(BackupRunnerTest, AnotherBoardsBundleAtTheStoredPathIsNeitherReusedNorReplaced)
{
    Board other;
    other.sourceBoardID = QStringLiteral("someone-else");
    other.title = QStringLiteral("Other");
    // A complete, readable bundle, so only its source board ID tells that it is not Alpha's.
    writeBoardBundle(other, {}, {{"keep.png", pngBytes()}}, root() + "/Acme/Ops/Shared.zuvo");
    MiroBackupManifest{clock, {MiroBackupRecord::pendingRecord(alpha, QStringLiteral("Acme/Ops/Shared.zuvo"))}}.save(
        root());
    run({alpha});
    // The capture shows that the foreign bundle was not reused, although the record pointed to it.
    EXPECT_EQ(capturer->captured, std::vector<QString>{alpha.id});
    EXPECT_EQ(decodeBoard(readWholeFile(root() + "/Acme/Ops/Shared.zuvo/board.json")).sourceBoardID, "someone-else");
    EXPECT_EQ(manifest().record(alpha.id)->path, QStringLiteral("Acme/Ops/Alpha-uXjVaaa.zuvo"));
    EXPECT_EQ(status(alpha), Status::done);
}

TEST_F(BackupRunnerTest, BoardsWhoseFolderNamesCollideKeepABundleEachAcrossRuns)
{
    // "=" is dropped and "/" and ":" become "-": all four name one folder.
    const std::vector<MiroBoardSummary> twins{
        listed("uXjVplan=", "Plan", "Acme", std::nullopt, "2026-03-04T10:00:00Z"),
        listed("uXjVplan", "Plan", "Acme", std::nullopt, "2026-03-03T10:00:00Z"),
        listed("a/b", "Plan", "Acme", std::nullopt, "2026-03-02T10:00:00Z"),
        listed("a:b", "Plan", "Acme", std::nullopt, "2026-03-01T10:00:00Z"),
    };
    // Each board gets an image name of its own, numbered by the growing size of the map, so that a
    // mix-up of bundles shows in their assets.
    std::map<QString, QString> image;
    for (const MiroBoardSummary& twin : twins) {
        image[twin.id] = "img" + QString::number(image.size());
        capturer->html[twin.id] = imageBoardHTML({image[twin.id]});
    }
    // Reads every board's record and bundle back and expects the same result after each run. A
    // failed ASSERT leaves only this lambda, not the whole test.
    const auto check = [&](const char* when) {
        std::set<QString> paths;
        const MiroBackupManifest written = manifest();
        for (const MiroBoardSummary& twin : twins) {
            const MiroBackupRecord* record = written.record(twin.id);
            ASSERT_TRUE(record && record->path) << when;
            EXPECT_EQ(record->status, Status::done) << when << " " << twin.id.toStdString();
            paths.insert(*record->path);
            const QString bundle = root() + "/" + *record->path;
            EXPECT_EQ(decodeBoard(readWholeFile(bundle + "/board.json")).sourceBoardID, twin.id) << when;
            // Exactly one image, the board's own: nothing from a twin has been merged in.
            EXPECT_EQ(QDir(bundle + "/assets").entryList(QDir::Files), QStringList{image[twin.id] + ".png"}) << when;
        }
        // The IDs form two pairs: uXjVplan= and uXjVplan share one name, a/b and a:b the other.
        // One board of each pair gets the " 2".
        EXPECT_EQ(paths, (std::set<QString>{"Acme/No space/Plan-uXjVplan.zuvo", "Acme/No space/Plan-uXjVplan 2.zuvo",
                                            "Acme/No space/Plan-a-b.zuvo", "Acme/No space/Plan-a-b 2.zuvo"}))
            << when;
    };
    run(twins);
    check("first run");
    capturer->captured.clear();
    run(twins);
    EXPECT_TRUE(capturer->captured.empty()); // each finds its own bundle again
    check("second run");
}

TEST_F(BackupRunnerTest, EveryTeamNameIsBackedUpInsideTheChosenFolder)
{
    const QString elsewhere = dir.path() + "/elsewhere";
    QDir().mkpath(elsewhere);
    QDir().mkpath(root());
    QFile::link(elsewhere, root() + "/Linked");
    // A flag is two code points of four bytes each in UTF-8, so 60 flags take 480 bytes, more than
    // the 255 that common file systems allow for one name. The team folder therefore needs a
    // shortened name.
    const QString flags = QString::fromUtf8("\U0001F1EB\U0001F1F7").repeated(60);
    std::vector<MiroBoardSummary> boards;
    for (const QString& team :
         {flags, QStringLiteral("manifest.json"), QStringLiteral("README.md"), QStringLiteral("Linked")}) {
        // The size is read before the board is added, so the IDs run from id0 to id3 and the days
        // from 01 to 04.
        boards.push_back(listed("id" + QString::number(boards.size()), "Plan", team, QStringLiteral("Space"),
                                "2026-03-0" + QString::number(boards.size() + 1) + "T10:00:00Z"));
        capturer->html[boards.back().id] = imageBoardHTML({"i" + boards.back().id});
    }
    run(boards);
    // Resolved through links, because the temporary folder may itself lie below one; both sides of
    // the comparison below have to be in the same form.
    const QString base = QFileInfo(root()).canonicalFilePath();
    const MiroBackupManifest written = manifest();
    for (const MiroBoardSummary& board : boards) {
        const MiroBackupRecord* record = written.record(board.id);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->status, Status::done)
            << board.teamName.toStdString() << ": " << record->error.value_or("").toStdString();
        // Resolving the links reveals a bundle that was written through "Linked". A path that does
        // not exist gives an empty string, which fails the next check too.
        const QString bundle = QFileInfo(root() + "/" + record->path.value_or("")).canonicalFilePath();
        EXPECT_TRUE(bundle.startsWith(base + "/")) << bundle.toStdString();
        EXPECT_TRUE(QFile::exists(bundle + "/assets/i" + board.id + ".png"));
    }
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    EXPECT_TRUE(QFileInfo(root() + "/manifest.json").isFile());
    EXPECT_TRUE(QFileInfo(root() + "/README.md").isFile());
    EXPECT_EQ(libraryBoards().size(), boards.size());
}

TEST_F(BackupRunnerTest, ARecaptureKeepsTheEarlierImagesAndDropsAnOldPartialFolder)
{
    // Left over as if an earlier run had stopped while building the bundle; the new run must not
    // keep it or its content.
    dir.write("Zuvo Backup/Acme/Ops/Alpha-uXjVaaa.zuvo.partial/junk", "x");
    recaptureOverEarlierBundle("Alpha-uXjVaaa.zuvo");
    // The earlier bundle had only a1, so a2 had to be downloaded.
    EXPECT_TRUE(QFile::exists(root() + "/Acme/Ops/Alpha-uXjVaaa.zuvo/assets/a2.png"));
    EXPECT_TRUE(partials().isEmpty());
}

// A run killed between the two renames of a replace without exchange left
// the earlier bundle aside and none in its place.
TEST_F(BackupRunnerTest, AnEarlierBundleLeftAsideByAKillIsPutBackWithItsImages)
{
    // The helper also checks that a1 kept its earlier bytes, so the image was taken from the
    // folder left aside and not fetched from the server.
    recaptureOverEarlierBundle("Alpha-uXjVaaa.zuvo.replaced");
    EXPECT_FALSE(QFileInfo::exists(root() + "/Acme/Ops/Alpha-uXjVaaa.zuvo.replaced"));
}

TEST_F(BackupRunnerTest, ADeletedBundleIsCapturedAgainAtItsRecordedPath)
{
    run({alpha});
    ASSERT_EQ(status(alpha), Status::done) << manifest().record(alpha.id)->error.value_or("").toStdString();
    QDir(root() + "/Acme/Ops/Alpha-uXjVaaa.zuvo").removeRecursively();
    capturer->captured.clear();
    // With the new title and team, a fresh path would start with NewTeam. The recorded one is used
    // again, so a renamed board does not move within the backup.
    MiroBoardSummary renamed = alpha;
    renamed.title = QStringLiteral("Renamed");
    renamed.teamName = QStringLiteral("NewTeam");
    run({renamed});
    EXPECT_EQ(capturer->captured, std::vector<QString>{alpha.id});
    EXPECT_TRUE(QFile::exists(root() + "/Acme/Ops/Alpha-uXjVaaa.zuvo/board.json"));
    EXPECT_EQ(status(alpha), Status::done);
}

TEST_F(BackupRunnerTest, AnUnreadableManifestIsKeptAsideAndTheUserTold)
{
    // Valid JSON whose only fault is the fraction in the date, so the decoder refuses the whole
    // manifest.
    const QByteArray broken = R"({"updatedAt":"2026-12-19T05:30:00.5Z","records":[]})";
    dir.write("Zuvo Backup/manifest.json", broken);
    const RunOutcome outcome = run({charlie});
    // The suffix is the clock's time without dashes and colons: 2026-12-19T05:30:00Z becomes
    // 20261219T053000Z.
    const QString kept = root() + "/manifest.json.unreadable-20261219T053000Z";
    EXPECT_EQ(readWholeFile(kept), broken);
    ASSERT_EQ(outcome.notices.size(), 1u);
    EXPECT_TRUE(outcome.notices[0].contains("manifest.json.unreadable-20261219T053000Z"));
    EXPECT_EQ(status(charlie), Status::done);

    // A second unreadable one does not replace the first one kept.
    writeFileAtomically(root() + "/manifest.json", "garbage");
    // The clock has not moved, so this run wants the same name for the file it sets aside and has
    // to add "-2".
    run({charlie});
    EXPECT_EQ(readWholeFile(kept), broken);
    EXPECT_EQ(readWholeFile(kept + "-2"), QByteArray("garbage"));
}

TEST_F(BackupRunnerTest, DoneRecordsKeepTheirStoredBoardThroughSeeding)
{
    run({alpha});
    MiroBoardSummary relisted = alpha;
    // Only the title differs; the modification date is unchanged, so the bundle counts as current
    // and is not captured again.
    relisted.title = QStringLiteral("Alpha 2");
    capturer->captured.clear();
    RunOutcome outcome;
    // Seeding writes once; the record written after reuse carries the stored board.
    outcome = run({relisted});
    EXPECT_TRUE(capturer->captured.empty());
    // The record goes on describing the board as it was captured, which is what the bundle on disk
    // holds.
    EXPECT_EQ(manifest().record(alpha.id)->board.title, QStringLiteral("Alpha"));
    EXPECT_EQ(status(alpha), Status::done);
}

TEST_F(BackupRunnerTest, AnUnwritableBackupFolderFailsBeforeAnyBoard)
{
    // A plain file in the folder's place keeps the backup folder from being created, so the run
    // ends before it captures anything or adds to the library.
    writeFileAtomically(root(), "a file where the folder goes");
    const RunOutcome outcome = run({alpha});
    EXPECT_TRUE(outcome.error);
    EXPECT_TRUE(capturer->captured.empty());
    EXPECT_TRUE(libraryBoards().empty());
}

TEST_F(BackupRunnerTest, AManifestThatCannotBeWrittenMidRunEndsTheRunAndKeepsTheBundles)
{
    RunOutcome outcome;
    auto cancellation = std::make_shared<MiroCancellation>();
    MiroBackupCallbacks callbacks;
    // Uses its own callback in place of the run helper, to interfere between two saves. A record
    // is reported only after its save succeeded, so the manifest has been written once by now and
    // the next write fails.
    callbacks.onRecord = [&](const MiroBackupRecord& r) {
        outcome.records.push_back(r);
        // From the first record on, the manifest's place is taken by a folder.
        QFile::remove(root() + "/manifest.json");
        QDir().mkpath(root() + "/manifest.json");
    };
    std::optional<QString> thrown;
    // A lambda coroutine reaches its captures through the lambda object, so that object is kept in
    // a variable that lives until the wait is over.
    const auto go = [&]() -> QCoro::Task<void> {
        try {
            QCoro::Task<void> running = runner().run({alpha, bravo, charlie}, dir.path(), callbacks, cancellation);
            co_await std::move(running);
        } catch (const Error& e) {
            thrown = e.description();
        }
    };
    QCoro::waitFor(go());
    ASSERT_TRUE(thrown);
    EXPECT_TRUE(thrown->contains("manifest.json")) << thrown->toStdString();
    // The second record could not be saved and was therefore not reported.
    EXPECT_EQ(outcome.records.size(), 1u);
    // The bundle was on disk before its first record was written, so the failed save does not cost
    // the captured board.
    EXPECT_TRUE(QFile::exists(root() + "/Acme/Ops/Alpha-uXjVaaa.zuvo/board.json"));
    EXPECT_TRUE(QFile::exists(root() + "/README.md"));
    EXPECT_TRUE(partials().isEmpty());
}

} // namespace
