/*
 * Checks that the library service keeps two places in step: the rows of a repository and the board
 * bundles of a board store. Most operations touch both, so the tests make one side fail and then
 * look for leftovers on the other. Assertions read the row repository and the fake store's bundles
 * directly, and compare errors by the text they describe themselves with.
 */
#include "core/Library/LibraryService.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"

#include "LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// GoogleTest builds a new fixture for each test, so no rows or bundles carry over. Members are
// initialised in the order declared: rows must come before the repository that wraps it, and the
// service after everything it is given.
class LibraryServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<ModelStoreLibraryRepository> rows = std::make_shared<ModelStoreLibraryRepository>(
        makeModelContainer(true));
    // The service writes through this wrapper, which fails the operations named in its failing
    // set. Tests that arrange or read rows directly go round it and are not affected.
    std::shared_ptr<FailingRepository> repository = std::make_shared<FailingRepository>(rows);
    std::shared_ptr<FakeBoardStore> store = std::make_shared<FakeBoardStore>();
    SteppingClock clock;
    LibraryService service{repository, store, clock};

    // Turns an expected failure into text that can be compared. A call that does not throw gives
    // "no error", so a missing failure shows up as a readable mismatch; exceptions that are not an
    // Error pass through and fail the test.
    template <class F> QString errorOf(F&& f)
    {
        try {
            f();
        } catch (const Error& e) {
            return e.description();
        }
        return "no error";
    }
};

} // namespace

TEST_F(LibraryServiceTest, NamesAreTrimmedAndMustNotBeEmpty)
{
    // Trimming covers Unicode white space too, here a no-break space in front and a line separator
    // at the end.
    EXPECT_EQ(LibraryService::validatedName(QString::fromUtf8("\u00a0 Plan\n\t\u2028")), "Plan");
    // Only the ends are trimmed; the two spaces inside stay.
    EXPECT_EQ(LibraryService::validatedName("  two  words "), "two  words");
    for (const QString& blank : {QString(), QString("   "), QString(" \n\r\t"), QString::fromUtf8("\u3000\u0085")}) {
        EXPECT_EQ(errorOf([&] { service.createBoard(blank); }), "Enter a name.");
        EXPECT_EQ(errorOf([&] { service.createSpace(blank); }), "Enter a name.");
        Board document;
        document.title = blank;
        EXPECT_EQ(errorOf([&] { service.createBoardFromDocument(document); }), "Enter a name.");
    }
    // An empty call log means that the name is checked before the board store is asked to do
    // anything.
    EXPECT_TRUE(store->calls.empty());
    EXPECT_TRUE(rows->boards().empty());
    EXPECT_TRUE(rows->spaces().empty());
}

TEST_F(LibraryServiceTest, CreateBoardMakesBundleThenFreshRow)
{
    // No space with this ID was ever made, and the entry keeps the ID all the same.
    const auto e = service.createBoard("  Plan\n", uuid(100));
    EXPECT_EQ(e.title, "Plan");
    EXPECT_EQ(e.spaceID, uuid(100));
    EXPECT_EQ(e.createdAt, e.modifiedAt);
    EXPECT_FALSE(e.isStarred || e.lastOpenedAt || e.trashedAt || e.previousSpaceID || e.sourceBoardID);
    EXPECT_EQ(store->bundles.at(e.id).title, "Plan");
    EXPECT_EQ(rows->boards(), std::vector<BoardEntry>{e});
}

