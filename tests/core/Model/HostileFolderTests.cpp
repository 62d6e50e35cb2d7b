// Bundles met outside the library are not always friendly: read-only copies
// off a server, pipes and links in a file's place, names that are not UTF-8.
#include "SampleBoards.h"

#include "core/Model/Files/AtomicFile.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/Files/FileError.h"
#include "core/Model/Files/LibraryError.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace zuvo;
namespace fs = std::filesystem;

namespace {

// Every test works with these two fixed ids. kCopyID is the second bundle where a test needs one,
// or an id that has no bundle at all.
const QUuid kID = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
const QUuid kCopyID = QUuid::fromString(QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7"));

// A name that is not valid UTF-8, as the file system keeps it.
const std::string kOddName = "caf\xe9-\xff.png";

// Gives the path in the bytes the file system uses, which is what the POSIX calls and standard
// streams here take.
std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Permission bits of the entry itself: lstat does not follow a link, and 07777 strips the file
// type. A failed lstat gives mode_t(-1), which no masked mode can equal, so a missing file fails
// the comparison instead of passing it.
mode_t modeOf(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : mode_t(-1);
}

void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The umask can only be read by setting it, so it is set to 0 and put back at once. Between the
// two calls the whole process runs without a mask; a thread creating files at that moment would
// get wider permissions.
mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Each test gets its own temporary folder and a store rooted inside it. The store must be declared
// after tmp, since its initialiser takes its path from there.
class HostileFolderTest : public ::testing::Test {
protected:
    test::TempDir tmp;
    FileBoardStore store{tmp.file("Library/Boards")};

    // Writes a complete bundle beside the store's root, not in it: the golden board, one file
    // under raw and one under assets. Returns its path, ready for importBundle or copyAssets.
    QString outsideBundle(const QString& name)
    {
        writeBoardBundle(test::goldenBoard(), {{"payload.json", "{}"}}, {{"r1.png", "PNG"}}, tmp.file(name));
        return tmp.file(name);
    }
};

} // namespace

TEST_F(HostileFolderTest, CopiesOfReadOnlyFilesGetNormalPermissions)
{
    const QString source = outsideBundle("Served.zuvo");
    const std::string s = native(source);
    for (const char* file : {"/board.json", "/raw/payload.json", "/assets/r1.png"})
        ASSERT_EQ(::chmod((s + file).c_str(), 0444), 0);
    // Without write permission on a folder nothing can be created, renamed or removed in it, so a
    // copy that kept these modes could not be worked on later. The list ends with the bundle
    // folder itself.
    for (const char* folder : {"/raw", "/assets", ""})
        ASSERT_EQ(::chmod((s + folder).c_str(), 0555), 0);

    store.importBundle(source, kID);
    const std::string bundle = native(store.bundlePath(kID));
    const mode_t mask = currentUmask();
    // The copies must have the modes of newly created files, not the 0444 of their source: with a
    // umask of 022, 0666 & ~022 is 0644, and a folder's 0777 becomes 0755.
    for (const char* file : {"/board.json", "/raw/payload.json", "/assets/r1.png"})
        EXPECT_EQ(modeOf(bundle + file), 0666 & ~mask) << file;
    for (const char* folder : {"", "/raw", "/assets"})
        EXPECT_EQ(modeOf(bundle + folder), 0777 & ~mask) << folder;

    // The imported bundle can be renamed, duplicated and saved again.
    store.retitle(kID, "Renamed");
    store.duplicate(kID, kCopyID, "Copy");
    writeBoardJSON(test::goldenBoard(), store.bundlePath(kCopyID));
    EXPECT_EQ(decodeBoard(readWholeFile(store.bundlePath(kID) + "/board.json")).title, QStringLiteral("Renamed"));
    // The retitle has saved board.json since the first check, so its mode is checked again.
    EXPECT_EQ(modeOf(bundle + "/board.json"), 0666 & ~mask);

    // The files may stay at 0444: removing a file takes write permission on its folder, not on the
    // file.
    for (const char* folder : {"/raw", "/assets", ""})
        ::chmod((s + folder).c_str(), 0755); // so the temporary folder can go
}

TEST_F(HostileFolderTest, ABoardFileThatIsNoRegularFileIsNoBoardFolder)
{
    const QString pipeFolder = tmp.file("Pipe.zuvo");
    QDir().mkpath(pipeFolder);
    // Opening a pipe for reading normally blocks until a writer comes, so a plain open would hang
    // the test run here instead of failing it.
    ASSERT_EQ(::mkfifo(native(pipeFolder + "/board.json").c_str(), 0644), 0);
    const QString folderFolder = tmp.file("Folder.zuvo");
    // mkpath makes board.json itself a folder, the second kind of entry that exists under the
    // right name but holds no board.
    QDir().mkpath(folderFolder + "/board.json");

    for (const QString& folder : {pipeFolder, folderFolder}) {
        SCOPED_TRACE(folder.toStdString());
        try {
            store.importBundle(folder, kID); // a pipe must not wait for a writer
            ADD_FAILURE() << "imported";
        } catch (const LibraryError& e) {
            EXPECT_EQ(e, LibraryError::notABoardBundle(QFileInfo(folder).fileName()));
        }
        // The low-level read refuses both entries too, with its own error type; importBundle
        // reports them as a LibraryError that names the folder.
        EXPECT_THROW(readWholeFile(folder + "/board.json"), FileError);
    }
    EXPECT_FALSE(QFileInfo::exists(store.bundlePath(kID)));
}

// The last path component of "/" is empty, so a message built from the file name alone would begin
// with a blank. The whole path has to stand in for it.
TEST_F(HostileFolderTest, ImportOfTheRootFolderNamesIt)
{
    try {
        store.importBundle("/", kID);
        ADD_FAILURE() << "imported";
    } catch (const LibraryError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("/ is not a Zuvo board folder."));
    }
}

