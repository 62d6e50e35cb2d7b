// The library over a real store file and a real board root on disk.
#include "core/Library/LibraryService.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Files/FileBoardStore.h"

#include "LibraryStoreFiles.h"
#include "LibraryTestSupport.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// Members are initialised in the order they are declared, so dir comes first because both paths
// derive from it, and service comes last because it takes the repository and store. Destruction
// runs the other way, so the temporary folder outlives the objects that use it.
class LibraryLifecycle : public ::testing::Test {
protected:
    TempDir dir;
    QString storePath = dir.file("data/Library.sqlite");
    QString root = dir.file("data/Boards");
    SteppingClock clock;
    std::shared_ptr<ModelStoreLibraryRepository> repository = std::make_shared<ModelStoreLibraryRepository>(
        makeModelContainer(false, storePath));
    std::shared_ptr<FileBoardStore> store = std::make_shared<FileBoardStore>(root);
    LibraryService service{repository, store, clock};

    // Reads board.json straight from the bundle folder, so a check through it sees what was
    // written to disk and not what the row says. Title changes have to show up in both places.
    Board boardJSON(const QUuid& id) const
    {
        return decodeBoard(fileBytes(QDir(store->bundlePath(id)).filePath("board.json")));
    }
    bool folderExists(const QUuid& id) const { return QFileInfo(store->bundlePath(id)).isDir(); }

    // What the library window does to move a board to Trash.
    void trash(const QUuid& id)
    {
        // Works on a copy of the entry, so nothing changes in the library until saveBoard. The
        // space must be copied to previousSpaceID before the reset, or restoreBoard would have no
        // space to go back to.
        auto e = service.entry(id);
        e.previousSpaceID = e.spaceID;
        e.spaceID.reset();
        e.trashedAt = service.now();
        repository->saveBoard(e);
    }
};

} // namespace

TEST_F(LibraryLifecycle, ABoardFromCreationToEmptyTrash)
{
    // The blanks and the newline around the title are trimmed, in the returned entry and in
    // board.json alike.
    const auto plan = service.createBoard("  Plan\n");
    EXPECT_EQ(plan.title, "Plan");
    EXPECT_EQ(boardJSON(plan.id).title, "Plan");
    // A board made here names its own id as its source. An imported backup keeps the id it was
    // given instead.
    EXPECT_EQ(boardJSON(plan.id).sourceBoardID, uuidText(plan.id));
    EXPECT_TRUE(store->bundlePath(plan.id).endsWith(uuidText(plan.id) + ".zuvo"));

    const auto work = service.createSpace("Work");
    // Entries are plain snapshots: plan keeps its values from creation through all later saves, so
    // the current state has to be fetched again. The modifiedAt comparison after the rename relies
    // on this.
    auto e = service.entry(plan.id);
    e.spaceID = work.id;
    e.isStarred = true;
    repository->saveBoard(e);

    // The copy stays in the Work space but does not inherit the star, which is why both were set
    // on the original first.
    const auto copy = service.duplicateBoard(plan.id);
    EXPECT_EQ(copy.title, "Plan copy");
    EXPECT_EQ(copy.spaceID, work.id);
    EXPECT_FALSE(copy.isStarred);
    EXPECT_EQ(boardJSON(copy.id).title, "Plan copy");

    service.renameBoard(plan.id, "Roadmap");
    EXPECT_EQ(boardJSON(plan.id).title, "Roadmap");
    EXPECT_EQ(service.entry(plan.id).title, "Roadmap");
    EXPECT_GT(service.entry(plan.id).modifiedAt, plan.modifiedAt);

    trash(plan.id);
    EXPECT_TRUE(service.entry(plan.id).trashedAt);
    EXPECT_EQ(service.entry(plan.id).previousSpaceID, work.id);
    EXPECT_FALSE(service.entry(plan.id).spaceID);
    // Restoring uses previousSpaceID, so the board returns to Work, and the star it had before the
    // Trash is still there.
    service.restoreBoard(plan.id);
    EXPECT_EQ(service.entry(plan.id).spaceID, work.id);
    EXPECT_FALSE(service.entry(plan.id).isTrashed());
    EXPECT_TRUE(service.entry(plan.id).isStarred);

    trash(plan.id);
    // The space disappears while plan is in the Trash, so restoring it succeeds but leaves it in
    // no space. The copy was still filed in Work and loses its space as well, without being
    // deleted.
    service.deleteSpace(work.id);
    service.restoreBoard(plan.id);
    EXPECT_FALSE(service.entry(plan.id).spaceID);
    EXPECT_FALSE(service.entry(copy.id).spaceID);

    trash(plan.id);
    // Removes the folder and the row together, unlike deleteBoard on the repository below, which
    // touches the row only.
    service.deleteBoardsPermanently({plan.id});
    EXPECT_FALSE(folderExists(plan.id));
    EXPECT_FALSE(repository->board(plan.id));

    repository->deleteBoard(copy.id); // removing from the library keeps the files
    EXPECT_TRUE(folderExists(copy.id));
    EXPECT_TRUE(repository->boards().empty());
}