TEST_F(LibraryServiceTest, BundleOfAFailedNewBoardIsRemovedAndTheFirstErrorKept)
{
    const QString folder = "/backups/Roadmap.zuvo";
    store->folders[folder] = {"Roadmap", {}};
    auto source = service.createBoard("Source");

    // The bundle exists before its row is saved, so in each of these four ways to add a board a
    // failed save has to take the new bundle away again.
    repository->failing = {"saveBoard"};
    store->failing = {"deleteBundle"}; // cleaning up fails too: still the first error
    EXPECT_EQ(errorOf([&] { service.createBoard("Plan"); }), "saveBoard failed");
    store->failing.clear();
    EXPECT_EQ(errorOf([&] { service.addImportedBoard(folder); }), "saveBoard failed");
    EXPECT_EQ(errorOf([&] { service.duplicateBoard(source.id); }), "saveBoard failed");
    EXPECT_EQ(errorOf([&] { service.upsertBackup(folder, "miro-1", std::nullopt); }), "saveBoard failed");
    repository->failing.clear();
    // Now the copied bundle cannot take its new title. The half-made copy must go and no row may
    // appear for it.
    store->failingTitles = {"Source copy"};
    EXPECT_TRUE(errorOf([&] { service.duplicateBoard(source.id); }).startsWith("Could not write: /fake/"));
    // Only the first create (whose cleanup failed) and the source are left.
    EXPECT_EQ(store->bundles.size(), 2u);
    EXPECT_EQ(rows->boards(), std::vector<BoardEntry>{source});

    store->failing = {"create"};
    // When the bundle itself cannot be made, no row may be saved either.
    EXPECT_EQ(errorOf([&] { service.createBoard("Plan"); }), "create failed: /fake");
    EXPECT_EQ(rows->boards().size(), 1u);
}

TEST_F(LibraryServiceTest, ImportTakesTheDecodedTitleAsItIs)
{
    store->folders["/in/A.zuvo"] = {"  Untrimmed ", {"img.png"}};
    // createBoard would trim this title; an import keeps the two spaces in front and the one
    // behind.
    const auto e = service.addImportedBoard("/in/A.zuvo", uuid(100));
    EXPECT_EQ(e.title, "  Untrimmed ");
    EXPECT_EQ(e.spaceID, uuid(100));
    EXPECT_EQ(store->bundles.at(e.id).assets, std::set<QString>{"img.png"});
    // The absent title makes the import fail. The message names only the last part of the path,
    // without /in/deep.
    store->folders["/in/deep/Broken.zuvo"] = {std::nullopt, {}};
    EXPECT_EQ(errorOf([&] { service.addImportedBoard("/in/deep/Broken.zuvo"); }),
              "Broken.zuvo is not a Zuvo board folder.");
    EXPECT_EQ(rows->boards().size(), 1u);
}

TEST_F(LibraryServiceTest, RenameWritesBoardJSONFirstAndKeepsBothInStep)
{
    const auto e = service.createBoard("Plan");
    EXPECT_EQ(errorOf([&] { service.renameBoard(e.id, " \n"); }), "Enter a name.");
    EXPECT_EQ(errorOf([&] { service.renameBoard(uuid(99), "X"); }), "That item no longer exists.");

    // The bundle's title is written first, so a failure there must leave the row exactly as it
    // was, its modification date included.
    store->failingTitles = {"Broken"};
    EXPECT_EQ(errorOf([&] { service.renameBoard(e.id, "Broken"); }), "Could not write: " + store->bundlePath(e.id));
    EXPECT_EQ(rows->board(e.id), e);

    // Here the bundle already carries the new title when the row fails, so the service has to
    // write the old one back.
    repository->failing = {"saveBoard"};
    EXPECT_EQ(errorOf([&] { service.renameBoard(e.id, "Roadmap"); }), "saveBoard failed");
    EXPECT_EQ(store->bundles.at(e.id).title, "Plan"); // put back to match the row
    repository->failing.clear();

    service.renameBoard(e.id, "  Roadmap ");
    const auto renamed = service.entry(e.id);
    EXPECT_EQ(renamed.title, "Roadmap");
    EXPECT_EQ(store->bundles.at(e.id).title, "Roadmap");
    EXPECT_GT(renamed.modifiedAt, e.modifiedAt);
    EXPECT_EQ(renamed.createdAt, e.createdAt);
}