TEST_F(HostileFolderTest, SavesReplaceALinkNeverItsTarget)
{
    store.create(kID, "Linked");
    const QString bundle = store.bundlePath(kID);
    const QString outside = tmp.write("outside/board.json", "precious");
    const QString outsideAsset = tmp.write("outside/r1.png", "precious image");
    // The real board file has to go first, because QFile::link does not replace an existing name.
    QFile::remove(bundle + "/board.json");
    ASSERT_TRUE(QFile::link(outside, bundle + "/board.json"));
    ASSERT_TRUE(QFile::link(outsideAsset, bundle + "/assets/r1.png"));

    // Writing through the links would overwrite the two files outside. The saves must put a new
    // file under the name instead, which leaves the link's target as it was.
    writeBoardJSON(test::goldenBoard(), bundle);
    writeBundleFolder({{"r1.png", "new image"}}, "assets", bundle);
    // This has to follow the save above: until then board.json leads to the text "precious", which
    // is no board JSON.
    store.retitle(kID, "Retitled");

    EXPECT_EQ(tmp.read("outside/board.json"), QByteArray("precious"));
    EXPECT_EQ(tmp.read("outside/r1.png"), QByteArray("precious image"));
    EXPECT_FALSE(QFileInfo(bundle + "/board.json").isSymLink());
    EXPECT_FALSE(QFileInfo(bundle + "/assets/r1.png").isSymLink());
    EXPECT_EQ(decodeBoard(readWholeFile(bundle + "/board.json")).title, QStringLiteral("Retitled"));
}

TEST_F(HostileFolderTest, NamesThatAreNotUTF8AreCopiedByteForByte)
{
    const QString source = outsideBundle("Odd.zuvo");
    const std::string s = native(source);
    // These paths are put together as raw bytes. A trip through QString would replace the invalid
    // bytes, and the result would name another file.
    writeBytes(s + "/assets/" + kOddName, "odd image");
    // The hex escape ends at the dash, which is no hex digit, so the name starts with the single
    // byte 0xFE. Here the folder's own name is invalid as well, not only the file in it.
    ASSERT_EQ(::mkdir((s + "/raw/\xfe-notes").c_str(), 0755), 0);
    writeBytes(s + "/raw/\xfe-notes/" + kOddName, "odd note");

    store.importBundle(source, kID);
    const std::string bundle = native(store.bundlePath(kID));
    EXPECT_EQ(readBytes(bundle + "/assets/" + kOddName), "odd image");
    EXPECT_EQ(readBytes(bundle + "/raw/\xfe-notes/" + kOddName), "odd note");

    // Images brought in by a later backup keep such names too.
    store.create(kCopyID, "Other");
    // The target bundle exists already and takes in only the images of the source.
    store.copyAssets(source, kCopyID);
    EXPECT_EQ(readBytes(native(store.bundlePath(kCopyID)) + "/assets/" + kOddName), "odd image");

    // And deleting the bundle removes them with it.
    store.deleteBundle(kID);
    // A deletion that could not name the odd files would leave them behind, and with them the
    // folder.
    EXPECT_FALSE(fs::exists(fs::path(bundle)));
}

