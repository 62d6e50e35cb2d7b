/*
 * Starts AppEnvironment on a temporary data home and checks where the store and the bundle folder
 * land, what becomes of a store that cannot be opened, and how previews and the doubled folder
 * layout behave. Tests build a TempDir first, then a DataHome, and the environment last, because
 * the paths follow XDG_DATA_HOME. Locals die in reverse order, so an environment closes before the
 * variable is put back. Failed starts are turned into text by startError, which lets tests compare
 * the whole message.
 */
#include "core/Library/Environment/AppEnvironment.h"
#include "core/Library/Environment/AppEnvironmentError.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/FileBoardStore.h"

#include "LibraryStoreFiles.h"
#include "LibraryTestSupport.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// Points the XDG data home at a folder of the test for as long as it lives.
class DataHome {
public:
    explicit DataHome(const QString& path)
        : saved_(qgetenv("XDG_DATA_HOME")), had_(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        // The initialisers have read the old value by now; this overwrites it for the whole
        // process.
        qputenv("XDG_DATA_HOME", QFile::encodeName(path));
    }
    ~DataHome()
    {
        if (had_)
            qputenv("XDG_DATA_HOME", saved_);
        else
            qunsetenv("XDG_DATA_HOME");
    }

private:
    // Empty both for an unset variable and for one set to nothing, so had_ has to tell the two
    // apart.
    QByteArray saved_;
    bool had_;
};

// The environment is gone again before this returns, so the files can be read back or replaced
// right after. An exception of another type passes through and fails the test.
QString startError(bool preview = false)
{
    try {
        AppEnvironment environment(preview);
    } catch (const AppEnvironmentError& e) {
        return e.description();
    }
    return "started";
}

// The cast is to a reference, so a store of another type throws std::bad_cast instead of giving
// null. Use the result only while the environment lives.
const FileBoardStore& fileStore(const AppEnvironment& environment)
{
    return dynamic_cast<const FileBoardStore&>(environment.libraryService()->store());
}

} // namespace

TEST(AppEnvironment, TwoLaunchesShareTheStoreAndTheBoards)
{
    TempDir dir;
    DataHome home(dir.path());
    const QString data = QDir(dir.path()).filePath("Zuvo");
    QUuid id;
    {
        // The inner scope ends this launch before the second begins, so what the second shows was
        // read from disk.
        AppEnvironment first;
        EXPECT_EQ(fileStore(first).root(), QDir(data).filePath("Boards"));
        EXPECT_EQ(first.modelContainer()->location(), QDir(data).filePath("Library.sqlite"));
        id = first.libraryService()->createBoard("Plan").id;
    }
    AppEnvironment second;
    const auto boards = second.libraryService()->repository().boards();
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].id, id);
    EXPECT_TRUE(second.libraryService()->store().exists(id));
}

TEST(AppEnvironment, ABadStoreStopsStartUpAndIsLeftAsItWas)
{
    TempDir dir;
    DataHome home(dir.path());
    // SQLite takes an empty file for a new database, so the file needs real content with a wrong
    // header to be refused.
    const QString path = dir.write("Zuvo/Library.sqlite",
                                   QByteArray("not a library, but somebody's file\n").repeated(300));
    const QByteArray before = fileBytes(path);
    EXPECT_EQ(startError(), "Failed to create ModelContainer: file is not a database");
    EXPECT_EQ(fileBytes(path), before);

    QFile::remove(path);
    {
        // The scope closes the database before its bytes are taken for the comparison.
        auto db = rawStore(path);
        writeVersion2(db);
        db.exec("PRAGMA user_version = 9");
    }
    const QByteArray newer = fileBytes(path);
    EXPECT_EQ(startError(),
              "Failed to create ModelContainer: The library was saved by a newer version of Zuvo (store version 9).");
    EXPECT_EQ(fileBytes(path), newer);
}

TEST(AppEnvironment, AnUnmakeableDataFolderIsReportedNotReplaced)
{
    TempDir dir;
    const QString blocker = dir.write("file", "a file where a folder would have to be");
    // A regular file in the middle of the path makes creating the folder fail even for root, which
    // permission bits would not do.
    DataHome home(QDir(blocker).filePath("share"));
    const QString data = QDir(blocker).filePath("share/Zuvo");
    const QString error = startError();
    EXPECT_EQ(error, "Failed to create ModelContainer: Could not create the folder (Not a directory): " + data);
}

TEST(AppEnvironment, PreviewIsAThrowAwayLibrary)
{
    TempDir dir;
    DataHome home(dir.path());
    AppEnvironment a(true);
    AppEnvironment b(true);
    EXPECT_TRUE(a.modelContainer()->location().isEmpty());
    EXPECT_TRUE(a.libraryService()->repository().boards().empty());
    EXPECT_TRUE(fileStore(a).root().startsWith(QDir::temp().filePath("ZuvoPreview-")));
    EXPECT_NE(fileStore(a).root(), fileStore(b).root());
    a.libraryService()->createBoard("Scratch");
    EXPECT_TRUE(b.libraryService()->repository().boards().empty());
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath("Zuvo")));
    // This folder lies in the system's temporary folder, outside dir, so it is removed by hand.
    QDir(fileStore(a).root()).removeRecursively();
}

TEST(AppEnvironment, ALibraryInTheDoubledFolderOfEarlierBuildsIsMovedUp)
{
    TempDir dir;
    DataHome home(dir.path());
    QUuid id;
    {
        // Where earlier builds kept it: organisation and application both "Zuvo".
        ModelStoreLibraryRepository rows(makeModelContainer(false, dir.file("Zuvo/Zuvo/Library.sqlite")));
        FileBoardStore store(dir.file("Zuvo/Zuvo/Boards"));
        // The deleters do nothing because rows and store live on the stack; the service is
        // declared after them and so goes first.
        LibraryService service(std::shared_ptr<LibraryRepository>(&rows, [](auto*) {}),
                               std::shared_ptr<BoardStore>(&store, [](auto*) {}));
        id = service.createBoard("Older plan").id;
    }
    AppEnvironment environment;
    const auto boards = environment.libraryService()->repository().boards();
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].title, "Older plan");
    EXPECT_TRUE(environment.libraryService()->store().exists(id));
    EXPECT_EQ(fileStore(environment).root(), dir.file("Zuvo/Boards"));
    EXPECT_FALSE(QFileInfo::exists(dir.file("Zuvo/Zuvo")));
}

TEST(AppEnvironment, ALibraryAlreadyInPlaceWinsAndTheDoubledOneStays)
{
    TempDir dir;
    DataHome home(dir.path());
    {
        AppEnvironment first;
        first.libraryService()->createBoard("Current");
    }
    // These bytes are no database: opening or moving them into place would show up as a failed
    // start or a lost board.
    dir.write("Zuvo/Zuvo/Library.sqlite", "older store");
    AppEnvironment environment;
    ASSERT_EQ(environment.libraryService()->repository().boards().size(), 1u);
    EXPECT_EQ(fileBytes(dir.file("Zuvo/Zuvo/Library.sqlite")), QByteArray("older store"));
}
