// A library process killed at a random moment of its work, and the start-up
// repair killed at a random moment of its own: the next start shows every
// board whose row was committed, with its files, and nothing else is left
// half done, except what the repair may not touch, which stays as it was.
#include "core/Library/LibraryService.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/Files/UUIDText.h"
#include "core/Model/Files/WriteTemporaries.h"

#include "ChildProcess.h"
#include "LibraryTestSupport.h"
#include "UndeletableEntry.h"
#include "support/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>
#include <random>

using namespace zuvo;
using namespace zuvo::test;

namespace {

struct Library {
    std::shared_ptr<ModelContainer> container;
    std::shared_ptr<ModelStoreLibraryRepository> rows;
    std::shared_ptr<FileBoardStore> store;
    std::shared_ptr<LibraryService> service;

    Library(const QString& storePath, const QString& root)
        : container(makeModelContainer(false, storePath)),
          rows(std::make_shared<ModelStoreLibraryRepository>(container)), store(std::make_shared<FileBoardStore>(root)),
          service(std::make_shared<LibraryService>(rows, store))
    {
    }
};

// The board whose board.json no longer reads; the churn leaves it alone.
const QString kDamagedTitle = QStringLiteral("Damaged");

// A board as an open document saves it: big enough that a kill often lands
// in the middle of the write.
Board editedBoard(const QString& title, int step)
{
    Board board;
    board.schemaVersion = 1;
    board.title = title;
    for (int i = 0; i < 3000; ++i) {
        BoardItem item;
        item.id = i;
        item.kind = ItemKind::sticker;
        item.text = QString("<p>Note %1 of step %2</p>").arg(i).arg(step);
        board.items.push_back(item);
    }
    return board;
}

// One random operation of the kinds a user makes all day.
void churnOnce(Library& library, std::mt19937& random, int step)
{
    const auto boards = library.rows->boards();
    std::vector<BoardEntry> live;
    std::vector<BoardEntry> trashed;
    for (const auto& e : boards)
        if (e.title != kDamagedTitle)
            (e.isTrashed() ? trashed : live).push_back(e);
    const auto pick = [&](const std::vector<BoardEntry>& from) { return from[random() % from.size()]; };
    switch (random() % 6) {
    case 0:
        library.service->createBoard(QString("Board %1").arg(step));
        break;
    case 1:
        if (!live.empty())
            library.service->renameBoard(pick(live).id, QString("Renamed %1").arg(step));
        break;
    case 2:
        if (!live.empty()) {
            auto e = pick(live);
            e.trashedAt = library.service->now();
            library.rows->saveBoard(e);
        }
        break;
    case 3:
        if (!live.empty() && boards.size() < 40)
            library.service->duplicateBoard(pick(live).id);
        break;
    case 4:
        if (!trashed.empty())
            library.service->deleteBoardsPermanently({pick(trashed).id});
        break;
    case 5:
        if (!live.empty()) {
            const auto e = pick(live);
            writeBoardJSON(editedBoard(e.title, step), library.store->bundlePath(e.id));
        }
        break;
    }
}

// Every temporary of an interrupted write below the root, and every
// unfinished bundle or retitle marker in it.
QStringList leftoversIn(const QString& root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    static const QRegularExpression unfinished("\\.(partial|retitle)$");
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        if (isWriteTemporaryName(name.toStdString())
            || (QFileInfo(path).path() == root && unfinished.match(name).hasMatch()))
            found << QDir(root).relativeFilePath(path);
    }
    found.sort();
    return found;
}

} // namespace

TEST(CrashConsistencyChild, ChurnsTheLibraryUntilKilled)
{
    const QStringList task = childTask().split('|');
    if (task.value(0) != "churn")
        GTEST_SKIP() << "runs only as a child process";
    Library library(task[1], task[2]);
    std::mt19937 random(task[3].toUInt());
    std::cout << "ready" << std::endl;
    for (int step = 0; step < 100000; ++step) {
        try {
            churnOnce(library, random, step);
        } catch (const Error&) {
            // A failed operation is no crash; the loop goes on.
        }
    }
}

