/*
 * Checks what opening a store file does: a missing one is created, versions 1 and 2 are upgraded
 * to 3, and a file that is not a usable library is refused with its bytes unchanged. The tests
 * prepare files through the repository or with raw SQL, open them with makeModelContainer, and
 * compare what the repository or a second, read-only connection then reads. Connections that
 * prepare a file live in an inner block or a lambda, so they are closed before the store is opened
 * again.
 */
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Library/SQLite/StoreError.h"

#include "LibraryStoreFiles.h"
#include "LibraryTestSupport.h"
#include "support/TempDir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// Reads the version through a connection of its own, so it sees what has been committed to the
// file and not the state of an open container.
int storeVersion(const QString& path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet("PRAGMA user_version").getInt();
}

// Returns the message of the StoreError, or "opened" on success, so a store that is wrongly
// accepted shows up as a plain text mismatch. Exceptions of other types pass through and fail the
// test.
QString openError(const QString& path)
{
    try {
        makeModelContainer(false, path);
    } catch (const StoreError& e) {
        return e.description();
    }
    return "opened";
}

} // namespace

TEST(ModelContainer, MissingStoreIsCreatedAtVersion3AndReopensEqual)
{
    TempDir dir;
    const QString path = dir.file("data/Library.sqlite"); // the folder is made too
    std::vector<BoardEntry> saved;
    {
        ModelStoreLibraryRepository repository(makeModelContainer(false, path));
        auto full = boardEntry(3, "Full", 5);
        // Sets every optional field, while the other two entries leave them unset, so both present
        // and absent values make the round trip.
        full.lastOpenedAt = at(6);
        full.isStarred = true;
        full.trashedAt = at(7);
        full.spaceID = uuid(100);
        full.previousSpaceID = uuid(101);
        full.sourceBoardID = "uXjVN1234=";
        // The ids run 2, 3, 1 and the creation times 1, 5, 2, so sorting by id, date or title
        // would give another order. Only the order of saving passes.
        saved = {boardEntry(2, "Second", 1), full, boardEntry(1, "Bare", 2)};
        for (const auto& e : saved)
            repository.saveBoard(e);
        // The last values are 5, -1 and 2, and the spaces must come back as -1, 2, 5: First,
        // Middle, Later. Boards keep the order of saving, but spaces are ordered by this number,
        // which may be negative.
        repository.saveSpace({uuid(100), "Later", at(1), 5});
        repository.saveSpace({uuid(101), "First", at(2), -1});
        repository.saveSpace({uuid(102), "Middle", at(3), 2});
    }
    EXPECT_EQ(storeVersion(path), 3);

    ModelStoreLibraryRepository reopened(makeModelContainer(false, path));
    EXPECT_EQ(reopened.boards(), saved);
    const auto spaces = reopened.spaces();
    ASSERT_EQ(spaces.size(), 3u);
    EXPECT_EQ(spaces[0], (SpaceEntry{uuid(101), "First", at(2), -1}));
    EXPECT_EQ(spaces[1].name, "Middle");
    EXPECT_EQ(spaces[2].name, "Later");
}

TEST(ModelContainer, Version1StoreUpgradesKeepingItsItems)
{
    TempDir dir;
    const QString path = dir.file("Library.sqlite");
    {
        auto db = rawStore(path);
        writeVersion1(db);
        // The time ends in 123 ms, so an upgrade that rounded to whole seconds would be noticed.
        SQLite::Statement insert(db, "INSERT INTO Item VALUES (?1, 'Note', 'Some notes', 1700000000123)");
        bindUUID(insert, 1, uuid(7));
        insert.exec();
    }
    ModelStoreLibraryRepository repository(makeModelContainer(false, path));
    // The old Item row must not turn up as a board or a space.
    EXPECT_TRUE(repository.boards().empty());
    EXPECT_TRUE(repository.spaces().empty());
    repository.saveBoard(boardEntry(1, "New"));
    EXPECT_EQ(storeVersion(path), 3);

    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement item(db, "SELECT id, title, notes, createdAt FROM Item");
    ASSERT_TRUE(item.executeStep());
    // Ids are stored as the 16 bytes of RFC 4122, most significant first, so uuid(7) begins with
    // 10 00 00 07.
    EXPECT_EQ(QByteArray(static_cast<const char*>(item.getColumn(0).getBlob()), 16), uuid(7).toRfc4122());
    EXPECT_STREQ(item.getColumn(1).getText(), "Note");
    EXPECT_STREQ(item.getColumn(2).getText(), "Some notes");
    EXPECT_EQ(item.getColumn(3).getInt64(), 1700000000123);
    // A second step finds nothing: the one item was neither lost nor doubled.
    EXPECT_FALSE(item.executeStep());
}