TEST_F(LibraryServiceTest, DuplicateCopiesIntoTheSameSpaceAsAFreshBoard)
{
    auto source = service.createBoard("Plan", uuid(100));
    source.isStarred = true;
    source.lastOpenedAt = at(500);
    source.sourceBoardID = "miro-1";
    // Gives the source a star, an opening date and a source ID, so that the copy has something it
    // must not inherit.
    rows->saveBoard(source);

    const auto copy = service.duplicateBoard(source.id);
    EXPECT_EQ(copy.title, "Plan copy");
    EXPECT_EQ(copy.spaceID, uuid(100));
    EXPECT_FALSE(copy.isStarred || copy.lastOpenedAt || copy.trashedAt || copy.sourceBoardID);
    EXPECT_EQ(store->bundles.at(copy.id).title, "Plan copy");
    // The suffix is added to whatever the title is, even if it already ends in copy.
    EXPECT_EQ(service.duplicateBoard(copy.id).title, "Plan copy copy");

    store->bundles.at(source.id).hasBoardJSON = false;
    // The missing board.json must be noticed before any recorded store call, so the count may not
    // change.
    const auto calls = store->calls.size();
    EXPECT_EQ(errorOf([&] { service.duplicateBoard(source.id); }), "The files for Plan are missing from disk.");
    EXPECT_EQ(store->calls.size(), calls);
    EXPECT_EQ(rows->boards().size(), 3u);
}

TEST_F(LibraryServiceTest, RestoreReturnsToTheSpaceItLeftWhileThatExists)
{
    const auto work = service.createSpace("Work");
    const auto gone = service.createSpace("Gone");
    auto a = service.createBoard("A");
    // Puts the board in Trash by hand: trashedAt marks it as trashed and previousSpaceID remembers
    // where it came from.
    a.trashedAt = at(90);
    a.previousSpaceID = work.id;
    a.isStarred = true;
    a.lastOpenedAt = at(80);
    rows->saveBoard(a);
    auto b = service.createBoard("B");
    b.trashedAt = at(91);
    b.previousSpaceID = gone.id;
    rows->saveBoard(b);
    rows->deleteSpace(gone.id); // behind the service's back: restore must still check
    const auto c = service.createBoard("C", work.id);

    service.restoreBoard(a.id);
    service.restoreBoard(b.id);
    // With saves set to fail, any attempt to write board C would throw out of the next call and
    // fail the test.
    repository->failing = {"saveBoard"};
    service.restoreBoard(c.id); // not in Trash: nothing is written
    repository->failing.clear();

    // Restoring changes these three fields and nothing else: the star and the opening and
    // modification dates stay.
    auto restored = a;
    restored.trashedAt.reset();
    restored.previousSpaceID.reset();
    restored.spaceID = work.id;
    EXPECT_EQ(service.entry(a.id), restored);
    // The remembered space is gone, so the board comes back outside any space and does not point
    // at a missing one.
    EXPECT_FALSE(service.entry(b.id).spaceID);
    EXPECT_FALSE(service.entry(b.id).isTrashed());
    EXPECT_EQ(service.entry(c.id), c);
}

TEST_F(LibraryServiceTest, PermanentDeleteTakesOnlyWhatIsStillInTrash)
{
    auto trashed = service.createBoard("Trashed");
    trashed.trashedAt = at(9);
    rows->saveBoard(trashed);
    const auto restored = service.createBoard("Restored meanwhile");
    auto forgotten = service.createBoard("Removed from the library");
    // Removes the row but leaves the bundle on the fake disk.
    rows->deleteBoard(forgotten.id);

    service.deleteBoardsPermanently({});
    // Of the four IDs only the trashed one is deleted. The restored, the rowless and the unknown
    // one are passed over without an error, and the bundle without a row stays.
    service.deleteBoardsPermanently({restored.id, forgotten.id, trashed.id, uuid(99)});
    EXPECT_EQ(rows->boards(), std::vector<BoardEntry>{restored});
    EXPECT_FALSE(store->bundles.count(trashed.id));
    EXPECT_TRUE(store->bundles.count(restored.id));
    EXPECT_TRUE(store->bundles.count(forgotten.id));
}