TEST(CrashConsistencyChild, RepairsTheLibraryUntilKilled)
{
    const QStringList task = childTask().split('|');
    if (task.value(0) != "repair")
        GTEST_SKIP() << "runs only as a child process";
    Library library(task[1], task[2]);
    std::cout << "ready" << std::endl;
    library.service->recoverInterruptedOperations();
    std::cout << "repaired" << std::endl;
}

TEST(CrashConsistency, AKilledProcessLeavesALibraryTheNextStartShowsWhole)
{
    TempDir dir;
    const QString storePath = dir.file("Library.sqlite");
    const QString root = dir.file("Boards");
    std::mt19937 random(20261219);

    // Two entries the repair cannot mend, there from the start: a folder of
    // an interrupted create that may not be removed, and a retitle marker
    // beside a board.json that does not read.
    QDir().mkpath(root);
    const QString stuckName = uuidText(QUuid::createUuid()) + ".zuvo.partial";
    UndeletableEntry stuck(QDir(root).filePath(stuckName));
    if (!stuck.isReady())
        GTEST_SKIP() << "this file system cannot hold an undeletable folder";
    QUuid damaged;
    {
        Library library(storePath, root);
        damaged = library.service->createBoard(kDamagedTitle).id;
        dir.write("Boards/" + QFileInfo(library.store->bundlePath(damaged)).fileName() + ".retitle", "");
        dir.write("Boards/" + QFileInfo(library.store->bundlePath(damaged)).fileName() + "/board.json", "{ broken");
    }
    const QStringList stuckEntries{QFileInfo(FileBoardStore(root).bundlePath(damaged)).fileName() + ".retitle",
                                   stuckName};
    constexpr int kRounds = 16;
    std::size_t mostBoards = 0; // the children did get work done
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        auto child = startChild("CrashConsistencyChild.ChurnsTheLibraryUntilKilled",
                                QString("churn|%1|%2|%3").arg(storePath, root).arg(random()));
        QByteArray output;
        while (!output.contains("ready") && child->waitForReadyRead(20000))
            output += child->readAll();
        ASSERT_TRUE(output.contains("ready")) << output.toStdString();
        QThread::msleep(20 + random() % 200);
        child->kill(); // SIGKILL: no handler, no clean-up
        ASSERT_TRUE(child->waitForFinished(20000));
        std::set<QUuid> committed;
        {
            Library library(storePath, root);
            for (const auto& e : library.rows->boards())
                committed.insert(e.id);
        }

        // A start whose repair is killed too, as often as not before it ends.
        auto repair = startChild("CrashConsistencyChild.RepairsTheLibraryUntilKilled",
                                 QString("repair|%1|%2").arg(storePath, root));
        output.clear();
        while (!output.contains("ready") && repair->waitForReadyRead(20000))
            output += repair->readAll();
        ASSERT_TRUE(output.contains("ready")) << output.toStdString();
        QThread::msleep(random() % 15);
        repair->kill();
        ASSERT_TRUE(repair->waitForFinished(20000));

        // The next start.
        Library library(storePath, root);
        EXPECT_EQ(library.container->mainContext().execAndGet("PRAGMA integrity_check").getString(), "ok");
        const auto problems = library.service->recoverInterruptedOperations();
        EXPECT_EQ(problems.size(), 2u);

        const auto boards = library.rows->boards();
        mostBoards = std::max(mostBoards, boards.size());
        std::set<QUuid> rowIDs;
        for (const auto& e : boards) {
            rowIDs.insert(e.id);
            ASSERT_TRUE(library.store->exists(e.id)) << e.title.toStdString();
            if (e.id != damaged) {
                EXPECT_EQ(library.store->bundleTitle(e.id), e.title);
            }
        }
        for (const QUuid& id : committed)
            EXPECT_TRUE(rowIDs.count(id)) << "lost " << id.toString().toStdString();
        for (const QUuid& id : library.store->bundleIDs())
            EXPECT_TRUE(rowIDs.count(id)) << id.toString().toStdString();
        QStringList leftovers = leftoversIn(root);
        for (const QString& entry : stuckEntries)
            EXPECT_TRUE(leftovers.removeAll(entry)) << "the stuck entry went: " << entry.toStdString();
        EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(", ").toStdString();
    }
    EXPECT_GT(mostBoards, 2u);
}
