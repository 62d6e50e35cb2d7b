// What the library service leaves behind when an operation is cut short, and
// how the next start repairs it.
#include "core/Library/LibraryService.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/Files/FolderCopy.h"

#include "LibraryStoreFiles.h"
#include "LibraryTestSupport.h"
#include "UndeletableEntry.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// Forwards to the rows and notes where each transaction begins and ends.
class RecordingRepository final : public LibraryRepository {
public:
    RecordingRepository(std::shared_ptr<LibraryRepository> inner, std::vector<QString>& calls)
        : inner_(std::move(inner)), calls_(calls)
    {
    }
    std::vector<BoardEntry> boards() override { return inner_->boards(); }
    std::vector<SpaceEntry> spaces() override { return inner_->spaces(); }
    void saveBoard(const BoardEntry& e) override { calls_.push_back("saveBoard"), inner_->saveBoard(e); }
    void saveSpace(const SpaceEntry& e) override { calls_.push_back("saveSpace"), inner_->saveSpace(e); }
    void deleteBoard(const QUuid& id) override { calls_.push_back("deleteBoard"), inner_->deleteBoard(id); }
    void deleteSpace(const QUuid& id) override { inner_->deleteSpace(id); }
    std::optional<BoardEntry> board(const QUuid& id) override { return inner_->board(id); }
    void performTransaction(const std::function<void()>& body) override
    {
        calls_.push_back("begin");
        inner_->performTransaction(body);
        calls_.push_back("commit");
    }

private:
    std::shared_ptr<LibraryRepository> inner_;
    std::vector<QString>& calls_;
};

class LibraryRecoveryTest : public ::testing::Test {
protected:
    TempDir dir;
    std::shared_ptr<ModelStoreLibraryRepository> rows = std::make_shared<ModelStoreLibraryRepository>(
        makeModelContainer(false, dir.file("Library.sqlite")));
    std::shared_ptr<FailingRepository> repository = std::make_shared<FailingRepository>(rows);
    std::shared_ptr<FileBoardStore> store = std::make_shared<FileBoardStore>(dir.file("Boards"));
    LibraryService service{repository, store, SteppingClock()};