TEST(ModelContainer, Version2StoreUpgradesKeepingEveryRowAndValue)
{
    TempDir dir;
    const QString path = dir.file("Library.sqlite");
    {
        auto db = rawStore(path);
        writeVersion2(db);
        SQLite::Statement board(db, "INSERT INTO LibraryBoard VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        // Spreads the dates by a second each so that swapped columns would show: n = 5 gives
        // created 5, modified 6, last opened 7 and trashed 8.
        const auto insert = [&](int n, const char* title, bool full) {
            bindUUID(board, 1, uuid(n));
            board.bind(2, title);
            board.bind(3, static_cast<std::int64_t>(at(n).toMSecsSinceEpoch()));
            board.bind(4, static_cast<std::int64_t>(at(n + 1).toMSecsSinceEpoch()));
            if (full) {
                board.bind(5, static_cast<std::int64_t>(at(n + 2).toMSecsSinceEpoch()));
                board.bind(6, 1);
                board.bind(7, static_cast<std::int64_t>(at(n + 3).toMSecsSinceEpoch()));
                bindUUID(board, 8, uuid(100));
                bindUUID(board, 9, uuid(101));
            } else {
                board.bind(6, 0);
            }
            board.exec();
            board.reset();
            // A reset alone keeps the bound values. Without this, "Alpha" would inherit the dates
            // and spaces of "Zulu" instead of NULL.
            board.clearBindings();
        };
        insert(5, "Zulu", true); // library order is the order of the rows, not of ids
        insert(1, "Alpha", false);
        SQLite::Statement space(db, "INSERT INTO LibrarySpace VALUES (?1, 'Work', ?2, 4)");
        bindUUID(space, 1, uuid(100));
        space.bind(2, static_cast<std::int64_t>(at(0).toMSecsSinceEpoch()));
        space.exec();
    }
    ModelStoreLibraryRepository repository(makeModelContainer(false, path));
    auto full = boardEntry(5, "Zulu", 5);
    full.modifiedAt = at(6);
    full.lastOpenedAt = at(7);
    full.isStarred = true;
    full.trashedAt = at(8);
    full.spaceID = uuid(100);
    full.previousSpaceID = uuid(101);
    auto bare = boardEntry(1, "Alpha", 1);
    bare.modifiedAt = at(2);
    // Neither expected entry has a sourceBoardID, since the rows of version 2 have no column for
    // it.
    EXPECT_EQ(repository.boards(), (std::vector<BoardEntry>{full, bare}));
    EXPECT_EQ(repository.spaces(), (std::vector<SpaceEntry>{{uuid(100), "Work", at(0), 4}}));
    EXPECT_EQ(storeVersion(path), 3);

    // The upgraded table must also accept the new field, not just read the old rows.
    full.sourceBoardID = "o9J_kxyz";
    repository.saveBoard(full);
    EXPECT_EQ(repository.board(uuid(5)), full);
}

TEST(ModelContainer, RefusesStoresItCannotOwnAndLeavesThemUntouched)
{
    TempDir dir;
    // The connection closes when the lambda returns, so the file is complete before its bytes are
    // taken for comparison.
    const auto store = [&](const QString& name, const std::function<void(SQLite::Database&)>& fill) {
        const QString path = dir.file(name);
        auto db = rawStore(path);
        fill(db);
        return path;
    };
    const struct {
        QString path;
        const char* error;
    } cases[] = {
        {store("newer.sqlite",
               [](SQLite::Database& db) {
                   writeVersion2(db);
                   // One above the version this code writes. The version is refused even though
                   // the tables are those of a known layout.
                   db.exec("PRAGMA user_version = 4");
               }),
         "The library was saved by a newer version of Zuvo (store version 4)."},
        {store("foreign.sqlite", [](SQLite::Database& db) { db.exec("CREATE TABLE notes (body TEXT)"); }),
         "The file is not a Zuvo library."},
        {store("short.sqlite",
               [](SQLite::Database& db) {
                   writeVersion1(db);
                   // The store claims version 2, but its board table has two columns instead of
                   // nine, so the version number alone must not be believed.
                   db.exec("CREATE TABLE LibraryBoard (id BLOB NOT NULL PRIMARY KEY, title TEXT NOT NULL)");
                   db.exec("PRAGMA user_version = 2");
               }),
         "The file is not a Zuvo library."},
        {store("negative.sqlite", [](SQLite::Database& db) { db.exec("PRAGMA user_version = -3"); }),
         "The file is not a Zuvo library."},
        {dir.write("garbage.sqlite", QByteArray("this is not a database at all, only some text\n").repeated(200)),
         "file is not a database"},
    };
    for (const auto& c : cases) {
        // Taken just before the opening, so any write during the refused attempt shows up as a
        // difference.
        const QByteArray before = fileBytes(c.path);
        ASSERT_FALSE(before.isEmpty());
        EXPECT_EQ(openError(c.path), c.error) << c.path.toStdString();
        EXPECT_EQ(fileBytes(c.path), before) << c.path.toStdString();
        // A rollback journal left beside the store would be a trace of a write that was begun.
        EXPECT_FALSE(QFileInfo::exists(c.path + "-journal"));
    }
    EXPECT_EQ(openError(dir.path()), "The file is not a Zuvo library."); // a folder
}

TEST(ModelContainer, InMemoryStoreStartsEmptyAndWritesNothing)
{
    TempDir dir;
    {
        ModelStoreLibraryRepository repository(makeModelContainer(true));
        repository.saveBoard(boardEntry(1, "Scratch"));
        EXPECT_EQ(repository.boards().size(), 1u);
    }
    // The first container ended with its block. This one must start anew and not find the board
    // saved there.
    ModelStoreLibraryRepository again(makeModelContainer(true));
    EXPECT_TRUE(again.boards().empty());
}
