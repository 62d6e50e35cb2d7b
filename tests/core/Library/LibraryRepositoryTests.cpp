/*
 * Drives the repository against real SQLite stores and checks what it reads back after saves,
 * deletes, refused commits and rolled-back transactions. Tests that need a second connection or a
 * reopen keep Library.sqlite in a temporary folder and use rawStore to reach the tables without
 * the repository. Listings are compared as ordered vectors, so the order of rows is checked along
 * with their content.
 */
#include "core/Library/LibraryClock.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Library/SQLite/StoreError.h"

#include "LibraryStoreFiles.h"
#include "LibraryTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// The dates from at(2) to at(4) and the two space IDs all differ, so two columns swapped on the
// way in or out would break the equality check.
BoardEntry everyField(int n)
{
    auto e = boardEntry(n, "Everything", 1);
    e.modifiedAt = at(2);
    e.lastOpenedAt = at(3);
    e.isStarred = true;
    e.trashedAt = at(4);
    e.spaceID = uuid(100);
    e.previousSpaceID = uuid(101);
    e.sourceBoardID = "uXjVOabc=";
    return e;
}

// Keeps the order of the listing, so one comparison shows both which rows exist and where they
// stand.
std::vector<QString> titles(const std::vector<BoardEntry>& entries)
{
    std::vector<QString> result;
    for (const auto& e : entries)
        result.push_back(e.title);
    return result;
}

} // namespace

TEST(LibraryRepository, RowsReadBackAsTheEntriesSaved)
{
    ModelStoreLibraryRepository repository(makeModelContainer(true));
    EXPECT_TRUE(repository.boards().empty());
    EXPECT_TRUE(repository.spaces().empty());
    // An ID without a row gives an empty result, not an exception.
    EXPECT_FALSE(repository.board(uuid(1)));

    const auto bare = boardEntry(1, "Bare");
    const auto full = everyField(2);
    // The quote would end an SQL literal if the title were pasted into the statement. The accented
    // letter and the emoji take two and four bytes in UTF-8.
    auto odd = boardEntry(3, QString::fromUtf8("Robert'); DROP TABLE LibraryBoard;-- \u00e9\U0001F600"));
    odd.title += QChar(0); // an embedded NUL survives too
    odd.sourceBoardID = "";
    odd.createdAt = defaultNow(); // the clock's resolution is the store's
    // Five milliseconds before the epoch, so the stored number is negative and must keep its sign.
    odd.modifiedAt = QDateTime::fromMSecsSinceEpoch(-5, Qt::UTC);
    for (const auto& e : {bare, full, odd})
        repository.saveBoard(e);
    EXPECT_EQ(repository.boards(), (std::vector<BoardEntry>{bare, full, odd}));
    EXPECT_EQ(repository.board(uuid(2)), full);
    EXPECT_EQ(repository.board(uuid(3)), odd);
}

TEST(LibraryRepository, SavingUpdatesInPlaceAndKeepsLibraryOrder)
{
    ModelStoreLibraryRepository repository(makeModelContainer(true));
    repository.saveBoard(everyField(1));
    repository.saveBoard(boardEntry(2, "B"));
    repository.saveBoard(boardEntry(3, "C"));

    auto cleared = boardEntry(1, "A again", 9); // every optional absent
    repository.saveBoard(cleared);
    // Saving the same entry twice must neither add a second row nor move the first.
    repository.saveBoard(cleared);
    EXPECT_EQ(titles(repository.boards()), (std::vector<QString>{"A again", "B", "C"}));
    // Row 1 had every optional set before, so equality here means that the save also wrote the
    // absent values over the old ones.
    EXPECT_EQ(repository.board(uuid(1)), cleared);

    repository.deleteBoard(uuid(2));
    repository.deleteBoard(uuid(99)); // no row: nothing happens
    // An update keeps its place, but a delete followed by a save makes a new row at the end: A
    // again, B, C becomes A again, C, B back.
    repository.saveBoard(boardEntry(2, "B back"));
    EXPECT_EQ(titles(repository.boards()), (std::vector<QString>{"A again", "C", "B back"}));
}

TEST(LibraryRepository, SpacesComeInSortOrderAndKeepTheirCreationDate)
{
    ModelStoreLibraryRepository repository(makeModelContainer(true));
    repository.saveSpace({uuid(1), "zero", at(1), 0});
    // Saved as 0, 2, 1 so that the order of insertion cannot pass for the sort order.
    repository.saveSpace({uuid(2), "two", at(2), 2});
    repository.saveSpace({uuid(3), "one", at(3), 1});
    repository.saveSpace({uuid(2), "two renamed", at(50), 2}); // createdAt stays as stored
    const auto spaces = repository.spaces();
    ASSERT_EQ(spaces.size(), 3u);
    EXPECT_EQ(spaces[0].name, "zero");
    EXPECT_EQ(spaces[1].name, "one");
    EXPECT_EQ(spaces[2], (SpaceEntry{uuid(2), "two renamed", at(2), 2}));
    repository.deleteSpace(uuid(1));
    // The second delete finds no row and must not throw.
    repository.deleteSpace(uuid(1));
    EXPECT_EQ(repository.spaces().size(), 2u);
}