TEST(TempDirTest, LeavesNothingBehindWhateverTheNames)
{
    std::string root;
    {
        const test::TempDir dir;
        // The path is copied out because it is still needed after the inner scope has ended and
        // the destructor of dir has removed the folder.
        root = native(dir.path());
        ASSERT_EQ(::mkdir((root + "/\xfe-notes").c_str(), 0755), 0);
        writeBytes(root + "/\xfe-notes/" + kOddName, "odd note");
        writeBytes(root + "/" + kOddName, "odd image");
    }
    EXPECT_FALSE(fs::exists(fs::path(root)));
}

TEST_F(HostileFolderTest, FileErrorsCarryTheirKindAndNameThePathOnce)
{
    // One failing call with the kind and the path its FileError must carry. The path is the one
    // the caller asked for, even where a parent folder is what is missing.
    struct Case {
        const char* name;
        std::function<void()> run;
        FileErrorKind kind;
        QString path;
    };
    const QString file = tmp.write("plain-file", "x");
    store.create(kID, "Taken");
    // The plain file and the bundle made above are what two of these cases run into. A path that
    // leads through a regular file counts as notFound, just like one through a missing folder.
    const std::vector<Case> cases = {
        {"save into a missing folder", [&] { writeBoardJSON(test::goldenBoard(), tmp.file("gone.zuvo")); },
         FileErrorKind::notFound, tmp.file("gone.zuvo")},
        {"write below a missing folder", [&] { writeFileAtomically(tmp.file("gone/x.json"), "{}"); },
         FileErrorKind::notFound, tmp.file("gone/x.json")},
        {"root below a file", [&] { FileBoardStore(file + "/Boards").ensureRoot(); }, FileErrorKind::notFound,
         file + "/Boards"},
        {"create over an existing bundle", [&] { store.create(kID, "Again"); }, FileErrorKind::exists,
         store.bundlePath(kID)},
        {"duplicate of no bundle", [&] { store.duplicate(kCopyID, kCopyID, "x"); }, FileErrorKind::notFound,
         store.bundlePath(kCopyID)},
        {"read of a missing file", [&] { readWholeFile(tmp.file("none.json")); }, FileErrorKind::notFound,
         tmp.file("none.json")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.run();
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.description().toStdString();
            EXPECT_EQ(e.path(), c.path);
            // Exactly one occurrence: the path may neither be missing from the message nor be
            // repeated by the reason that follows it.
            EXPECT_EQ(e.description().count(c.path), 1) << e.description().toStdString();
        }
    }
}

TEST_F(HostileFolderTest, AFailedFolderCreationKeepsTheSystemsReason)
{
    const QString file = tmp.write("plain-file", "x");
    try {
        FileBoardStore(file + "/Boards").ensureRoot();
        ADD_FAILURE() << "created";
    } catch (const FileError& e) {
        // Creating a folder below a regular file fails with ENOTDIR. The expected text comes from
        // strerror because its wording depends on the system and the locale.
        EXPECT_TRUE(e.reason().contains(QString::fromLocal8Bit(std::strerror(ENOTDIR)))) << e.reason().toStdString();
    }
}

