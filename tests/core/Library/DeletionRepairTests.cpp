// Deleting boards for good where the file system cannot rename their bundle
// folders (an overlay's lower layer: EXDEV), and the start-up repair of what
// an interrupted deletion left, decided by the board's row alone.
#include "core/Library/LibraryService.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/Files/FolderCopy.h"

#include "ChildProcess.h"
#include "LibraryTestSupport.h"
#include "UndeletableEntry.h"
#include "support/FileTree.h"
#include "support/RenameSeam.h"
#include "support/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <iostream>
#include <map>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// One library on disk. Building a second one on the same folder stands for the next start. The
// service works through `repository`, which can be told to fail, while tests read and change rows
// directly through `rows`, past both the service and the injected failures.
struct Library {
    std::shared_ptr<ModelStoreLibraryRepository> rows;
    std::shared_ptr<FailingRepository> repository;
    std::shared_ptr<FileBoardStore> store;
    LibraryService service;

    // Members are initialised in the order they are declared: `repository` wraps `rows`, and the
    // service needs both `repository` and `store`.
    explicit Library(const QString& folder)
        : rows(std::make_shared<ModelStoreLibraryRepository>(
            makeModelContainer(false, QDir(folder).filePath("Library.sqlite")))),
          repository(std::make_shared<FailingRepository>(rows)),
          store(std::make_shared<FileBoardStore>(QDir(folder).filePath("Boards"))),
          service(repository, store, SteppingClock())
    {
    }