    QStringList rootEntries() const
    {
        return QDir(store->root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QString titleOnDisk(const QUuid& id) const { return store->bundleTitle(id); }
};

} // namespace

TEST(LibraryServiceBackup, TheBundleIsCopiedBeforeTheTransactionThatWritesTheRows)
{
    auto rows = std::make_shared<ModelStoreLibraryRepository>(makeModelContainer(true));
    auto store = std::make_shared<FakeBoardStore>();
    auto repository = std::make_shared<RecordingRepository>(rows, store->calls);
    LibraryService service(repository, store, SteppingClock());
    const QString folder = "/backup/Roadmap.zuvo";
    store->folders[folder] = {"Roadmap", {"a.png"}};

    const auto first = service.upsertBackup(folder, "miro-1", QString("Team"));
    EXPECT_EQ(store->calls, (std::vector<QString>{"importBundle", "begin", "saveSpace", "saveBoard", "commit"}));

    // With the library copy intact the space name is never looked at, so a
    // blank one is no error.
    store->calls.clear();
    EXPECT_EQ(service.upsertBackup(folder, "miro-1", QString(" \n")), first);
    EXPECT_EQ(store->calls, (std::vector<QString>{"copyAssets"}));
}

TEST_F(LibraryRecoveryTest, PermanentDeleteNeverLeavesARowWithoutItsFiles)
{
    auto board = service.createBoard("Doomed");
    board.trashedAt = at(5);
    rows->saveBoard(board);

    repository->failing = {"deleteBoard"};
    EXPECT_THROW(service.deleteBoardsPermanently({board.id}), StoreError);
    EXPECT_TRUE(store->exists(board.id)); // put back, as the row stayed
    EXPECT_TRUE(rows->board(board.id));

    repository->failing.clear();
    service.deleteBoardsPermanently({board.id});
    EXPECT_FALSE(rows->board(board.id));
    EXPECT_TRUE(rootEntries().isEmpty());
}

TEST_F(LibraryRecoveryTest, RenameSettlesItsTitleOnceTheRowIsSaved)
{
    const auto board = service.createBoard("Plan");
    service.renameBoard(board.id, "Roadmap");
    EXPECT_TRUE(store->unsettledTitles().empty());
    EXPECT_EQ(rootEntries(), QStringList{QFileInfo(store->bundlePath(board.id)).fileName()});

    repository->failing = {"saveBoard"};
    EXPECT_THROW(service.renameBoard(board.id, "Other"), StoreError);
    EXPECT_EQ(titleOnDisk(board.id), "Roadmap");
    EXPECT_TRUE(store->unsettledTitles().empty());
}

TEST_F(LibraryRecoveryTest, StartUpRepairsWhatAnInterruptionLeft)
{
    // A create that ended after its bundle was in place but before its row.
    const QUuid orphan = uuid(1);
    store->create(orphan, "Made before the crash");
    // A create that ended while its bundle was still being built.
    const QString unfinished = store->bundlePath(uuid(2)) + ".partial";
    QDir().mkpath(unfinished + "/assets");
    // A deletion that moved its bundle aside and never reached the row.
    const auto kept = service.createBoard("Kept");
    renameNoReplace(store->bundlePath(kept.id), store->bundlePath(kept.id) + ".partial");
    // A rename that wrote board.json but not the row.
    const auto renamed = service.createBoard("Old title");
    store->retitle(renamed.id, "New title");
    // A bundle that cannot be read as a board is left alone.
    const QUuid unreadable = uuid(3);
    dir.write("Boards/" + QFileInfo(store->bundlePath(unreadable)).fileName() + "/board.json", "{ broken");

    service.recoverInterruptedOperations();

    const auto adopted = rows->board(orphan);
    ASSERT_TRUE(adopted);
    EXPECT_EQ(adopted->title, "Made before the crash");
    EXPECT_FALSE(adopted->spaceID || adopted->trashedAt);
    EXPECT_FALSE(QFileInfo::exists(unfinished));
    EXPECT_TRUE(store->exists(kept.id));
    EXPECT_EQ(rows->board(renamed.id)->title, "New title");
    EXPECT_TRUE(store->unsettledTitles().empty());
    EXPECT_FALSE(rows->board(unreadable));
    EXPECT_TRUE(QFileInfo::exists(store->bundlePath(unreadable) + "/board.json"));
    for (const QString& name : rootEntries())
        EXPECT_TRUE(name.endsWith(".zuvo")) << name.toStdString();

    // A second start finds nothing more to do.
    const auto before = rows->boards();
    service.recoverInterruptedOperations();
    EXPECT_EQ(rows->boards(), before);
}

TEST_F(LibraryRecoveryTest, AnEntryThatCannotBeMendedIsReportedAndEveryOtherIsStillMended)
{
    // A folder left by an interrupted create that the repair may not remove.
    const QString stuckPartial = store->bundlePath(uuid(7)) + ".partial";
    QDir().mkpath(store->root());
    UndeletableEntry stuck(stuckPartial);
    if (!stuck.isReady())
        GTEST_SKIP() << "this file system cannot hold an undeletable folder";
    // A retitle marker beside a board.json that no longer reads.
    const auto damaged = service.createBoard("Damaged");
    dir.write("Boards/" + QFileInfo(store->bundlePath(damaged.id)).fileName() + ".retitle", "");
    dir.write("Boards/" + QFileInfo(store->bundlePath(damaged.id)).fileName() + "/board.json", "{ broken");
    // Entries after the stuck ones still need mending.
    const QUuid orphan = uuid(8);
    store->create(orphan, "Made before the crash");
    const QString emptyPartial = store->bundlePath(uuid(9)) + ".partial";
    QDir().mkpath(emptyPartial);

    const auto problems = service.recoverInterruptedOperations();

    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].where, stuckPartial);
    EXPECT_EQ(problems[1].where, store->bundlePath(damaged.id));
    for (const auto& p : problems) {
        EXPECT_FALSE(p.what.isEmpty());
        EXPECT_FALSE(p.why.isEmpty()) << p.what.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(stuckPartial + "/stuck"));
    EXPECT_EQ(store->unsettledTitles(), std::vector<QUuid>{damaged.id}); // left for a later start
    ASSERT_TRUE(rows->board(orphan));
    EXPECT_EQ(rows->board(orphan)->title, "Made before the crash");
    EXPECT_FALSE(QFileInfo::exists(emptyPartial));

    // Once the cause is gone the next start mends them too.
    stuck.release();
    dir.write("Boards/" + QFileInfo(store->bundlePath(damaged.id)).fileName() + "/board.json", [] {
        Board board;
        board.schemaVersion = 1;
        board.title = "Damaged, then renamed";
        return encodeBoard(board);
    }());
    EXPECT_TRUE(service.recoverInterruptedOperations().empty());
    EXPECT_FALSE(QFileInfo::exists(stuckPartial));
    EXPECT_EQ(rows->board(damaged.id)->title, "Damaged, then renamed");
    EXPECT_TRUE(store->unsettledTitles().empty());
}

