// Opening the store under pressure: several processes at once, a store that
// is damaged, rows written by another tool, an upgrade that keeps a copy.
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Library/SQLite/StoreError.h"

#include "ChildProcess.h"
#include "LibraryStoreFiles.h"
#include "LibraryTestSupport.h"
#include "support/TempDir.h"

#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// Turns the outcome into text: the description of the Error, or "opened" when nothing was thrown.
QString openError(const QString& path)
{
    try {
        makeModelContainer(false, path);
    } catch (const Error& e) {
        return e.description();
    }
    return "opened";
}

// Takes ten SQL literals in the order of the columns named here. They go into the statement as
// written, past the repository, so a test can store values of a type that saveBoard would not
// produce.
void insertRawBoard(SQLite::Database& db, const std::string& values)
{
    db.exec("INSERT INTO LibraryBoard (id, title, createdAt, modifiedAt, lastOpenedAt, isStarred, trashedAt, "
            "spaceID, previousSpaceID, sourceBoardID) VALUES ("
            + values + ")");
}

} // namespace

// The child's side of the concurrent opening: wait for the go file, then open.
TEST(StoreOpeningChild, OpensTheStoreWhenTold)
{
    // In an ordinary run there is no such task and the test skips. The task has the form
    // "open|store path|go file", so neither path may contain a bar.
    const QString task = childTask();
    if (!task.startsWith("open|"))
        GTEST_SKIP() << "runs only as a child process";
    const QStringList parts = task.split('|');
    while (!QFileInfo::exists(parts[2]))
        QThread::usleep(200);
    ModelStoreLibraryRepository repository(makeModelContainer(false, parts[1]));
    // The process id makes the board's id differ between children, so that each one adds a row of
    // its own: process 123456 saves uuid(23456).
    repository.saveBoard(boardEntry(int(QCoreApplication::applicationPid() % 100000), "From a child"));
    EXPECT_EQ(repository.spaces().size(), 0u);
}

TEST(StoreOpening, ProcessesOpeningOneStoreAtOnceAllSucceed)
{
    TempDir dir;
    constexpr int kRounds = 6;
    constexpr int kChildren = 4;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const QString path = dir.file(QString("round%1/Library.sqlite").arg(round));
        // SQLite creates a missing file but not its folder, and rawStore below needs the folder in
        // the odd rounds.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Even rounds start with no file, so the children race to create it. Odd rounds make them
        // race to upgrade it.
        if (round % 2 == 1) { // an old store that every opener wants to upgrade
            auto db = rawStore(path);
            writeVersion1(db);
        }
        const QString go = dir.file(QString("go%1").arg(round));
        std::vector<std::unique_ptr<QProcess>> children;
        for (int i = 0; i < kChildren; ++i)
            children.push_back(startChild("StoreOpeningChild.OpensTheStoreWhenTold", "open|" + path + "|" + go));
        // All children must be running before the go file is written, or the first could finish
        // its opening alone.
        for (auto& child : children)
            ASSERT_TRUE(child->waitForStarted());
        std::ofstream(go.toStdString()) << "go";
        for (auto& child : children) {
            ASSERT_TRUE(child->waitForFinished(60000));
            EXPECT_EQ(child->exitCode(), 0) << child->readAll().toStdString();
        }
        ModelStoreLibraryRepository repository(makeModelContainer(false, path));
        // One row from each child. Fewer would mean that one opener replaced the store after
        // another had already saved into it.
        EXPECT_EQ(repository.boards().size(), std::size_t(kChildren));
    }
}

