// "Empty Trash" over a thousand boards in a child process, killed with SIGKILL
// at several moments of the batch, then the next start's repair: every board
// is either gone, row and folder, or there whole, and no row is left without
// its folder nor a folder without its row. Also on a file system that cannot
// rename the bundle folders (an overlay's lower layer), where the bundles are
// deleted in place.
#include "core/Library/LibraryService.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/BoardWindow/Paste/OfflinePasteModel.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/Files/UUIDText.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Settings/AppSettings.h"

#include "core/Library/ChildProcess.h"
#include "support/FileTree.h"
#include "support/RenameSeam.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <dirent.h>

#include <functional>
#include <iostream>
#include <set>

using namespace zuvo;
using namespace zuvo::test;

namespace {

constexpr int kTrashed = 1000;
constexpr int kKept = 20;
const QByteArray kAsset = QByteArray(64, 'x');
const QStringList kAssetNames{"a.png", "b.png", "c.png"};

struct Library {
    std::shared_ptr<ModelStoreLibraryRepository> rows;
    std::shared_ptr<FileBoardStore> store;
    std::shared_ptr<LibraryService> service;

    explicit Library(const QString& folder)
        : rows(std::make_shared<ModelStoreLibraryRepository>(
            makeModelContainer(false, QDir(folder).filePath("Library.sqlite")))),
          store(std::make_shared<FileBoardStore>(QDir(folder).filePath("Boards"))),
          service(std::make_shared<LibraryService>(rows, store))
    {
    }
};

// What the library held before the batch, to tell intact boards from damaged ones.
struct Seed {
    std::set<QUuid> trashed;
    std::set<QUuid> kept;
    QUuid keptWithoutFiles; // its folder went some other way: no one asked to delete it
    QUuid trashedWithoutFiles;
};

Seed seedLibrary(const QString& folder)
{
    Library library(folder);
    Seed seed;
    library.rows->performTransaction([&] {
        for (int i = 0; i < kTrashed + kKept + 2; ++i) {
            BoardEntry e;
            e.id = QUuid::createUuid();
            e.title = QString("Board %1").arg(i);
            e.createdAt = library.service->now();
            e.modifiedAt = e.createdAt;
            const bool trashed = i < kTrashed || i == kTrashed + kKept + 1;
            if (trashed)
                e.trashedAt = e.createdAt;
            library.rows->saveBoard(e);
            if (i < kTrashed)
                seed.trashed.insert(e.id);
            else if (i < kTrashed + kKept)
                seed.kept.insert(e.id);
            else if (trashed)
                seed.trashedWithoutFiles = e.id;
            else
                seed.keptWithoutFiles = e.id;
            if (i >= kTrashed + kKept)
                continue; // their folders went some other way
            Board board;
            board.schemaVersion = 1;
            board.sourceBoardID = uuidText(e.id);
            board.title = e.title;
            const QDir bundle(library.store->bundlePath(e.id));
            writePlainFile(bundle.filePath(kBoardFileName), encodeBoard(board));
            QDir().mkpath(bundle.filePath(kRawFolderName));
            for (const QString& name : kAssetNames)
                writePlainFile(bundle.filePath(kAssetsFolderName + "/" + name), kAsset);
        }
    });
    return seed;
}

struct RootCount {
    int inPlace = 0; // "<id>.zuvo"
    int aside = 0;   // "<id>.zuvo.partial"
    int marked = 0;  // "<id>.zuvo.deleting"
};

// One plain listing, quick enough to be taken many times while the batch runs.
RootCount countRoot(const QString& root)
{
    RootCount count;
    DIR* dir = ::opendir(QFile::encodeName(root).constData());
    if (!dir)
        return count;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.ends_with(".zuvo"))
            ++count.inPlace;
        else if (name.ends_with(".zuvo.partial"))
            ++count.aside;
        else if (name.ends_with(".zuvo.deleting"))
            ++count.marked;
    }
    ::closedir(dir);
    return count;
}

bool isIntact(const Library& library, const QUuid& id)
{
    const QDir bundle(library.store->bundlePath(id));
    if (!library.store->exists(id))
        return false;
    for (const QString& name : kAssetNames) {
        QFile file(bundle.filePath("assets/" + name));
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != kAsset)
            return false;
    }
    const auto row = library.rows->board(id);
    return row && library.store->bundleTitle(id) == row->title;
}

} // namespace

TEST(EmptyTrashChild, EmptiesTheTrashUntilKilled)
{
    const QStringList task = childTask().split('|');
    if (task.value(0) != "empty")
        GTEST_SKIP() << "runs only as a child process";
    Library library(task[1]);
    RenameSeam seam;
    if (task.value(2) == "overlay")
        seam.lowerLayer(library.store->root());
    AppSettings settings = AppSettings::inFile(QDir(task[1]).filePath("settings.ini"));
    LibraryViewModel model(library.service, settings, offlinePasteModelFactory());
    std::cout << "ready" << std::endl;
    model.requestEmptyTrash();
    model.confirmPermanentDelete(model.pendingDeletion());
    std::cout << "done " << model.errorMessage().value_or("").toStdString() << std::endl;
}