TEST_F(LibraryRecoveryTest, TemporariesOfInterruptedWritesAreRemovedAndNothingElse)
{
    const auto board = service.createBoard("Plan");
    const QString bundle = QFileInfo(store->bundlePath(board.id)).fileName();
    const QString marker = "." + bundle + ".retitle.1x9kq";
    const QStringList temporaries{"Boards/" + marker, "Boards/" + bundle + "/.board.json.3kq0z8m1",
                                  "Boards/" + bundle + "/.zuvo-copy-a81"};
    const QStringList kept{"Boards/" + bundle + "/.notes.backup", "Boards/" + bundle + "/assets/img.png",
                           "Boards/" + bundle + "/raw/payload.json"};
    for (const QString& path : temporaries + kept)
        dir.write(path, QByteArray(64, 'x'));

    EXPECT_TRUE(service.recoverInterruptedOperations().empty());

    for (const QString& path : temporaries)
        EXPECT_FALSE(QFileInfo::exists(dir.file(path))) << path.toStdString();
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(dir.file(path))) << path.toStdString();
    EXPECT_EQ(titleOnDisk(board.id), "Plan");
}

// Before the library shows, only the rows and the root's own entries are
// read; the temporaries in the bundle folders are left to the sweep, which
// finds them with the store's search and removes them through the service.
TEST_F(LibraryRecoveryTest, TheLibraryPartLeavesOnlyTheBundleFoldersTemporariesToTheSweep)
{
    const auto board = service.createBoard("Plan");
    const QString bundle = QFileInfo(store->bundlePath(board.id)).fileName();
    const QUuid orphan = uuid(1);
    store->create(orphan, "Made before the crash");
    const QUuid unfinished = uuid(2); // a bundle folder with neither board.json nor a row
    QDir().mkpath(store->bundlePath(unfinished));
    const QString inRoot = dir.write("Boards/." + bundle + ".retitle.1x9kq", "x");
    const QString inBundle = dir.write("Boards/" + bundle + "/.board.json.3kq0z8m1", "x");

    EXPECT_TRUE(service.recoverLibrary().empty());
    EXPECT_EQ(rows->board(orphan)->title, "Made before the crash");
    EXPECT_FALSE(rows->board(unfinished));
    EXPECT_FALSE(QFileInfo::exists(inRoot));
    EXPECT_TRUE(QFileInfo::exists(inBundle));

    const std::vector<QString> found = store->bundleTemporariesSearch(std::nullopt)();
    EXPECT_EQ(found, std::vector<QString>{inBundle});
    EXPECT_TRUE(service.removeWriteTemporaries(found).empty());
    EXPECT_FALSE(QFileInfo::exists(inBundle));
    EXPECT_EQ(titleOnDisk(board.id), "Plan");
}

TEST_F(LibraryRecoveryTest, CopiesOfABundleNeverCarryTheTemporariesOfAnInterruptedWrite)
{
    const auto board = service.createBoard("Plan");
    const QString bundle = store->bundlePath(board.id);
    dir.write("Boards/" + QFileInfo(bundle).fileName() + "/.board.json.z0o1", "half a board");
    dir.write("Boards/" + QFileInfo(bundle).fileName() + "/assets/.zuvo-copy-k2", "half an image");
    dir.write("Boards/" + QFileInfo(bundle).fileName() + "/assets/photo.jpg", "an image");

    const auto copy = service.duplicateBoard(board.id);
    const auto imported = service.addImportedBoard(bundle);
    for (const QUuid& id : {copy.id, imported.id}) {
        const QDir made(store->bundlePath(id));
        EXPECT_FALSE(made.exists(".board.json.z0o1"));
        EXPECT_FALSE(made.exists("assets/.zuvo-copy-k2"));
        EXPECT_TRUE(made.exists("assets/photo.jpg"));
    }
    const auto backedUp = service.upsertBackup(bundle, "miro-7", std::nullopt);
    EXPECT_FALSE(QDir(store->bundlePath(backedUp.id)).exists(".board.json.z0o1"));
}