TEST(StoreOpening, AnUpgradeFirstKeepsACopyOfTheStore)
{
    TempDir dir;
    const QString path = dir.file("Library.sqlite");
    {
        auto db = rawStore(path);
        writeVersion2(db);
        // Without a column list the statement needs a value for every column, which is nine in
        // version 2.
        db.exec("INSERT INTO LibraryBoard VALUES (x'10000000000000000000000000000001', 'Kept', 1, 2, NULL, 1, "
                "NULL, NULL, NULL)");
    }
    // A copy left by an earlier upgrade must be replaced, not kept and not taken as a reason to
    // stop.
    dir.write("Library.sqlite.bak", "an older copy");
    makeModelContainer(false, path);
    // The copy is the store as it was: version 2, its row, no new column.
    SQLite::Database copy((path + ".bak").toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(copy.execAndGet("PRAGMA user_version").getInt(), 2);
    EXPECT_EQ(copy.execAndGet("SELECT title FROM LibraryBoard").getString(), "Kept");
    // Version 3 adds sourceBoardID as the tenth column, so nine shows that the copy was taken
    // before the upgrade.
    EXPECT_EQ(copy.execAndGet("SELECT count(*) FROM pragma_table_info('LibraryBoard')").getInt(), 9);
    EXPECT_EQ(copy.execAndGet("PRAGMA quick_check").getString(), "ok");
    // No half-written file may stay behind once the copy has its final name.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.partial"}, QDir::Files), QStringList());

    // A store at the current version is opened without a copy.
    const QString current = dir.file("Current.sqlite");
    // The first call creates the store and the second finds it current. Neither has anything older
    // to keep.
    makeModelContainer(false, current);
    makeModelContainer(false, current);
    EXPECT_FALSE(QFileInfo::exists(current + ".bak"));
}

// Several openings of one old store at once: exactly one upgrades it, and the
// copy it keeps is the store before the upgrade, never the upgraded one.
TEST(StoreOpening, OpeningsOfAnOldStoreAtOnceKeepTheCopyFromBeforeTheUpgrade)
{
    constexpr int kRounds = 20;
    constexpr int kOpenings = 6;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // A new folder for each round, so a copy from an earlier round cannot satisfy the checks.
        TempDir dir;
        const QString path = dir.file("Library.sqlite");
        {
            auto db = rawStore(path);
            writeVersion2(db);
            db.exec("INSERT INTO LibraryBoard VALUES (x'10000000000000000000000000000001', 'Kept', 1, 2, NULL, 1, "
                    "NULL, NULL, NULL)");
        }
        // A starting gate: each thread takes one off and spins until the count reaches 0, so the
        // six openings begin together and not as the threads happen to be created.
        std::atomic<int> waiting{kOpenings};
        std::atomic<int> failures{0};
        std::vector<std::thread> openings;
        for (int i = 0; i < kOpenings; ++i)
            openings.emplace_back([&] {
                --waiting;
                while (waiting > 0)
                    std::this_thread::yield();
                try {
                    makeModelContainer(false, path);
                } catch (const Error&) {
                    // An exception leaving a thread would end the whole process, so failures are
                    // counted here and checked after the join.
                    ++failures;
                }
            });
        for (auto& t : openings)
            t.join();
        EXPECT_EQ(failures, 0);
        SQLite::Database copy((path + ".bak").toStdString(), SQLite::OPEN_READONLY);
        // An opener that copied the store after another had upgraded it would leave version 3 and
        // ten columns here.
        EXPECT_EQ(copy.execAndGet("PRAGMA user_version").getInt(), 2);
        EXPECT_EQ(copy.execAndGet("SELECT count(*) FROM pragma_table_info('LibraryBoard')").getInt(), 9);
        EXPECT_EQ(copy.execAndGet("SELECT title FROM LibraryBoard").getString(), "Kept");
    }
}

TEST(StoreOpening, AReadOnlyStoreIsReportedInTheUsersWords)
{
    TempDir dir;
    const QString path = dir.file("Library.sqlite");
    // The store must exist first, because a read-only opening does not create one.
    makeModelContainer(false, path);
    // As the engine opens a store whose file or folder it may not write.
    auto container = std::make_shared<ModelContainer>(
        std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READONLY), path);
    ModelStoreLibraryRepository repository(container);
    try {
        repository.saveBoard(boardEntry(1, "Plan"));
        // Reached only if the save did not throw.
        FAIL() << "a read-only store took a row";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.description(),
                  "The library cannot be changed: its file, or the folder that holds it, is read-only.");
    }
}