TEST_F(LibraryServiceTest, SpacesAreNumberedAfterTheLargestAndMayShareNames)
{
    EXPECT_EQ(service.createSpace(" Work ").sortOrder, 0);
    rows->saveSpace({uuid(1), "One", at(0), 1});
    rows->saveSpace({uuid(5), "Five", at(0), 5});
    const auto next = service.createSpace("Work");
    EXPECT_EQ(next.name, "Work");
    // One more than the largest number in use, 5, and not the number of spaces, which is 3 at this
    // point.
    EXPECT_EQ(next.sortOrder, 6);

    service.renameSpace(uuid(5), "  Fifth\n");
    // The order is now 0, 1, 5, 6, so the renamed space is at index 2 and keeps its number and
    // creation date.
    EXPECT_EQ(rows->spaces()[2], (SpaceEntry{uuid(5), "Fifth", at(0), 5}));
    EXPECT_EQ(errorOf([&] { service.renameSpace(uuid(99), "X"); }), "That item no longer exists.");
    EXPECT_EQ(errorOf([&] { service.renameSpace(uuid(5), "\t"); }), "Enter a name.");

    // The largest 64-bit number has no successor. Creating a space must fail here, not wrap round
    // to a negative number that would sort first.
    rows->saveSpace({uuid(6), "Top", at(0), std::numeric_limits<std::int64_t>::max()});
    EXPECT_THROW(service.createSpace("Overflow"), StoreError);
}

TEST_F(LibraryServiceTest, FindOrCreateSpaceMatchesExactNamesOnly)
{
    const auto work = service.createSpace("Work");
    const auto cafe = service.createSpace(QString::fromUtf8("Caf\u00e9"));
    EXPECT_EQ(service.findOrCreateSpace("  Work\n"), work.id);
    // The stored name uses one code point for the accented letter, this one a plain e and a
    // combining accent. Both are the same text in Unicode, so no second space is made.
    EXPECT_EQ(service.findOrCreateSpace(QString::fromUtf8("Cafe\u0301")), cafe.id);
    // Case does count: this makes a third space.
    const QUuid other = service.findOrCreateSpace("work");
    EXPECT_NE(other, work.id);
    EXPECT_EQ(rows->spaces().size(), 3u);
    EXPECT_EQ(errorOf([&] { service.findOrCreateSpace(" "); }), "Enter a name.");
}

TEST_F(LibraryServiceTest, DeleteSpaceClearsItsBoardsInOneTransaction)
{
    const auto work = service.createSpace("Work");
    const auto inside = service.createBoard("Inside", work.id);
    auto leftIt = service.createBoard("Left it");
    leftIt.trashedAt = at(50);
    // A board in Trash refers to its space through previousSpaceID, the others through spaceID.
    // Deleting the space has to clear both kinds of reference.
    leftIt.previousSpaceID = work.id;
    rows->saveBoard(leftIt);
    const auto elsewhere = service.createBoard("Elsewhere", uuid(77));

    repository->failing = {"deleteSpace"};
    EXPECT_EQ(errorOf([&] { service.deleteSpace(work.id); }), "deleteSpace failed");
    EXPECT_EQ(service.entry(inside.id), inside); // nothing was half done
    EXPECT_EQ(rows->spaces().size(), 1u);
    repository->failing.clear();

    service.deleteSpace(work.id);
    EXPECT_TRUE(rows->spaces().empty());
    auto expectedInside = inside;
    expectedInside.spaceID.reset();
    EXPECT_EQ(service.entry(inside.id), expectedInside); // modifiedAt untouched
    EXPECT_FALSE(service.entry(leftIt.id).previousSpaceID);
    EXPECT_TRUE(service.entry(leftIt.id).isTrashed());
    EXPECT_EQ(service.entry(elsewhere.id), elsewhere);
    // With the reference cleared, the restore has no space to return to.
    service.restoreBoard(leftIt.id);
    EXPECT_FALSE(service.entry(leftIt.id).spaceID);
}