namespace {

constexpr int kBefore = kTrashed + kKept;

struct KillPoint {
    const char* moment;
    std::function<bool(const RootCount&)> reached;
};

// One round per moment: a copy of the seeded library, the batch killed there,
// the next start's repair, and what it shows.
void killAtEachMoment(const std::vector<KillPoint>& points, bool overlay)
{
    TempDir dir;
    const QString seeded = dir.file("seeded");
    const Seed seed = seedLibrary(seeded);
    ASSERT_EQ(countRoot(QDir(seeded).filePath("Boards")).inPlace, kBefore);

    for (std::size_t round = 0; round < points.size(); ++round) {
        const KillPoint& point = points[round];
        SCOPED_TRACE(point.moment);
        const QString folder = dir.file(QString("round %1").arg(round));
        ASSERT_EQ(QProcess::execute("cp", {"-a", seeded, folder}), 0);
        const QString root = QDir(folder).filePath("Boards");

        // The next start sees the same file system as the child.
        RenameSeam seam;
        if (overlay)
            seam.lowerLayer(root);
        auto child = startChild("EmptyTrashChild.EmptiesTheTrashUntilKilled",
                                "empty|" + folder + (overlay ? "|overlay" : ""));
        QByteArray output;
        while (!output.contains("ready") && child->waitForReadyRead(30000))
            output += child->readAll();
        ASSERT_TRUE(output.contains("ready")) << output.toStdString();
        // A listing taken while entries are renamed may miss some: the moment
        // counts once two listings in a row show it.
        bool killed = false;
        int confirmations = 0;
        while (!killed && child->state() != QProcess::NotRunning) {
            confirmations = point.reached(countRoot(root)) ? confirmations + 1 : 0;
            if (confirmations == 2) {
                child->kill(); // SIGKILL: no handler, no clean-up
                killed = true;
            } else {
                child->waitForFinished(0);
            }
        }
        ASSERT_TRUE(child->waitForFinished(30000));
        output += child->readAll();
        ASSERT_TRUE(killed && !output.contains("done")) << "the batch ended first: " << output.toStdString();

        // The next start.
        Library library(folder);
        EXPECT_TRUE(library.service->recoverInterruptedOperations().empty());
        std::set<QUuid> rowIDs;
        for (const BoardEntry& e : library.rows->boards()) {
            rowIDs.insert(e.id);
            // The two folders that went another way stay gone, their rows too.
            if (e.id != seed.keptWithoutFiles && e.id != seed.trashedWithoutFiles) {
                EXPECT_TRUE(library.store->exists(e.id)) << "a row without its bundle: " << e.title.toStdString();
            }
        }
        for (const QUuid& id : library.store->bundleFolderIDs())
            EXPECT_TRUE(rowIDs.count(id)) << "a bundle without its row: " << id.toString().toStdString();
        EXPECT_EQ(countRoot(root).aside, 0);
        EXPECT_EQ(countRoot(root).marked, 0);

        int deleted = 0;
        for (const QUuid& id : seed.trashed) {
            const bool gone = !rowIDs.count(id) && !QFileInfo::exists(library.store->bundlePath(id));
            deleted += gone;
            EXPECT_TRUE(gone || isIntact(library, id)) << "neither deleted nor intact: " << id.toString().toStdString();
        }
        for (const QUuid& id : seed.kept)
            EXPECT_TRUE(isIntact(library, id));
        // No one asked to delete it: its missing folder is no reason to.
        EXPECT_TRUE(rowIDs.count(seed.keptWithoutFiles));
        std::cout << "[ kill    ] " << point.moment << ": " << deleted << " of " << kTrashed << " deleted" << std::endl;
    }
}

} // namespace

TEST(EmptyTrashKill, EveryBoardIsDeletedOrIntactAfterAKillAndTheRepair)
{
    killAtEachMoment(
        {
            {"the first bundle has left its place", [](const RootCount& c) { return c.inPlace < kBefore; }},
            {"half the bundles have left their place",
             [](const RootCount& c) { return c.inPlace <= kBefore - kTrashed / 2; }},
            {"all but three have left their place",
             [](const RootCount& c) { return c.inPlace <= kBefore - kTrashed + 3; }},
            {"the first folder is gone", [](const RootCount& c) { return c.inPlace + c.aside < kBefore; }},
            {"half the folders are gone",
             [](const RootCount& c) { return c.inPlace + c.aside <= kBefore - kTrashed / 2; }},
        },
        false);
}

// The bundles stay in place, marked, until the rows' commit; then they go.
TEST(EmptyTrashKill, OnAFileSystemThatCannotRenameTheBundlesEveryBoardIsDeletedOrIntact)
{
    killAtEachMoment(
        {
            {"the first bundle is marked", [](const RootCount& c) { return c.marked > 0; }},
            {"half the bundles are marked", [](const RootCount& c) { return c.marked >= kTrashed / 2; }},
            {"the first folder is gone", [](const RootCount& c) { return c.inPlace < kBefore; }},
            {"half the folders are gone", [](const RootCount& c) { return c.inPlace <= kBefore - kTrashed / 2; }},
        },
        true);
}