// A COMMIT refused because another reader holds the file leaves nothing
// pending: the next, unrelated write does not carry the failed one with it.
TEST(LibraryRepository, FailedCommitIsRolledBackNotLeftPending)
{
    TempDir dir;
    const QString path = dir.file("Library.sqlite");
    auto container = makeModelContainer(false, path);
    // The reader below lives on this same thread and cannot finish while a save waits, so waiting
    // for its lock could only delay the failure.
    container->mainContext().setBusyTimeout(0);
    ModelStoreLibraryRepository repository(container);
    repository.saveBoard(boardEntry(1, "Kept"));

    auto reader = rawStore(path);
    reader.exec("BEGIN");
    // A plain BEGIN takes no lock yet. This first read takes the shared lock, which lasts until
    // the reader's COMMIT and is what keeps both writes below from committing.
    reader.execAndGet("SELECT count(*) FROM LibraryBoard");
    EXPECT_THROW(repository.saveBoard(boardEntry(2, "Refused")), StoreError);
    EXPECT_THROW(repository.deleteBoard(uuid(1)), StoreError);
    reader.exec("COMMIT");

    repository.saveBoard(boardEntry(3, "Later"));
    // A second container sees only what was committed to the file. Board 1 must still be there and
    // board 2 must not, so neither refused change travelled with board 3.
    ModelStoreLibraryRepository reopened(makeModelContainer(false, path));
    EXPECT_EQ(titles(reopened.boards()), (std::vector<QString>{"Kept", "Later"}));
}

TEST(LibraryRepository, BusyStoreRefusesTheWriteAtOnce)
{
    TempDir dir;
    const QString path = dir.file("Library.sqlite");
    auto container = makeModelContainer(false, path);
    container->mainContext().setBusyTimeout(0);
    ModelStoreLibraryRepository repository(container);

    auto writer = rawStore(path);
    // Takes the write lock without changing anything, so the save is refused when it asks for that
    // lock and not at its commit.
    writer.exec("BEGIN IMMEDIATE");
    EXPECT_THROW(repository.saveSpace({uuid(1), "Refused", at(0), 0}), StoreError);
    writer.exec("ROLLBACK");
    repository.saveSpace({uuid(2), "Kept", at(0), 0});
    EXPECT_EQ(repository.spaces().size(), 1u);
}