TEST_F(HostileFolderTest, ErrorsWhileBuildingABundleNameItsFinalFolder)
{
    // A folder nested so deep that its copy inside the board root passes the
    // system's path length limit: the copy fails part-way.
    std::string deep = native(tmp.file("Deep.zuvo"));
    writeBoardBundle(test::goldenBoard(), {}, {}, QFile::decodeName(QByteArray::fromStdString(deep)));
    const std::string segment(200, 'd');
    // Adds 201 bytes a turn, a slash and 200 letters, while the path stays shorter than PATH_MAX -
    // 20. Each name keeps below the usual limit of 255 bytes for one component.
    while (deep.size() + segment.size() + 1 < PATH_MAX - 20) {
        deep += "/" + segment;
        ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0);
    }
    // The last folder fills the path up to exactly PATH_MAX - 20. With PATH_MAX at 4096 that is
    // 4076, and "/leaf.txt" makes it 4085, still short enough to create. The copy's path also
    // holds "Library/Boards/" and ".partial", which pushes it over the limit.
    deep += "/" + std::string(PATH_MAX - 20 - deep.size() - 1, 'e');
    ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0);
    writeBytes(deep + "/leaf.txt", "leaf");
    try {
        store.importBundle(tmp.file("Deep.zuvo"), kID);
        ADD_FAILURE() << "imported";
    } catch (const FileError& e) {
        // The copy is built in a folder ending in .partial, but the error has to speak of the
        // place the bundle was meant for.
        EXPECT_FALSE(e.description().contains(".partial")) << e.description().toStdString();
        EXPECT_TRUE(e.path().startsWith(store.bundlePath(kID) + "/")) << e.path().toStdString();
    }
    // A copy that fails part-way leaves neither a bundle nor its half-built folder.
    EXPECT_FALSE(QFileInfo::exists(store.bundlePath(kID)));
    EXPECT_FALSE(QFileInfo::exists(store.bundlePath(kID) + ".partial"));
}

TEST(FileBoardStoreRoot, DefaultRootIsZuvoBoardsInTheDataFolder)
{
    test::TempDir tmp;
    const QByteArray former = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.path()));
    const auto root = FileBoardStore::defaultRoot();
    // The variable is restored before the first assertion, since a failing ASSERT_TRUE leaves the
    // test at once and later tests would inherit the temporary folder. A null value means it was
    // not set, which differs from being set to nothing.
    if (former.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", former);
    ASSERT_TRUE(root);
    EXPECT_EQ(*root, tmp.path() + "/Zuvo/Boards");
}

TEST_F(HostileFolderTest, EveryNewBundleIsBuiltAsideAndMovedIntoPlaceWhole)
{
    const QUuid third = QUuid::fromString(QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8"));
    const QString source = outsideBundle("Source.zuvo");
    store.ensureRoot();
    // Leftovers of interrupted runs under the names the new bundles are built in.
    for (const QUuid& id : {kID, kCopyID, third})
        tmp.write("Library/Boards/" + QFileInfo(store.bundlePath(id)).fileName() + ".partial/junk.txt", "old");

    store.create(kID, "Made");
    store.importBundle(source, kCopyID);
    store.duplicate(kID, third, "Copied");
    for (const QUuid& id : {kID, kCopyID, third}) {
        SCOPED_TRACE(id.toString().toStdString());
        EXPECT_TRUE(store.exists(id));
        // Had a build reused the leftover folder, the old junk.txt would have moved into place
        // with the new bundle.
        EXPECT_FALSE(QFileInfo::exists(store.bundlePath(id) + "/junk.txt"));
        EXPECT_FALSE(QFileInfo::exists(store.bundlePath(id) + ".partial"));
    }
    EXPECT_EQ(store.bundleIDs().size(), 3u);

    // Deleting moves the bundle aside first; a failed forget puts it back.
    EXPECT_THROW(store.discardBundle(kID, [] { throw FileError("/row", "The row stayed"); }), FileError);
    EXPECT_TRUE(store.exists(kID));
    // Shows that the callback ran at all; otherwise the check inside it could be skipped without
    // notice.
    bool forgotten = false;
    store.discardBundle(kID, [&] {
        forgotten = true;
        EXPECT_FALSE(QFileInfo::exists(store.bundlePath(kID))); // aside while the row goes
    });
    EXPECT_TRUE(forgotten);
    EXPECT_FALSE(QFileInfo::exists(store.bundlePath(kID)));
    EXPECT_FALSE(QFileInfo::exists(store.bundlePath(kID) + ".partial"));
}