TEST(StoreOpening, ADamagedStoreIsRefusedAndLeftUntouched)
{
    TempDir dir;
    const QString path = dir.file("Library.sqlite");
    {
        ModelStoreLibraryRepository repository(makeModelContainer(false, path));
        // The titles come to 37,800 characters in all, far more than one page of SQLite's default
        // 4096 bytes, so the table spreads over several pages.
        for (int i = 0; i < 200; ++i)
            repository.saveBoard(boardEntry(i, QString("Board %1 ").arg(i).repeated(20)));
    }
    int pageSize = 0;
    int root = 0;
    {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        pageSize = db.execAndGet("PRAGMA page_size").getInt();
        // The page where the table's tree begins. Damage there spoils the table while the file
        // header, the version and the schema on page 1 stay readable, so checking only those would
        // not notice it.
        root = db.execAndGet("SELECT rootpage FROM sqlite_schema WHERE name = 'LibraryBoard'").getInt();
    }
    {
        // The page type byte of the table's first page becomes nonsense.
        std::fstream file(path.toStdString(), std::ios::in | std::ios::out | std::ios::binary);
        // SQLite numbers pages from 1, so page 4 of 4096 bytes starts at byte 3 * 4096 = 12288.
        file.seekp(std::streamoff(root - 1) * pageSize);
        file.put(char(0x7f));
    }
    const QByteArray damaged = fileBytes(path);
    const QString error = openError(path);
    // Only the beginning is compared, leaving the rest of the message free to vary.
    EXPECT_TRUE(error.startsWith("The library store is damaged and was left as it is")) << error.toStdString();
    EXPECT_EQ(fileBytes(path), damaged);
    // A damaged store must not be copied either, as that could replace a good earlier copy.
    EXPECT_FALSE(QFileInfo::exists(path + ".bak"));
}

TEST(StoreOpening, MalformedRowsAreLeftOutAndReportedOnce)
{
    TempDir dir;
    const QString path = dir.file("Library.sqlite");
    auto container = makeModelContainer(false, path);
    ModelStoreLibraryRepository repository(container);
    const auto good = boardEntry(1, "Good");
    repository.saveBoard(good);
    const auto alsoGood = boardEntry(2, "Also good");
    repository.saveBoard(alsoGood);
    // The container's own connection, so the repository reads these rows without being opened
    // again.
    auto& db = container->mainContext();
    // Each row is wrong in one way another tool might make it.
    insertRawBoard(db, "'0F8FAD5B-D9CB-469F-A165-70867728950E', 'id as text', 1, 1, NULL, 0, NULL, NULL, NULL, NULL");
    // SQLite keeps a value that it cannot convert to the column's type as it came: 'yes' stays
    // text here, and 1.5 below stays a real number.
    insertRawBoard(db,
                   "x'20000000000000000000000000000001', 'flag as text', 1, 1, NULL, 'yes', NULL, NULL, NULL, NULL");
    // The type is right this time but the value is not: a flag must be 0 or 1.
    insertRawBoard(db, "x'20000000000000000000000000000002', 'flag of 7', 1, 1, NULL, 7, NULL, NULL, NULL, NULL");
    insertRawBoard(db, "x'20000000000000000000000000000003', 'date as real', 1.5, 1, NULL, 0, NULL, NULL, NULL, NULL");
    insertRawBoard(db, "x'20000000000000000000000000000004', x'00ff', 1, 1, NULL, 0, NULL, NULL, NULL, NULL");
    db.exec("INSERT INTO LibrarySpace VALUES (x'30000000000000000000000000000001', 'Space', 1, 'first')");
    db.exec("INSERT INTO LibrarySpace VALUES (x'30000000000000000000000000000002', 'Fine', 1, 3)");

    EXPECT_EQ(repository.boards(), (std::vector<BoardEntry>{good, alsoGood}));
    ASSERT_EQ(repository.spaces().size(), 1u);
    // Five boards and one space. The count spans both tables, so both must have been read before
    // the report is taken.
    EXPECT_EQ(repository.takeDamageReport(), QString("The library holds 6 damaged entries that could not be shown."));
    repository.boards();
    EXPECT_EQ(repository.takeDamageReport(), std::nullopt); // shown once
    // One bad row goes from each table, leaving four bad boards. The changed count makes the
    // report due again, though the remaining rows were already reported.
    db.exec("DELETE FROM LibraryBoard WHERE title = 'flag of 7'");
    db.exec("DELETE FROM LibrarySpace WHERE name = 'Space'");
    repository.boards();
    // Both lists are read again so that neither table's part of the count is left over from
    // before.
    repository.spaces();
    EXPECT_EQ(repository.takeDamageReport(), QString("The library holds 4 damaged entries that could not be shown."));
}