TEST(LibraryRepository, TransactionKeepsAllOrNothing)
{
    TempDir dir;
    const QString path = dir.file("Library.sqlite");
    // Called for its effect on the file: the trigger below can only be created once the
    // LibraryBoard table exists.
    makeModelContainer(false, path);
    {
        // A row the store refuses, as a damaged or foreign writer might meet.
        auto db = rawStore(path);
        // RAISE(ABORT) undoes the failing statement alone and leaves the surrounding transaction
        // open, so what happens to the earlier writes is up to performTransaction.
        db.exec("CREATE TRIGGER refuse BEFORE INSERT ON LibraryBoard WHEN NEW.title = 'bad' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    ModelStoreLibraryRepository repo(makeModelContainer(false, path));

    // Two writes succeed before the third is refused. The error leaves the body, and both the
    // first board and the space must go with it.
    EXPECT_THROW(repo.performTransaction([&] {
        repo.saveBoard(boardEntry(1, "first"));
        repo.saveSpace({uuid(9), "space", at(0), 0});
        repo.saveBoard(boardEntry(2, "bad"));
    }),
                 StoreError);
    EXPECT_TRUE(repo.boards().empty());
    EXPECT_TRUE(repo.spaces().empty());

    // A failed write inside is undone alone when the body goes on.
    repo.performTransaction([&] {
        repo.saveBoard(boardEntry(1, "first"));
        // Caught inside the body, so performTransaction sees a normal return and commits boards 1
        // and 3.
        EXPECT_THROW(repo.saveBoard(boardEntry(2, "bad")), StoreError);
        repo.saveBoard(boardEntry(3, "third"));
    });
    EXPECT_EQ(titles(repo.boards()), (std::vector<QString>{"first", "third"}));

    // A thrown error that is not the store's rolls back too.
    EXPECT_THROW(repo.performTransaction([&] {
        repo.deleteBoard(uuid(1));
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(repo.boards().size(), 2u);
}

// A full disk makes the engine end the whole transaction by itself: the
// writes that follow inside it must fail too, not go in on their own.
TEST(LibraryRepository, WritesAfterTheEngineEndedTheTransactionFail)
{
    TempDir dir;
    auto container = makeModelContainer(false, dir.file("Library.sqlite"));
    ModelStoreLibraryRepository repository(container);
    repository.saveBoard(boardEntry(1, "Kept"));
    auto& db = container->mainContext();
    // Caps the file at its present size. A row that fits into free space of an existing page can
    // still be written, but anything that needs a new page fails as on a full disk.
    db.exec("PRAGMA max_page_count = " + std::to_string(db.execAndGet("PRAGMA page_count").getInt()));

    int failures = 0;
    // The body swallows both errors and returns normally, yet the call must throw, because there
    // is no transaction left to commit.
    EXPECT_THROW(repository.performTransaction([&] {
        repository.saveBoard(boardEntry(2, "small"));
        // SQLite pages hold at most 65,536 bytes, so a title of 100,000 characters cannot fit
        // without new pages. The short row after it is refused only because the transaction has
        // ended.
        for (const auto& e : {boardEntry(3, QString(100'000, 'x')), boardEntry(4, "after")}) {
            try {
                repository.saveBoard(e);
            } catch (const StoreError&) {
                ++failures;
            }
        }
    }),
                 StoreError);
    EXPECT_EQ(failures, 2);
    // Board 2 was written without an error but belonged to the ended transaction, so it is gone as
    // well.
    EXPECT_EQ(titles(repository.boards()), (std::vector<QString>{"Kept"}));
}

// The listings are read again only when the store changed; every kind of
// change, by this connection or another, must show in the next listing.
TEST(LibraryRepository, ListingsShowEveryChangeOfTheStore)
{
    TempDir dir;
    const QString path = dir.file("Library.sqlite");
    ModelStoreLibraryRepository repo(makeModelContainer(false, path));
    auto other = rawStore(path);
    // Writes through the other connection, so the repository can learn of the row only from the
    // store itself.
    const auto insertElsewhere = [&](int n, const char* title) {
        SQLite::Statement s(other, "INSERT INTO LibraryBoard (id, title, createdAt, modifiedAt, isStarred) "
                                   "VALUES (?1, ?2, 1, 1, 0)");
        bindUUID(s, 1, uuid(n));
        s.bind(2, title);
        s.exec();
    };

    // One step of a running sequence. The expected lists are the whole state after the step, so
    // each step builds on the ones before it and their order matters.
    struct Change {
        const char* what;
        std::function<void()> make;
        std::vector<QString> boards;
        std::vector<QString> spaces;
    };
    const std::vector<Change> changes{
        {"a save here", [&] { repo.saveBoard(boardEntry(1, "Here")); }, {"Here"}, {}},
        {"an insert elsewhere", [&] { insertElsewhere(2, "Elsewhere"); }, {"Here", "Elsewhere"}, {}},
        {"an update elsewhere",
         [&] { other.exec("UPDATE LibraryBoard SET title = 'Moved' WHERE title = 'Here'"); },
         {"Moved", "Elsewhere"},
         {}},
        {"a space elsewhere",
         [&] {
             SQLite::Statement s(other,
                                 "INSERT INTO LibrarySpace (id, name, createdAt, sortOrder) VALUES (?1, 'S', 1, 0)");
             bindUUID(s, 1, uuid(50));
             s.exec();
         },
         {"Moved", "Elsewhere"},
         {"S"}},
        {"a delete here", [&] { repo.deleteBoard(uuid(2)); }, {"Moved"}, {"S"}},
        {"a transaction rolled back after a listing inside it",
         [&] {
             // The listings inside the transaction must show its uncommitted changes, and must not
             // be reused after the rollback: Moved and Undone inside, Moved alone afterwards.
             EXPECT_THROW(repo.performTransaction([&] {
                 repo.saveBoard(boardEntry(3, "Undone"));
                 EXPECT_EQ(titles(repo.boards()), (std::vector<QString>{"Moved", "Undone"}));
                 repo.deleteSpace(uuid(50));
                 EXPECT_TRUE(repo.spaces().empty());
                 throw std::runtime_error("stop");
             }),
                          std::runtime_error);
         },
         {"Moved"},
         {"S"}},
        {"a delete elsewhere", [&] { other.exec("DELETE FROM LibraryBoard"); }, {}, {"S"}},
    };
    for (const auto& c : changes) {
        // A listing before the change is what a stale copy would hold.
        repo.boards();
        repo.spaces();
        c.make();
        EXPECT_EQ(titles(repo.boards()), c.boards) << c.what;
        std::vector<QString> names;
        for (const auto& s : repo.spaces())
            names.push_back(s.name);
        EXPECT_EQ(names, c.spaces) << c.what;
    }
}
