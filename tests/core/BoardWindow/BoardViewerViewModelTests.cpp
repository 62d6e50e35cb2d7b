/*
 * Tests how a board viewer opens, leaves, saves and discards bundles, using real folders in
 * temporary directories. Most tests go through a fixture whose recorders log folder access and
 * paste model calls, and whose writer can be told to fail, so the order of steps can be read back
 * afterwards. Leaving a board with changes saves it first, and a failed save keeps everything as
 * it was. The closing tests use the viewer's own writer and wait for the document to save by
 * itself while the file system refuses.
 */
#include "BoardWindowTestBoards.h"
#include "core/BoardWindow/BoardViewerViewModel.h"
#include "core/BoardWindow/Paste/OfflinePasteModel.h"
#include "core/Document/BoardDocument.h"
#include "core/Model/Files/AtomicFile.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Files/FileError.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

namespace zuvo {
namespace {

using namespace zuvo::test;

// Every access start and stop, in order ("+url" and "-url").
class RecordingAccessScope final : public AccessScope {
public:
    // The start is logged even when it is refused, so a test can tell a refusal from a start that
    // was never tried.
    bool startAccessing(const QString& url) override
    {
        log.push_back(QStringLiteral("+") + url);
        return grants;
    }
    void stopAccessing(const QString& url) override { log.push_back(QStringLiteral("-") + url); }

    // The answer startAccessing gives; a test sets it to false before opening to play a folder
    // that may not be accessed.
    bool grants = true;
    std::vector<QString> log;
};

// A paste model that records what the viewer asks of it.
class RecordingPasteModel final : public BoardPasteModel {
public:
    RecordingPasteModel(const std::optional<QString>& folder, std::vector<QString>& log) : assets_(folder), log_(log) {}
    // Logged by the destructor, so the entry marks the moment the model is destroyed, not the
    // moment the viewer stops using it.
    ~RecordingPasteModel() override { log_.push_back(QStringLiteral("released")); }
    const AssetStore& assets() const override { return assets_; }
    const ImageProgress& imageProgress() const override { return progress_; }
    bool isSigningIn() const override { return false; }
    void resumeMissingImages() override { log_.push_back(QStringLiteral("resume")); }
    void cancel() override { log_.push_back(QStringLiteral("cancel")); }
    void signInFinished() override {}
    bool canPaste() const override { return true; }
    bool paste(const QString&, double, double) override { return false; }

private:
    AssetStore assets_;
    ImageProgress progress_;
    // Belongs to the fixture and is written to even during destruction, so it has to outlive the
    // model.
    std::vector<QString>& log_;
};

// The viewer is declared last among the data members and so destroyed first, while the log, the
// counters and the folder its callbacks use still exist. A member those callbacks need has to be
// declared above it.
struct ViewerFixture {
    TempDir dir;
    // Shared with the viewer, so a test can read the log and change the answer after handing it
    // over.
    std::shared_ptr<RecordingAccessScope> access = std::make_shared<RecordingAccessScope>();
    std::vector<QString> pasteLog;
    bool writesFail = false;
    int writes = 0;
    // Both callbacks capture this, so the fixture has to stay where it was built and can't be
    // moved.
    BoardViewerViewModel viewer{
        [this](BoardDocument&, const std::optional<QString>& folder) -> std::unique_ptr<BoardPasteModel> {
            pasteLog.push_back(QStringLiteral("made"));
            return std::make_unique<RecordingPasteModel>(folder, pasteLog);
        },
        access,
        [this](const Board& board, const QString& bundle) {
            // Counted before the failure is thrown: writes is the number of attempts, failed ones
            // included.
            ++writes;
            if (writesFail)
                throw FileError(bundle, QStringLiteral("The disk is full"));
            writeBoardJSON(board, bundle);
        }};

