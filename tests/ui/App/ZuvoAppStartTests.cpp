// The application's start over a data folder of its own (the data and
// configuration homes pointed at a temporary folder): the library shows
// before the bundle folders are swept, and the sweep still removes what an
// interrupted save left in them.
#include "core/Library/LibraryService.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/Settings/AppSettings.h"
#include "support/EventWait.h"
#include "support/TempDir.h"
#include "ui/App/ZuvoApp.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

using namespace zuvo;
using namespace zuvo::test;

TEST(ZuvoAppStartTest, TheBundleFoldersAreSweptOnceTheLibraryShows)
{
    TempDir dir;
    qputenv("XDG_DATA_HOME", dir.file("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.file("config").toUtf8());
    QString left;
    {
        auto rows = std::make_shared<ModelStoreLibraryRepository>(
            makeModelContainer(false, dir.file("data/Zuvo/Library.sqlite")));
        auto store = std::make_shared<FileBoardStore>(dir.file("data/Zuvo/Boards"));
        LibraryService service(rows, store);
        const auto board = service.createBoard("Plan");
        left = dir.write("data/Zuvo/Boards/" + QFileInfo(store->bundlePath(board.id)).fileName()
                             + "/.board.json.3kq0z8m1",
                         "half a board");
        const timespec old{::time(nullptr) - 3600, 0};
        const timespec times[2] = {old, old};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(left).constData(), times, 0), 0);
    }
    AppSettings::inFile(dir.file("config/Zuvo/Zuvo.conf")).setOnboardingSeen(true);

    ZuvoApp app;
    ASSERT_FALSE(app.start().has_value());
    ASSERT_TRUE(app.mainWindow() && app.mainWindow()->isVisible());
    EXPECT_TRUE(QFileInfo::exists(left)); // not yet: the window came first
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(left); }));
    EXPECT_EQ(app.mainWindow()->library().boards().size(), 1u);
}
