// A library process killed at a random moment of its work: the next start
// shows every board whose row was committed, with its files, and nothing else
// is left half done.
#include "core/Library/LibraryService.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/FileBoardStore.h"

#include "ChildProcess.h"
#include "LibraryTestSupport.h"
#include "support/TempDir.h"

#include <QDir>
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
          rows(std::make_shared<ModelStoreLibraryRepository>(container)),
          store(std::make_shared<FileBoardStore>(root)), service(std::make_shared<LibraryService>(rows, store))
    {
    }
};

// One random operation of the kinds a user makes all day.
void churnOnce(Library& library, std::mt19937& random, int step)
{
    const auto boards = library.rows->boards();
    std::vector<BoardEntry> live;
    std::vector<BoardEntry> trashed;
    for (const auto& e : boards)
        (e.isTrashed() ? trashed : live).push_back(e);
    const auto pick = [&](const std::vector<BoardEntry>& from) { return from[random() % from.size()]; };
    switch (random() % 5) {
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
    }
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
    for (int step = 0; step < 1000; ++step) {
        try {
            churnOnce(library, random, step);
        } catch (const Error&) {
            // A failed operation is no crash; the loop goes on.
        }
    }
}

TEST(CrashConsistency, AKilledProcessLeavesALibraryTheNextStartShowsWhole)
{
    TempDir dir;
    const QString storePath = dir.file("Library.sqlite");
    const QString root = dir.file("Boards");
    std::mt19937 random(20261219);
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

        // The next start.
        Library library(storePath, root);
        EXPECT_EQ(library.container->mainContext().execAndGet("PRAGMA integrity_check").getString(), "ok");
        library.service->recoverInterruptedOperations();

        const auto boards = library.rows->boards();
        mostBoards = std::max(mostBoards, boards.size());
        std::set<QUuid> rowIDs;
        for (const auto& e : boards) {
            rowIDs.insert(e.id);
            ASSERT_TRUE(library.store->exists(e.id)) << e.title.toStdString();
            EXPECT_EQ(library.store->bundleTitle(e.id), e.title);
        }
        for (const QUuid& id : library.store->bundleIDs())
            EXPECT_TRUE(rowIDs.count(id)) << id.toString().toStdString();
        const QStringList leftovers =
            QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)
                .filter(QRegularExpression("\\.(partial|retitle)$"));
        EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(", ").toStdString();
    }
    EXPECT_GT(mostBoards, 2u);
}