TEST_F(LibraryLifecycle, ReopeningGivesEqualEntriesInTheSameOrder)
{
    for (const char* title : {"Delta", "alpha", "Charlie", "bravo"})
        service.createBoard(title);
    service.createSpace("Second");
    service.createSpace("Third");
    auto first = service.createSpace("First");
    // First is created last but sorts ahead of the others through its lower sortOrder, so creation
    // order alone cannot satisfy the checks on spaces[0] and spaces[2].
    first.sortOrder = -1;
    repository->saveSpace(first);
    const auto boards = repository->boards();
    const auto spaces = repository->spaces();

    // A second container on the same file, so the comparison covers what was stored and not
    // objects held in memory.
    ModelStoreLibraryRepository reopened(makeModelContainer(false, storePath));
    EXPECT_EQ(reopened.boards(), boards);
    EXPECT_EQ(reopened.spaces(), spaces);
    // Stops the test here on a wrong count, as the lines below index into the vector.
    ASSERT_EQ(spaces.size(), 3u);
    EXPECT_EQ(spaces[0].name, "First");
    EXPECT_EQ(spaces[2].name, "Third");
}

TEST_F(LibraryLifecycle, BoardFromADocumentKeepsItsContentUnderTheNewId)
{
    Board document;
    document.title = " Sprint table \n";
    document.sourceBoardID = "uXjVOzzz=";
    document.team = "Team";
    BoardItem item;
    item.id = 7;
    item.kind = ItemKind::sticker;
    item.text = "<p>Hi</p>";
    document.items.push_back(item);

    const auto e = service.createBoardFromDocument(document);
    EXPECT_EQ(e.title, "Sprint table");
    // Only the title and the source id may differ from the document. Comparing whole boards makes
    // the test fail if anything else, such as the team or the sticker's text, is lost on the way.
    auto expected = document;
    expected.title = "Sprint table";
    expected.sourceBoardID = uuidText(e.id);
    EXPECT_EQ(boardJSON(e.id), expected);
}

TEST_F(LibraryLifecycle, FailedDocumentBoardLeavesNeitherRowNorFolder)
{
    // A board the writer refuses (a number that JSON cannot hold).
    Board document;
    document.title = "Broken";
    BoardItem item;
    item.kind = ItemKind::shape;
    item.rotation = std::numeric_limits<double>::infinity();
    document.items.push_back(item);
    EXPECT_THROW(service.createBoardFromDocument(document), Error);
    EXPECT_TRUE(repository->boards().empty());
    // Hidden entries count too, so a half-written folder or temporary left in the root would fail
    // the check.
    EXPECT_TRUE(QDir(root).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(LibraryLifecycle, BackupIsImportedWholeThenOnlyNewImagesAreCopied)
{
    const QString bundle = dir.file("Zuvo Backup/Roadmap.zuvo");
    Board board;
    board.title = "Roadmap";
    writeBoardBundle(board, {{"payload.json", "{}"}}, {{"a.png", "A"}, {"b.png.part", "partial"}}, bundle);

    const auto e = service.upsertBackup(bundle, "uXjVO123=", QString("Team"));
    EXPECT_EQ(e.title, "Roadmap");
    EXPECT_EQ(e.sourceBoardID, "uXjVO123=");
    const QDir assets(QDir(store->bundlePath(e.id)).filePath("assets"));
    EXPECT_EQ(fileBytes(assets.filePath("a.png")), "A");
    EXPECT_TRUE(QFileInfo::exists(QDir(store->bundlePath(e.id)).filePath("raw/payload.json")));

    // The next run brings a changed a.png and a new c.png.
    writeBundleFolder({{"a.png", "A changed"}, {"c.png", "C"}, {"d.png.part", "partial"}}, "assets", bundle);
    // The same source id finds the existing board, so the second run returns an equal entry. The
    // counts at the end confirm that neither a second board nor a second space was added.
    EXPECT_EQ(service.upsertBackup(bundle, "uXjVO123=", QString("Team")), e);
    EXPECT_EQ(fileBytes(assets.filePath("a.png")), "A"); // present files stay as they are
    EXPECT_EQ(fileBytes(assets.filePath("c.png")), "C");
    EXPECT_FALSE(QFileInfo::exists(assets.filePath("d.png.part")));
    EXPECT_EQ(repository->boards().size(), 1u);
    EXPECT_EQ(repository->spaces().size(), 1u);
}