TEST_F(LibraryServiceTest, BackupIsImportedOnceThenOnlyGainsNewImages)
{
    const QString folder = "/backup/Roadmap.zuvo";
    store->folders[folder] = {"Roadmap", {"a.png", "b.jpg.part"}};
    const auto first = service.upsertBackup(folder, "miro-1", QString("  Team space "));
    EXPECT_EQ(first.title, "Roadmap");
    EXPECT_EQ(first.sourceBoardID, "miro-1");
    ASSERT_EQ(rows->spaces().size(), 1u);
    EXPECT_EQ(rows->spaces()[0].name, "Team space");
    EXPECT_EQ(first.spaceID, rows->spaces()[0].id);
    EXPECT_EQ(rows->boards(), std::vector<BoardEntry>{first});

    // Later runs: the library copy keeps its state and gains only new files.
    auto edited = first;
    edited.title = "My roadmap";
    edited.isStarred = true;
    rows->saveBoard(edited);
    store->bundles.at(first.id).assets = {"a.png"};
    // The library copy holds a.png. Of the three files now in the backup, c.png is new and gets
    // copied, a.png is already there, and d.png.part is left out for its ending.
    store->folders[folder].assets = {"a.png", "c.png", "d.png.part"};
    EXPECT_EQ(service.upsertBackup(folder, "miro-1", QString("Other space")), edited);
    EXPECT_EQ(store->bundles.at(first.id).assets, (std::set<QString>{"a.png", "c.png"}));
    EXPECT_EQ(rows->boards(), std::vector<BoardEntry>{edited});
    EXPECT_EQ(rows->spaces().size(), 1u); // the name was not even looked at
}

TEST_F(LibraryServiceTest, BackupWithoutItsLibraryCopyReplacesTheStaleRows)
{
    const QString folder = "/backup/Roadmap.zuvo";
    store->folders[folder] = {"Roadmap", {}};
    auto unrelated = service.createBoard("Old board without source id");
    auto stale = service.upsertBackup(folder, "miro-1", std::nullopt);
    // Only the bundle goes; the row with its source ID stays and is now stale.
    store->bundles.erase(stale.id);

    const auto fresh = service.upsertBackup(folder, "miro-1", QString("Work"));
    EXPECT_NE(fresh.id, stale.id);
    EXPECT_EQ(fresh.sourceBoardID, "miro-1");
    // The stale row is replaced by one with a new ID. The board without a source ID matches no
    // backup and must stay.
    EXPECT_EQ(rows->boards(), (std::vector<BoardEntry>{unrelated, fresh}));

    // Two matches: the first without board.json, the second intact.
    auto broken = boardEntry(50, "Broken copy");
    broken.sourceBoardID = "miro-2";
    rows->saveBoard(broken);
    store->bundles[broken.id] = {"Broken copy", false, {}};
    auto intact = service.createBoard("Intact");
    intact.sourceBoardID = "miro-2";
    rows->saveBoard(intact);
    // The search must go on past the broken match to the intact one. Nothing is imported or
    // removed, which leaves four rows: unrelated, fresh, broken and intact.
    EXPECT_EQ(service.upsertBackup(folder, "miro-2", std::nullopt), intact);
    EXPECT_EQ(rows->boards().size(), 4u);
}

TEST_F(LibraryServiceTest, FailedBackupLeavesTheLibraryAsItWas)
{
    const QString folder = "/backup/Roadmap.zuvo";
    store->folders[folder] = {"Roadmap", {}};
    auto stale = service.upsertBackup(folder, "miro-1", std::nullopt);
    store->bundles.erase(stale.id);
    // Taken after the erase, so the missing bundle is part of the state that each failed run has
    // to leave behind.
    const auto bundlesBefore = store->bundles;

    // A bad name fails before anything is removed or copied.
    EXPECT_EQ(errorOf([&] { service.upsertBackup(folder, "miro-1", QString(" \n")); }), "Enter a name.");
    // The import fails: no space is made and the stale row stays.
    store->folders[folder].title.reset();
    EXPECT_EQ(errorOf([&] { service.upsertBackup(folder, "miro-1", QString("New space")); }),
              "Roadmap.zuvo is not a Zuvo board folder.");
    // The row cannot be saved after the bundle was copied.
    store->folders[folder].title = "Roadmap";
    repository->failing = {"saveBoard"};
    EXPECT_EQ(errorOf([&] { service.upsertBackup(folder, "miro-1", QString("New space")); }), "saveBoard failed");
    repository->failing.clear();

    // Whatever the failing runs had done before their error, a copied bundle, a new space or a
    // removed stale row, must be undone.
    EXPECT_EQ(rows->boards(), std::vector<BoardEntry>{stale});
    EXPECT_TRUE(rows->spaces().empty());
    EXPECT_EQ(store->bundles.size(), bundlesBefore.size());
}