    // Hidden entries are included so that no leftover escapes a check, and sorting by name makes
    // the list comparable with an expected one.
    QStringList rootEntries() const
    {
        return QDir(store->root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // A trashed board with images; `withBoardFile` false leaves only its
    // "assets" and "raw" folders, as a board whose board.json went astray.
    BoardEntry trashedBoard(const QString& title, bool withBoardFile = true)
    {
        BoardEntry e = service.createBoard(title);
        const QString bundle = store->bundlePath(e.id);
        writePlainFile(bundle + "/assets/photo.png", "image of " + title.toUtf8());
        writePlainFile(bundle + "/raw/payload.json", "{}");
        if (!withBoardFile)
            QFile::remove(bundle + "/board.json");
        // The row is trashed directly, with a fixed time, and the bundle folder stays where it is.
        e.trashedAt = at(5);
        rows->saveBoard(e);
        return e;
    }
};

class DeletionRepair : public ::testing::Test {
protected:
    // Declared before the library, which needs its path and must be destroyed before it.
    TempDir dir;
    Library library{dir.path()};
};

} // namespace

// A kill before the commit of Empty Trash leaves each bundle aside with its
// row; what the folder holds plays no part in putting it back.
TEST_F(DeletionRepair, ABundleSetAsideWithItsRowStillThereGoesBackWhateverItHolds)
{
    const BoardEntry whole = library.trashedBoard("Whole");
    const BoardEntry filesOnly = library.trashedBoard("Images only", false);
    std::map<QUuid, FileTree> before;
    for (const QUuid& id : {whole.id, filesOnly.id}) {
        before[id] = fileTree(library.store->bundlePath(id));
        // Imitates the moment after a bundle was set aside: "X.zuvo" becomes "X.zuvo.partial"
        // while its row stays. The tree is recorded first, under the original name.
        renameNoReplace(library.store->bundlePath(id), library.store->bundlePath(id) + ".partial");
    }

    EXPECT_TRUE(library.service.recoverInterruptedOperations().empty());

    for (const QUuid& id : {whole.id, filesOnly.id}) {
        EXPECT_EQ(fileTree(library.store->bundlePath(id)), before[id]);
        EXPECT_TRUE(library.rows->board(id));
    }
    EXPECT_FALSE(library.store->exists(filesOnly.id)); // still shown as missing its board file
    // Two entries for two boards: both bundles are back under their own names and no ".partial" is
    // left beside them.
    EXPECT_EQ(library.rootEntries().size(), 2);
}

TEST_F(DeletionRepair, EmptyTrashDeletesBundlesTheFileSystemCannotRename)
{
    const BoardEntry first = library.trashedBoard("First");
    const BoardEntry second = library.trashedBoard("Images only", false);
    const BoardEntry kept = library.service.createBoard("Kept");
    // Set up after the boards exist, so that only the deletion and the repair meet the refused
    // renames.
    RenameSeam seam;
    seam.lowerLayer(library.store->root());

    library.service.deleteBoardsPermanently({first.id, second.id});

    EXPECT_FALSE(library.rows->board(first.id));
    EXPECT_FALSE(library.rows->board(second.id));
    EXPECT_EQ(library.rootEntries(), QStringList{QFileInfo(library.store->bundlePath(kept.id)).fileName()});
    // A repair straight after the deletion must find nothing to report and must not take the kept
    // board for a leftover.
    EXPECT_TRUE(library.service.recoverInterruptedOperations().empty());
    EXPECT_TRUE(library.rows->board(kept.id));
}

TEST_F(DeletionRepair, AFailedCommitLeavesBundlesThatCannotBeRenamedAsTheyWere)
{
    const BoardEntry board = library.trashedBoard("Doomed");
    const FileTree before = fileTree(library.store->bundlePath(board.id));
    RenameSeam seam;
    seam.lowerLayer(library.store->root());
    // Makes the row deletion throw, so the service has to back out after it has begun with the
    // bundle.
    library.repository->failing = {"deleteBoard"};

    EXPECT_THROW(library.service.deleteBoardsPermanently({board.id}), StoreError);

    EXPECT_TRUE(library.rows->board(board.id));
    EXPECT_EQ(fileTree(library.store->bundlePath(board.id)), before);
    // The bundle is the sole entry, so the deletion took back any marker it had put beside it.
    EXPECT_EQ(library.rootEntries(), QStringList{QFileInfo(library.store->bundlePath(board.id)).fileName()});
}

// The states a deletion in place passes through, as a kill leaves them.
TEST_F(DeletionRepair, ADeletionInPlaceIsUndoneWithItsRowAndFinishedWithout)
{
    const BoardEntry withRow = library.trashedBoard("Marked, row kept");
    const BoardEntry halfGone = library.trashedBoard("Marked, row gone, half removed");
    const BoardEntry gone = library.trashedBoard("Marked, row gone, folder gone");
    const FileTree kept = fileTree(library.store->bundlePath(withRow.id));
    // The marker sits beside the bundle, not in it, so it outlasts the folder: "X.zuvo.deleting"
    // can remain when "X.zuvo" is gone.
    for (const QUuid& id : {withRow.id, halfGone.id, gone.id})
        writePlainFile(library.store->bundlePath(id) + ".deleting", "");
    // Going through `rows` removes the row alone; the service would have deleted the folder as
    // well.
    library.rows->deleteBoard(halfGone.id);
    library.rows->deleteBoard(gone.id);
    QFile::remove(library.store->bundlePath(halfGone.id) + "/board.json");
    QDir(library.store->bundlePath(gone.id)).removeRecursively();

    EXPECT_TRUE(library.service.recoverInterruptedOperations().empty());

    EXPECT_EQ(fileTree(library.store->bundlePath(withRow.id)), kept);
    EXPECT_TRUE(library.rows->board(withRow.id));
    EXPECT_FALSE(library.rows->board(halfGone.id));
    EXPECT_FALSE(library.rows->board(gone.id));
    // One entry for three boards: the half-removed folder is gone, and so are all three markers,
    // even the one that had no folder left.
    EXPECT_EQ(library.rootEntries(), QStringList{QFileInfo(library.store->bundlePath(withRow.id)).fileName()});
}

// Its marker tells that the board was deleted: what is left of its folder is
// never taken for a board made before its row.
TEST_F(DeletionRepair, ABundleMarkedForDeletionThatCannotBeRemovedIsNeverAdoptedAgain)
{
    const BoardEntry board = library.trashedBoard("Stuck");
    const QString bundle = library.store->bundlePath(board.id);
    // Placed inside the bundle, so that removing the folder as a whole fails at this entry.
    UndeletableEntry stuck(bundle + "/assets/stuck");
    if (!stuck.isReady())
        GTEST_SKIP() << "this file system cannot hold an undeletable folder";
    writePlainFile(bundle + ".deleting", "");
    library.rows->deleteBoard(board.id);

    EXPECT_EQ(library.service.recoverInterruptedOperations().size(), 1u);
    EXPECT_FALSE(library.rows->board(board.id));
    // The marker has to outlive a failed removal: with the row gone, it alone tells the next
    // repair that this folder is a deletion to finish and not a board lacking its row.
    EXPECT_TRUE(QFileInfo::exists(bundle + ".deleting"));

    // With the obstacle gone the same repair can finish, which shows that the first attempt left
    // enough behind to go on from.
    stuck.release();
    EXPECT_TRUE(library.service.recoverInterruptedOperations().empty());
    EXPECT_FALSE(library.rows->board(board.id));
    EXPECT_TRUE(library.rootEntries().isEmpty());
}

// The task reads "empty|folder|step|when", so the folder path must not contain a "|". For example,
// "empty|/tmp/x/2 after|2|after" kills the process just after its second rename.
TEST(DeletionRepairChild, EmptiesTheTrashUntilKilled)
{
    const QStringList task = childTask().split('|');
    if (task.value(0) != "empty")
        GTEST_SKIP() << "runs only as a child process";
    Library library(task[1]);
    RenameSeam seam;
    seam.lowerLayer(library.store->root());
    // Set before the deletion starts, since the renames are counted from the seam on.
    seam.killAt(task[2].toInt(), task[3] == "after" ? RenameSeam::Kill::after : RenameSeam::Kill::before);
    std::vector<QUuid> trashed;
    for (const BoardEntry& e : library.rows->boards())
        if (e.isTrashed())
            trashed.push_back(e.id);
    library.service.deleteBoardsPermanently(trashed);
    // Reached only if the kill never came; the parent takes this word as a failure.
    std::cout << "done" << std::endl;
}

// Empty Trash in a child process over bundles that cannot be renamed, killed
// just before and just after each of its renames, then the next start: every
// trashed board is gone, row and folder, or there whole with its row.
TEST(DeletionRepairKill, AKillAtAnyStepOfADeletionInPlaceLeavesEachBoardGoneOrWhole)
{
    TempDir dir;
    // Each trashed board's tree as it was before any deletion, the measure for "whole". The empty
    // values are filled in once the boards exist.
    std::map<QUuid, FileTree> trashed;
    QUuid kept;
    {
        // The scope closes the seed's store before it is copied, so each copy starts from a
        // settled database.
        Library library(dir.file("seed"));
        trashed[library.trashedBoard("Whole").id] = {};
        trashed[library.trashedBoard("Images only", false).id] = {};
        trashed[library.trashedBoard("Third").id] = {};
        kept = library.service.createBoard("Kept").id;
        for (auto& [id, tree] : trashed)
            tree = fileTree(library.store->bundlePath(id));
    }
    int steps = 0;
    {
        // A trial run on a copy, without a kill, counts the renames of a complete deletion; that
        // number bounds the loop below.
        ASSERT_EQ(QProcess::execute("cp", {"-a", dir.file("seed"), dir.file("count")}), 0);
        Library library(dir.file("count"));
        RenameSeam seam;
        seam.lowerLayer(library.store->root());
        std::vector<QUuid> ids;
        for (const auto& [id, tree] : trashed)
            ids.push_back(id);
        library.service.deleteBoardsPermanently(ids);
        steps = seam.renames();
    }
    // Guards against a loop that tests nothing: with three trashed boards at least three renames
    // are expected.
    ASSERT_GE(steps, int(trashed.size()));
    int deleted = 0;
    for (int step = 1; step <= steps; ++step) {
        for (const char* when : {"before", "after"}) {
            SCOPED_TRACE(std::string(when) + " rename " + std::to_string(step));
            const QString folder = dir.file(QString("%1 %2").arg(step).arg(when));
            // Every kill gets a fresh copy of the seed, so no run sees what an earlier one left.
            // The "seed" folder itself is never changed.
            ASSERT_EQ(QProcess::execute("cp", {"-a", dir.file("seed"), folder}), 0);
            auto child = startChild("DeletionRepairChild.EmptiesTheTrashUntilKilled",
                                    QString("empty|%1|%2|%3").arg(folder).arg(step).arg(when));
            ASSERT_TRUE(child->waitForFinished(30000));
            const QByteArray output = child->readAll();
            // Both halves matter: a child that skips or fails its test exits normally, and one
            // that printed "done" outlived the deletion.
            ASSERT_TRUE(child->exitStatus() == QProcess::CrashExit && !output.contains("done")) << output.toStdString();

            // The next start, on the same file system.
            Library library(folder);
            // The child's seam ended with the child, so this process needs its own for the repair
            // to meet the same refusals.
            RenameSeam seam;
            seam.lowerLayer(library.store->root());
            EXPECT_TRUE(library.service.recoverInterruptedOperations().empty());
            for (const auto& [id, tree] : trashed) {
                const bool hasRow = library.rows->board(id).has_value();
                const bool hasFolder = QFileInfo::exists(library.store->bundlePath(id));
                // Either outcome is allowed, depending on where the kill fell, but a row without
                // its folder or a folder without its row is not.
                EXPECT_EQ(hasRow, hasFolder) << id.toString().toStdString();
                if (hasFolder) {
                    EXPECT_EQ(fileTree(library.store->bundlePath(id)), tree);
                }
                // Adds 1 for a board that is gone and 0 for one that is still there.
                deleted += !hasRow;
            }
            EXPECT_TRUE(library.store->exists(kept));
            // Markers and bundles set aside end in ".deleting" or ".partial", so a name ending in
            // ".zuvo" rules both out.
            for (const QString& name : library.rootEntries())
                EXPECT_TRUE(name.endsWith(".zuvo")) << name.toStdString();
        }
    }
    // With 4 renames, for example, this reports 8 kills and a total of 24, three boards for each
    // kill.
    std::cout << "[ kill    ] " << 2 * steps << " kills, " << deleted << " boards deleted of "
              << 2 * steps * int(trashed.size()) << std::endl;
}
