// The sweep of the bundle folders that ends the start-up repair once the
// library shows: it removes the temporaries that interrupted writes left
// there, keeps a file written since the sweep was made (a save under way)
// and reports what it may not remove.
#include "core/Library/BundleTemporarySweep.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/FileBoardStore.h"

#include "LibraryTestSupport.h"
#include "UndeletableEntry.h"
#include "support/EventWait.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>

using namespace zuvo;
using namespace zuvo::test;

namespace {

class BundleTemporarySweepTest : public ::testing::Test {
protected:
    TempDir dir;
    std::shared_ptr<FileBoardStore> store = std::make_shared<FileBoardStore>(dir.file("Boards"));
    std::shared_ptr<LibraryService> service = std::make_shared<LibraryService>(
        std::make_shared<ModelStoreLibraryRepository>(makeModelContainer(true)), store, SteppingClock());

    // A temporary in the bundle folder of a new board, last changed `age` ago.
    QString temporary(const QString& name, qint64 ageSeconds)
    {
        const auto board = service->createBoard("Plan");
        const QString path = dir.write("Boards/" + QFileInfo(store->bundlePath(board.id)).fileName() + "/" + name, "x");
        age(path, ageSeconds);
        return path;
    }

    static void age(const QString& path, qint64 seconds)
    {
        const timespec now{::time(nullptr) - seconds, 0};
        const timespec times[2] = {now, now};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }

    std::vector<RepairProblem> sweep(BundleTemporarySweep& sweep)
    {
        std::optional<std::vector<RepairProblem>> problems;
        QObject::connect(&sweep, &BundleTemporarySweep::finished,
                         [&](const std::vector<RepairProblem>& found) { problems = found; });
        sweep.start();
        EXPECT_TRUE(waitUntil([&] { return problems.has_value(); }));
        EXPECT_FALSE(sweep.isRunning());
        return problems.value_or(std::vector<RepairProblem>{});
    }
};

} // namespace

TEST_F(BundleTemporarySweepTest, RemovesWhatInterruptedWritesLeftAndKeepsAWriteUnderWay)
{
    const QString left = temporary(".board.json.3kq0z8m1", 3600);
    const QString copy = temporary(".zuvo-copy-a81", 3600);
    const QString hidden = temporary(".notes.backup", 3600);
    BundleTemporarySweep sweeper(service);
    const QString underWay = temporary(".board.json.z0o1", 0); // a save begun once the library showed

    EXPECT_TRUE(sweep(sweeper).empty());
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(QFileInfo::exists(hidden));
    EXPECT_TRUE(QFileInfo::exists(underWay));
}

TEST_F(BundleTemporarySweepTest, ReportsATemporaryItMayNotRemove)
{
    const auto board = service->createBoard("Plan");
    const QString stuck = store->bundlePath(board.id) + "/.board.json.3kq0z8m1";
    UndeletableEntry guard(stuck); // a folder in the temporary's place, holding an undeletable file
    if (!guard.isReady())
        GTEST_SKIP() << "this file system cannot hold an undeletable folder";
    age(stuck, 3600);
    BundleTemporarySweep sweeper(service);

    const std::vector<RepairProblem> problems = sweep(sweeper);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].what, "A file left by an interrupted save could not be removed");
    EXPECT_TRUE(QFileInfo::exists(stuck));
}