    // Puts one asset beside the board. Its bytes are no real image, which is enough here because
    // the tests only look it up by name.
    QString bundle(const QString& name, const Board& board)
    {
        const QString folder = dir.file(name);
        writeBoardBundle(board, {}, {{QStringLiteral("r1.png"), QByteArray("png")}}, folder);
        return folder;
    }
    // The standard board holds a single note with id 1 and the text "a", which is why the tests
    // edit item 1 and look at the first item.
    QString bundle(const QString& name) { return bundle(name, boardOf({withText(noteAt(1, 0, 0), "<p>a</p>")})); }
};

TEST(BoardViewerViewModelTests, OpeningABundleLoadsItsDocumentAssetsAndPasteModel)
{
    ViewerFixture f;
    const QString url = f.bundle(QStringLiteral("A.zuvo"));
    QSignalSpy changed(&f.viewer, &BoardViewerViewModel::stateChanged);
    EXPECT_TRUE(f.viewer.state().isIdle());

    EXPECT_TRUE(f.viewer.open(url));
    const BoardViewerState& state = f.viewer.state();
    ASSERT_TRUE(state.isLoaded());
    ASSERT_NE(state.document, nullptr);
    EXPECT_EQ(state.document->board().items.size(), 1u);
    EXPECT_EQ(state.document->bundlePath(), url);
    // Stored as r1.png but found as r1: assets are looked up without their extension.
    EXPECT_TRUE(state.assets.file(QStringLiteral("r1")).has_value());
    ASSERT_NE(state.pasteModel, nullptr);
    // The viewer goes from idle to loaded in one step, with no notice for a state in between.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(f.viewer.accessedURL(), url);
    EXPECT_EQ(f.pasteLog, (std::vector<QString>{"made", "resume"})); // downloads start once loaded
}

TEST(BoardViewerViewModelTests, ACorruptOrMissingBoardFailsWithTheFolderNameAndHoldsNothing)
{
    struct Case {
        const char* name;
        QByteArray bytes; // empty: no board.json at all
    };
    const Case cases[] = {
        {"Broken.zuvo", QByteArray("{\"title\": 3")},
        {"WrongType.zuvo", QByteArray("{\"schemaVersion\": \"one\", \"items\": []}")},
        {"Empty.zuvo", QByteArray()},
    };
    for (const Case& c : cases) {
        ViewerFixture f;
        const QString url = f.dir.file(QString::fromLatin1(c.name));
        QDir().mkpath(url);
        QString expectedError;
        // The expected reason is taken from the decoder itself, so the test doesn't fix its
        // wording. For Empty.zuvo there is nothing to decode, expectedError stays empty, and only
        // the beginning of the message is checked.
        if (!c.bytes.isEmpty()) {
            f.dir.write(QString::fromLatin1(c.name) + QStringLiteral("/board.json"), c.bytes);
            try {
                decodeBoard(c.bytes);
            } catch (const Error& error) {
                expectedError = error.description();
            }
        }
        // The answer is true although the loading fails: it tells whether the viewer could leave
        // what was open before, not whether the new board loaded. The failure is read from the
        // state.
        EXPECT_TRUE(f.viewer.open(url));
        const BoardViewerState& state = f.viewer.state();
        ASSERT_TRUE(state.isFailed()) << c.name;
        EXPECT_TRUE(state.message.startsWith(QStringLiteral("Could not open %1: ").arg(QString::fromLatin1(c.name))))
            << state.message.toStdString();
        if (!expectedError.isEmpty()) {
            EXPECT_EQ(state.message,
                      QStringLiteral("Could not open %1: %2").arg(QString::fromLatin1(c.name), expectedError));
        }
        EXPECT_EQ(state.document, nullptr);
        EXPECT_EQ(state.pasteModel, nullptr);
        EXPECT_FALSE(f.viewer.accessedURL().has_value());
        // Access has to start before the board can be read, so a failed load must give it back.
        EXPECT_EQ(f.access->log, (std::vector<QString>{"+" + url, "-" + url}));
        // The factory is not even asked for a model when there is no document to give it.
        EXPECT_TRUE(f.pasteLog.empty());
    }
}

TEST(BoardViewerViewModelTests, StatesCompareByKindDocumentIdentityAndMessage)
{
    // Two documents with the same empty content, so only their identity can tell them apart.
    auto one = documentOf({});
    auto two = documentOf({});
    AssetStore someAssets;
    someAssets.files[QStringLiteral("r1")] = QStringLiteral("/a/r1.png");
    using S = BoardViewerState;
    struct Case {
        S a;
        S b;
        bool equal;
    };
    // The second row differs in its assets and is still equal, so changed assets alone make no new
    // state. The last two rows hold the kinds apart where the rest is empty: a failure without a
    // message and a loaded state without a document are not idle.
    const Case cases[] = {
        {S::idle(), S::idle(), true},
        {S::loaded(one.get(), {}, nullptr), S::loaded(one.get(), someAssets, nullptr), true},
        {S::loaded(one.get(), {}, nullptr), S::loaded(two.get(), {}, nullptr), false},
        {S::failed(QStringLiteral("x")), S::failed(QStringLiteral("x")), true},
        {S::failed(QStringLiteral("x")), S::failed(QStringLiteral("y")), false},
        {S::failed(QString()), S::idle(), false},
        {S::loaded(nullptr, {}, nullptr), S::idle(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal);
        // Compared the other way round too, so that equality can't depend on which side is asked.
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(BoardViewerViewModelTests, ATrailingSlashStillNamesTheFolder)
{
    // Taking what follows the last slash would give an empty name here.
    EXPECT_EQ(boardOpenFailureMessage(QStringLiteral("/boards/X.zuvo/"), QStringLiteral("gone")),
              QStringLiteral("Could not open X.zuvo: gone"));
}

TEST(BoardViewerViewModelTests, TheSameFailureTwiceNotifiesOnceAndCloseThenReturnsToIdle)
{
    ViewerFixture f;
    const QString url = f.dir.file(QStringLiteral("Missing.zuvo"));
    QSignalSpy changed(&f.viewer, &BoardViewerViewModel::stateChanged);
    // The second attempt ends in a failed state with the same message, which equals the current
    // one, so no second signal is sent.
    f.viewer.open(url);
    f.viewer.open(url);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(f.viewer.close());
    EXPECT_TRUE(f.viewer.state().isIdle());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(f.viewer.close()); // idle already: nobody hears of it
    EXPECT_EQ(changed.count(), 2);
}

TEST(BoardViewerViewModelTests, ReopeningTheOpenBundleSavesItFirstAndLoadsANewDocument)
{
    ViewerFixture f;
    const QString url = f.bundle(QStringLiteral("A.zuvo"));
    f.viewer.open(url);
    BoardDocument* first = f.viewer.state().document;
    ASSERT_TRUE(first->setText(1, QStringLiteral("<p>edited</p>")));
    QSignalSpy changed(&f.viewer, &BoardViewerViewModel::stateChanged);

    EXPECT_TRUE(f.viewer.open(url));
    // The save has to come before the bundle is read again; the other way round, the new document
    // would show the old text "a".
    EXPECT_EQ(f.writes, 1);
    // One notice for the whole reopening: the viewer doesn't pass through idle between the two
    // documents.
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(f.viewer.state().isLoaded());
    EXPECT_EQ(f.viewer.state().document->board().items.front().text, QStringLiteral("<p>edited</p>"));
    // The old model is cancelled first but still exists while the new one is made. It is released
    // when the new state takes its place, and only then do the new downloads start.
    EXPECT_EQ(f.pasteLog, (std::vector<QString>{"made", "resume", "cancel", "made", "released", "resume"}));
}

TEST(BoardViewerViewModelTests, SwitchingBoardsReleasesTheOldAccessBeforeTheNewStarts)
{
    ViewerFixture f;
    const QString a = f.bundle(QStringLiteral("A.zuvo"));
    const QString b = f.bundle(QStringLiteral("B.zuvo"));
    f.viewer.open(a);
    f.viewer.open(b);
    EXPECT_EQ(f.viewer.accessedURL(), b);
    EXPECT_TRUE(f.viewer.close());
    // Each start is followed by its own stop before the next start, so two folders are never held
    // at once.
    EXPECT_EQ(f.access->log, (std::vector<QString>{"+" + a, "-" + a, "+" + b, "-" + b}));
    EXPECT_FALSE(f.viewer.accessedURL().has_value());
    EXPECT_TRUE(f.viewer.state().isIdle());
}

TEST(BoardViewerViewModelTests, RefusedAccessStillOpensAndLaterStopsNothing)
{
    ViewerFixture f;
    f.access->grants = false;
    const QString url = f.bundle(QStringLiteral("A.zuvo"));
    QSignalSpy accessed(&f.viewer, &BoardViewerViewModel::accessedURLChanged);
    f.viewer.open(url);
    EXPECT_TRUE(f.viewer.state().isLoaded());
    // accessedURL names the folder whose access is held, not the board that is open. Here a board
    // is loaded and the value stays empty, so its change signal is not sent either.
    EXPECT_FALSE(f.viewer.accessedURL().has_value());
    f.viewer.close();
    // A start that was refused must not be paired with a stop, so closing adds no "-" entry.
    EXPECT_EQ(f.access->log, (std::vector<QString>{"+" + url}));
    EXPECT_EQ(accessed.count(), 0);
}

TEST(BoardViewerViewModelTests, ABoardWhoseSaveFailsStaysOpenOnCloseAndOnOpen)
{
    ViewerFixture f;
    const QString a = f.bundle(QStringLiteral("A.zuvo"));
    const QString b = f.bundle(QStringLiteral("B.zuvo"));
    f.viewer.open(a);
    BoardDocument* document = f.viewer.state().document;
    ASSERT_TRUE(document->setText(1, QStringLiteral("<p>precious</p>")));
    f.writesFail = true;
    QSignalSpy changed(&f.viewer, &BoardViewerViewModel::stateChanged);
    // Noted before the attempts, so that a cancel or release during them shows as a longer log.
    const auto pasteCalls = f.pasteLog.size();

    // Both ways of leaving save first and give up when that fails, before the state, the access or
    // the paste model is touched.
    EXPECT_FALSE(f.viewer.close());
    EXPECT_FALSE(f.viewer.open(b));
    EXPECT_EQ(changed.count(), 0);
    ASSERT_TRUE(f.viewer.state().isLoaded());
    // The same pointer as before: the edited document itself is kept, not a copy loaded again from
    // disk.
    EXPECT_EQ(f.viewer.state().document, document);
    EXPECT_EQ(document->saveError(), FileError(a, QStringLiteral("The disk is full")).description());
    EXPECT_TRUE(document->hasUnsavedChanges());
    EXPECT_EQ(f.viewer.accessedURL(), a);
    EXPECT_EQ(f.pasteLog.size(), pasteCalls); // downloads go on

    f.writesFail = false; // the cause is removed: closing now saves and releases
    EXPECT_TRUE(f.viewer.close());
    EXPECT_TRUE(f.viewer.state().isIdle());
    // Opening again reads the file, so the text found below proves that the second close wrote the
    // edit.
    f.viewer.open(a);
    EXPECT_EQ(f.viewer.state().document->board().items.front().text, QStringLiteral("<p>precious</p>"));
}

TEST(BoardViewerViewModelTests, AFailedSaveOfABoardWithoutChangesDoesNotHoldItOpen)
{
    ViewerFixture f;
    const QString a = f.bundle(QStringLiteral("A.zuvo"));
    const QString b = f.bundle(QStringLiteral("B.zuvo"));
    f.viewer.open(a);
    f.writesFail = true; // say the folder went read-only: everything is on disk already
    EXPECT_TRUE(f.viewer.open(b));
    EXPECT_EQ(f.writes, 0); // a board that is on disk is not written again
    EXPECT_EQ(f.viewer.accessedURL(), b);
    EXPECT_EQ(f.viewer.state().document->bundlePath(), b);
    EXPECT_TRUE(f.viewer.close());
    EXPECT_TRUE(f.viewer.state().isIdle());
}

TEST(BoardViewerViewModelTests, DiscardingClosesWithoutSaving)
{
    ViewerFixture f;
    const QString a = f.bundle(QStringLiteral("A.zuvo"));
    f.viewer.open(a);
    ASSERT_TRUE(f.viewer.state().document->setText(1, QStringLiteral("<p>throwaway</p>")));
    // A save attempted here would fail, and it would also be counted, so writes at 0 shows that
    // none was tried.
    f.writesFail = true;
    f.viewer.discardAndClose();
    EXPECT_TRUE(f.viewer.state().isIdle());
    EXPECT_EQ(f.writes, 0);
    EXPECT_FALSE(f.viewer.accessedURL().has_value());
    EXPECT_EQ(f.pasteLog.back(), QStringLiteral("released"));
    // The bundle is read from disk once more and still has the text from before the discarded
    // edit.
    f.writesFail = false;
    f.viewer.open(a);
    EXPECT_EQ(f.viewer.state().document->board().items.front().text, QStringLiteral("<p>a</p>"));
}

TEST(BoardViewerViewModelTests, TheOfflineFactoryIndexesAssetsAndCannotPaste)
{
    TempDir dir;
    dir.write(QStringLiteral("assets/img-1.png"), "x");
    auto document = documentOf({});
    // The first call makes the factory, the second runs it with the document and the folder to
    // index. The folder has to hold its files by then.
    std::unique_ptr<BoardPasteModel> model = offlinePasteModelFactory()(*document, dir.file(QStringLiteral("assets")));
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->assets().file(QStringLiteral("img-1")).has_value());
    EXPECT_FALSE(model->canPaste());
    EXPECT_FALSE(model->paste(QStringLiteral("<html></html>"), 0, 0));
    EXPECT_TRUE(model->imageProgress().empty());
    EXPECT_FALSE(model->isSigningIn());
    // There are no downloads behind this model, so resuming and cancelling both leave the progress
    // empty.
    model->resumeMissingImages();
    model->cancel();
    EXPECT_TRUE(model->imageProgress().empty());
}

TEST(BoardViewerViewModelTests, ADefaultViewerWritesBoardJSONIntoTheBundle)
{
    TempDir dir;
    const QString url = dir.file(QStringLiteral("A.zuvo"));
    writeBoardBundle(boardOf({withText(noteAt(1, 0, 0), "<p>a</p>")}), {}, {}, url);
    // Neither an access scope nor a writer is passed, so this runs with the viewer's defaults,
    // unlike the tests that use the fixture.
    BoardViewerViewModel viewer(offlinePasteModelFactory());
    viewer.open(url);
    ASSERT_TRUE(viewer.state().document->setText(1, QStringLiteral("<p>kept</p>")));
    EXPECT_TRUE(viewer.close());
    // The file is decoded directly, without the viewer, so the check can't be met by text still
    // held in memory.
    EXPECT_EQ(decodeBoard(dir.read(QStringLiteral("A.zuvo/board.json"))).items.front().text,
              QStringLiteral("<p>kept</p>"));
}

// The bundle folder goes away under an open board, or a file takes its place,
// while the autosave runs: the save error shows (with Retry behind it), what
// was saved before stays, and nothing is written outside the bundle.
TEST(BoardViewerViewModelTests, AnAutosaveIntoAFolderThatWentAwayFailsVisiblyAndWritesNothingElse)
{
    const auto storedBoard = [](const QString& folder) {
        return decodeBoard(readWholeFile(QDir(folder).filePath("board.json")));
    };
    enum class Loss { removed, replacedByAFile };
    for (const Loss loss : {Loss::removed, Loss::replacedByAFile}) {
        // Shown in a failure as 0 for the removed folder and 1 for the file in its place.
        SCOPED_TRACE(int(loss));
        TempDir dir;
        const QString bundle = dir.file("Plan.zuvo");
        writeBoardBundle(boardOf({withText(noteAt(1, 0, 0), "<p>a</p>")}), {}, {}, bundle);
        BoardViewerViewModel viewer(offlinePasteModelFactory()); // writes board.json for real
        ASSERT_TRUE(viewer.open(bundle));
        BoardDocument* document = viewer.state().document;
        ASSERT_TRUE(document->setText(1, "<p>b</p>"));
        // The folder is renamed instead of deleted, so its last save can be examined and the
        // folder put back later.
        const QString aside = dir.file("Aside.zuvo");
        ASSERT_TRUE(QDir().rename(bundle, aside));
        if (loss == Loss::replacedByAFile) {
            // The file is closed and its bytes written when blocker goes out of scope at the end
            // of this block.
            QFile blocker(bundle);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            blocker.write("not a folder");
        }

        // The test doesn't call save: waiting runs the event loop until the document's own save
        // has failed. After 5000 ms without an error the test gives up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return document->saveError().has_value(); }, 5000));
        EXPECT_TRUE(document->hasUnsavedChanges());
        // The parent folder is listed with hidden entries, so a bundle folder made anew or a
        // temporary file left beside it would be noticed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (loss == Loss::removed ? QStringList{"Aside.zuvo"} : QStringList{"Aside.zuvo", "Plan.zuvo"}));
        EXPECT_EQ(QFileInfo(bundle).isFile(), loss == Loss::replacedByAFile);
        EXPECT_EQ(storedBoard(aside).items[0].text, "<p>a</p>"); // the last save is intact

        // The folder is back: Retry writes the change.
        QFile::remove(bundle);
        // The name has to be free for this. The removal above clears the blocking file in one case
        // and finds nothing to delete in the other, so its result is not checked.
        ASSERT_TRUE(QDir().rename(aside, bundle));
        // The results are checked right after this returns, so save has to finish the write itself
        // and not leave it for later.
        document->save();
        EXPECT_FALSE(document->saveError());
        EXPECT_FALSE(document->hasUnsavedChanges());
        EXPECT_EQ(storedBoard(bundle).items[0].text, "<p>b</p>");
    }
}

// Takes from this thread, and the threads it starts, the power to write where
// a folder's permissions forbid it, which a test run as root otherwise has.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride()
    {
        // When the capabilities can't be read nothing is changed, and dropped_ stays false so that
        // the destructor restores nothing.
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        // Version 3 of this interface spreads the capabilities over two structs of 32 bits each.
        // The three cleared below have the numbers 1 to 3, so they all lie in the first, and the
        // second is passed on as it was.
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        // Only the effective set is reduced. The permitted set keeps the bits, and without them
        // there the destructor could not raise them again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    // Capabilities belong to a thread, so the object has to be destroyed on the thread that made
    // it.
    ~WithoutPermissionOverride()
    {
        if (dropped_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    // A copy would put the capabilities back a second time, perhaps while the original should
    // still hold them down.
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    // The 0 is the process id field and means the calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

// Lets no file of the process grow past a few bytes, as a full disk would:
// a write goes part of the way and then fails.
class FullDisk {
public:
    FullDisk()
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // By default this signal ends the process. Ignored, it lets the write return an error, so
        // this has to come before the limit is lowered.
        previous_ = std::signal(SIGXFSZ, SIG_IGN); // the failed write reports it instead
        // Starts from the saved values so that only the soft limit changes. The hard limit stays,
        // which lets a process without privileges raise the soft one again.
        rlimit tiny = saved_;
        // The limit is in bytes. A board file is longer than 16, so its write stops after the
        // first 16 and then fails.
        tiny.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        // Restored after the limit: in the other order, a write in between could meet the tiny
        // limit with the default action in force and end the process.
        std::signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

// The bundle folder turns read-only, or the disk fills up, while the autosave
// runs: the save error shows, the folder holds what it held (no file of the
// failed write stays behind), the last save is intact, nothing is written
// beside the bundle, and Retry writes the change once the disk takes it again.
TEST(BoardViewerViewModelTests, AnAutosaveThatTheDiskRefusesFailsVisiblyAndKeepsTheLastSave)
{
    const auto entries = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const auto storedText = [](const QString& folder) {
        return decodeBoard(readWholeFile(QDir(folder).filePath("board.json"))).items.at(0).text;
    };
    enum class Refusal { readOnly, full };
    for (const Refusal refusal : {Refusal::readOnly, Refusal::full}) {
        SCOPED_TRACE(refusal == Refusal::readOnly ? "read-only" : "full");
        TempDir dir;
        const QString bundle = dir.file("Plan.zuvo");
        writeBoardBundle(boardOf({withText(noteAt(1, 0, 0), "<p>a</p>")}), {}, {}, bundle);
        // Taken before the failure, so the names in the bundle can be compared after the refused
        // save and again after the one that succeeds.
        const QStringList held = entries(bundle);
        const QFileDevice::Permissions writable = QFile::permissions(bundle);

        // The save thread starts with the document, and keeps the rights of
        // the thread that opened it.
        std::optional<WithoutPermissionOverride> unprivileged;
        if (refusal == Refusal::readOnly) {
            unprivileged.emplace();
            // Without write permission on the folder no entry can be created, renamed or deleted
            // in it. The permissions of board.json itself are left alone.
            ASSERT_TRUE(QFile::setPermissions(bundle, QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
        }
        BoardViewerViewModel viewer(offlinePasteModelFactory()); // writes board.json for real
        ASSERT_TRUE(viewer.open(bundle));
        BoardDocument* document = viewer.state().document;
        // Held in an optional so that it can start after the board is open and end early, and is
        // still undone when a failed ASSERT returns from the test.
        std::optional<FullDisk> full;
        if (refusal == Refusal::full)
            full.emplace();
        ASSERT_TRUE(document->setText(1, "<p>b</p>"));

        ASSERT_TRUE(QTest::qWaitFor([&] { return document->saveError().has_value(); }, 5000));
        // The limit covers every file the process writes, a log of the test output included, so it
        // is lifted before the checks that may print.
        full.reset();
        EXPECT_TRUE(document->hasUnsavedChanges());
        EXPECT_EQ(entries(bundle), held);
        EXPECT_EQ(entries(dir.path()), QStringList{"Plan.zuvo"});
        EXPECT_EQ(storedText(bundle), "<p>a</p>");

        // In the full case this sets the permissions the folder already has.
        ASSERT_TRUE(QFile::setPermissions(bundle, writable));
        // Gives the rights back to this thread only. The save thread goes on without them, so it
        // depends on the folder permissions restored just above.
        unprivileged.reset();
        document->save();
        EXPECT_FALSE(document->saveError());
        EXPECT_FALSE(document->hasUnsavedChanges());
        EXPECT_EQ(storedText(bundle), "<p>b</p>");
        EXPECT_EQ(entries(bundle), held);
    }
}

} // namespace
} // namespace zuvo
