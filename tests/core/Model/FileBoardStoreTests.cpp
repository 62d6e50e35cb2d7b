/*
 * Runs FileBoardStore against real folders in a temporary directory and reads the results back
 * from disk. The store keeps one bundle folder per UUID under its root; the tests create, import,
 * duplicate, retitle and delete bundles and check after failures that nothing half-made remains.
 * The later tests cover what a repair relies on: bundles moved aside as .partial, titles not yet
 * settled, temporaries of interrupted writes, and a shared listing of the root that has to follow
 * the store's own changes.
 */
#include "SampleBoards.h"

#include "core/Model/Files/BoardBundle.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/Files/FileError.h"
#include "core/Model/JSON/JSONReader.h"
#include "core/Model/Files/LibraryError.h"
#include "core/Model/Files/UUIDText.h"
#include "support/TempDir.h"
#include "core/Library/UndeletableEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace zuvo;

namespace {

// Hidden and system entries count too, so dot files of interrupted writes and dangling links
// cannot go unseen.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Written in lower case, so the upper case in folder names and sourceBoardID has to come from the
// store. kFirst sorts before kSecond, an order the expected lists rely on.
const QUuid kFirst = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
const QUuid kSecond = QUuid::fromString(QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7"));

// Each test gets a fresh directory and store. tmp must be declared before store, whose initializer
// already uses it, and is destroyed after it. Constructing the store does not create the root
// folder.
class FileBoardStoreTest : public ::testing::Test {
protected:
    test::TempDir tmp;
    FileBoardStore store{tmp.file("Library/Boards")};

    // A board folder from outside: board.json, raw and assets files, a nested folder.
    QString outsideBundle(const QString& name)
    {
        writeBoardBundle(test::goldenBoard(), {{"payload.json", "{\"v\":2}"}}, {{"r1.png", "PNG"}}, tmp.file(name));
        // notes is no folder that writeBoardBundle makes, so an import that copies the known
        // folders alone would lose it.
        tmp.write(name + "/notes/deeper/readme.txt", "hello");
        return tmp.file(name);
    }
};

} // namespace

TEST_F(FileBoardStoreTest, BundlesAreNamedByUpperCaseUUID)
{
    EXPECT_EQ(store.bundlePath(kFirst), tmp.file("Library/Boards/0F8FAD5B-D9CB-469F-A165-70867728950E.zuvo"));
}

TEST_F(FileBoardStoreTest, CreateWritesAFourMemberBoardAndEmptyFolders)
{
    EXPECT_FALSE(store.exists(kFirst));
    store.create(kFirst, "Plans/2025");
    EXPECT_TRUE(store.exists(kFirst));
    const QString bundle = store.bundlePath(kFirst);
    EXPECT_EQ(entries(bundle), (QStringList{"assets", "board.json", "raw"}));
    EXPECT_TRUE(entries(bundle + "/raw").isEmpty());
    EXPECT_TRUE(entries(bundle + "/assets").isEmpty());

    // Parsed as plain JSON instead of with decodeBoard, which ignores unknown members and would
    // hide an extra one.
    const JSONValue file = parseJSON(readFile(bundle + "/board.json"));
    ASSERT_TRUE(file.isObject());
    QStringList keys;
    for (const auto& member : *file.asObject())
        keys << member.first;
    EXPECT_EQ(keys, (QStringList{"items", "schemaVersion", "sourceBoardID", "title"}));
    EXPECT_EQ(*file.member("items"), JSONValue(JSONArray{}));
    EXPECT_EQ(*file.member("schemaVersion"), JSONValue(1));
    // A created board names itself as its source, with the same upper-case text as its folder.
    EXPECT_EQ(*file.member("sourceBoardID"), JSONValue(uuidText(kFirst)));
    EXPECT_EQ(*file.member("title"), JSONValue("Plans/2025"));
}

TEST_F(FileBoardStoreTest, ImportCopiesTheFolderUnderANewID)
{
    const QString source = outsideBundle("Downloaded.zuvo");
    EXPECT_EQ(store.importBundle(source, kFirst), QStringLiteral("Q3/2024 – Ünï"));
    EXPECT_EQ(store.importBundle(source + "/", kSecond), QStringLiteral("Q3/2024 – Ünï"));
    const QString a = store.bundlePath(kFirst);
    const QString b = store.bundlePath(kSecond);
    EXPECT_EQ(readFile(a + "/board.json"), readFile(source + "/board.json"));
    EXPECT_EQ(readFile(a + "/board.json"), readFile(b + "/board.json"));
    EXPECT_EQ(readFile(b + "/raw/payload.json"), QByteArray("{\"v\":2}"));
    EXPECT_EQ(readFile(b + "/assets/r1.png"), QByteArray("PNG"));
    EXPECT_EQ(readFile(b + "/notes/deeper/readme.txt"), QByteArray("hello"));
    EXPECT_EQ(entries(store.root()), (QStringList{QFileInfo(a).fileName(), QFileInfo(b).fileName()}));
}

TEST_F(FileBoardStoreTest, ImportDoesNotFollowLinks)
{
    const QString source = outsideBundle("Linked.zuvo");
    tmp.write("secret/key.txt", "secret");
    ASSERT_TRUE(QFile::link(tmp.file("secret"), source + "/linked-folder"));
    ASSERT_TRUE(QFile::link(tmp.file("secret/key.txt"), source + "/assets/linked.png"));
    store.importBundle(source, kFirst);
    const QString bundle = store.bundlePath(kFirst);
    // exists follows a link and is false for a dangling one as well, so isSymLink is asked too:
    // neither the target's content nor the link itself may arrive.
    EXPECT_FALSE(QFileInfo(bundle + "/linked-folder").exists());
    EXPECT_FALSE(QFileInfo(bundle + "/linked-folder").isSymLink());
    EXPECT_EQ(entries(bundle + "/assets"), QStringList{"r1.png"});
}

TEST_F(FileBoardStoreTest, ImportOfSomethingElseIsNotABoardBundle)
{
    tmp.write("Holiday Photos/a.jpg", "x");
    tmp.write("Broken Board/board.json", "{\"title\": \"no\"}");
    tmp.write("Not JSON/board.json", "<html>");
    tmp.write("Dir Board/board.json/inner", "x");
    // The five fail in different ways: no board.json, one that lacks members, one that is no JSON,
    // a folder by that name, and no folder at all. The caller gets the same LibraryError for each,
    // with the folder's own name in the text.
    for (const char* name : {"Holiday Photos", "Broken Board", "Not JSON", "Dir Board", "Missing Folder"}) {
        SCOPED_TRACE(name);
        try {
            store.importBundle(tmp.file(name), kFirst);
            ADD_FAILURE() << "imported";
        } catch (const LibraryError& e) {
            EXPECT_EQ(e.code(), LibraryError::Code::notABoardBundle);
            EXPECT_EQ(e.description(), QString::fromUtf8(name) + " is not a Zuvo board folder.");
        }
        // The source is checked before the root is created, so a refused import leaves no trace.
        EXPECT_FALSE(QFileInfo::exists(store.root()));
    }
}

TEST_F(FileBoardStoreTest, ImportOntoAnExistingBundleFailsAndKeepsIt)
{
    store.create(kFirst, "Mine");
    const QByteArray before = readFile(store.bundlePath(kFirst) + "/board.json");
    EXPECT_THROW(store.importBundle(outsideBundle("Other.zuvo"), kFirst), FileError);
    EXPECT_EQ(readFile(store.bundlePath(kFirst) + "/board.json"), before);
    // A count of 1 also rules out a partial copy left beside the existing bundle.
    EXPECT_EQ(entries(store.root()).size(), 1);
}

TEST_F(FileBoardStoreTest, FailedImportLeavesTheRootAsItWas)
{
    // A file deep enough that its copy's path (in the longer root) exceeds the
    // system's path limit while the source path does not: the copy fails part-way.
    test::TempDir other;
    // Two names of 200 characters stay under the usual limit of 255 for one name and still push
    // the root beyond 400 characters.
    const QString longRoot = other.file(QString(200, 'r') + "/" + QString(200, 'r'));
    FileBoardStore deepStore(longRoot);
    deepStore.create(kSecond, "Existing");
    const QStringList before = entries(longRoot);

    const QString source = outsideBundle("S");
    QString deep = source;
    // Each round adds 201 characters, so the source folder's path ends between 3800 and 4000,
    // below the 4096 of Linux; the same tail under longRoot goes beyond it.
    while (deep.size() < 3800)
        deep += "/" + QString(200, 'd');
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QFile(deep + "/x.txt").open(QIODevice::WriteOnly));

    EXPECT_THROW(deepStore.importBundle(source, kFirst), FileError);
    EXPECT_EQ(entries(longRoot), before);
    EXPECT_TRUE(deepStore.exists(kSecond));
}

TEST_F(FileBoardStoreTest, ImportOfAFolderHoldingTheRootDoesNotCopyItself)
{
    const QString source = outsideBundle("Outer");
    // The root lies inside the folder being imported. A copy that followed it would meet its own
    // output and go on copying that, so nothing may arrive under Boards.
    FileBoardStore inner(source + "/Boards");
    inner.importBundle(source, kFirst);
    EXPECT_EQ(entries(inner.root()), QStringList{QFileInfo(inner.bundlePath(kFirst)).fileName()});
    EXPECT_TRUE(entries(inner.bundlePath(kFirst) + "/Boards").isEmpty());
}

TEST_F(FileBoardStoreTest, DuplicateChangesOnlyTheTitle)
{
    store.importBundle(outsideBundle("Src.zuvo"), kFirst);
    const QByteArray sourceBytes = readFile(store.bundlePath(kFirst) + "/board.json");
    store.duplicate(kFirst, kSecond, "Copy of Q3");

    // The expected board comes from the source bytes with one field changed, so a lost or altered
    // member elsewhere shows as a difference.
    Board expected = decodeBoard(sourceBytes);
    expected.title = "Copy of Q3";
    EXPECT_EQ(decodeBoard(readFile(store.bundlePath(kSecond) + "/board.json")), expected);
    EXPECT_EQ(readFile(store.bundlePath(kSecond) + "/assets/r1.png"), QByteArray("PNG"));
    EXPECT_EQ(readFile(store.bundlePath(kFirst) + "/board.json"), sourceBytes);
    EXPECT_EQ(entries(store.root()).size(), 2);
}

TEST_F(FileBoardStoreTest, FailedDuplicateLeavesNoBundle)
{
    // With the root in place, an empty listing afterwards means that the failed copy left nothing,
    // not that the root is missing.
    store.ensureRoot();
    EXPECT_THROW(store.duplicate(kFirst, kSecond, "x"), FileError); // no source
    EXPECT_TRUE(entries(store.root()).isEmpty());

    store.create(kFirst, "Damaged");
    QFile damaged(store.bundlePath(kFirst) + "/board.json");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"broken\": ");
    damaged.close();
    // The title cannot be changed without decoding the board, so this fails on the broken text,
    // and no unfinished copy may be left afterwards.
    EXPECT_THROW(store.duplicate(kFirst, kSecond, "x"), DecodingError);
    EXPECT_EQ(entries(store.root()), QStringList{QFileInfo(store.bundlePath(kFirst)).fileName()});

    store.create(kSecond, "Taken");
    store.retitle(kSecond, "Taken");
    // Source and target are the same here: the target already exists, which is refused as a file
    // error.
    EXPECT_THROW(store.duplicate(kSecond, kSecond, "x"), FileError);
}

TEST_F(FileBoardStoreTest, RetitleRewritesTheBoardAndKeepsADamagedFile)
{
    store.create(kFirst, "Old");
    store.retitle(kFirst, "New / Title");
    EXPECT_EQ(decodeBoard(readFile(store.bundlePath(kFirst) + "/board.json")).title, QStringLiteral("New / Title"));

    const QString file = store.bundlePath(kFirst) + "/board.json";
    const QByteArray damagedBytes = "{\"schemaVersion\": 1, \"items\": [}";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(damagedBytes);
    f.close();
    EXPECT_THROW(store.retitle(kFirst, "x"), DecodingError);
    // A board that cannot be decoded is not replaced, so the damaged bytes stay as they were.
    EXPECT_EQ(readFile(file), damagedBytes);

    EXPECT_THROW(store.retitle(kSecond, "x"), FileError);
    EXPECT_FALSE(QFileInfo::exists(store.bundlePath(kSecond)));
}

TEST_F(FileBoardStoreTest, CopyAssetsAddsOnlyMissingFinishedFiles)
{
    store.create(kFirst, "Mine");
    QFile existing(store.bundlePath(kFirst) + "/assets/a.png");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    tmp.write("Backup.zuvo/assets/a.png", "new");
    tmp.write("Backup.zuvo/assets/b.png", "bbb");
    tmp.write("Backup.zuvo/assets/c.jpg.part", "partial");
    tmp.write("outside.txt", "secret");
    ASSERT_TRUE(QFile::link(tmp.file("outside.txt"), tmp.file("Backup.zuvo/assets/d.png")));

    // Of the four entries just b.png is new and complete: a.png exists already and keeps its old
    // content, c.jpg.part carries the suffix of an unfinished file, and d.png is a link out of the
    // backup.
    store.copyAssets(tmp.file("Backup.zuvo"), kFirst);
    const QString assets = store.bundlePath(kFirst) + "/assets";
    EXPECT_EQ(entries(assets), (QStringList{"a.png", "b.png"}));
    EXPECT_EQ(readFile(assets + "/a.png"), QByteArray("old"));
    EXPECT_EQ(readFile(assets + "/b.png"), QByteArray("bbb"));
}

TEST_F(FileBoardStoreTest, CopyAssetsWithoutSourceAssetsCreatesTheFolder)
{
    tmp.write("Backup.zuvo/board.json", "{}");
    store.copyAssets(tmp.file("Backup.zuvo"), kFirst);
    EXPECT_TRUE(QFileInfo(store.bundlePath(kFirst) + "/assets").isDir());
    EXPECT_TRUE(entries(store.bundlePath(kFirst) + "/assets").isEmpty());
    // The assets folder alone does not make a bundle; without board.json the store reports none.
    EXPECT_FALSE(store.exists(kFirst));
}

TEST_F(FileBoardStoreTest, DeleteRemovesTheBundleAndNothingElse)
{
    store.create(kFirst, "Doomed");
    store.deleteBundle(kFirst);
    EXPECT_FALSE(QFileInfo::exists(store.bundlePath(kFirst)));
    // Deleting is repeatable: a bundle that is gone, or a root that was never made, is no error.
    EXPECT_NO_THROW(store.deleteBundle(kFirst));
    EXPECT_NO_THROW(FileBoardStore(tmp.file("no/root")).deleteBundle(kFirst));

    // A bundle that is a link: the link goes, its target stays.
    tmp.write("elsewhere/board.json", "{}");
    // Following this link while deleting would destroy files outside the root.
    ASSERT_TRUE(QFile::link(tmp.file("elsewhere"), store.bundlePath(kSecond)));
    store.deleteBundle(kSecond);
    EXPECT_FALSE(QFileInfo(store.bundlePath(kSecond)).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(tmp.file("elsewhere/board.json")));
}

TEST(FileBoardStoreRoot, DefaultRootIsABoardsFolderOutsideTheTemporaryFolder)
{
    const auto root = FileBoardStore::defaultRoot();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->endsWith("/Boards"));
    EXPECT_FALSE(root->startsWith(QDir::tempPath()));
}

TEST(UUIDText, CanonicalUpperCaseFormOnly)
{
    EXPECT_EQ(uuidText(kFirst), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_EQ(parseUUIDText("0f8fad5b-d9cb-469f-a165-70867728950e"), kFirst);
    EXPECT_EQ(parseUUIDText("0F8FAD5B-D9CB-469F-A165-70867728950E"), kFirst);
    // In order: braces, a trailing newline, no hyphens, the letter g, which is no hexadecimal
    // digit, and empty text.
    for (const char* bad : {"{0f8fad5b-d9cb-469f-a165-70867728950e}", "0f8fad5b-d9cb-469f-a165-70867728950e\n",
                            "0f8fad5bd9cb469fa16570867728950e", "0f8fad5b-d9cb-469f-a165-70867728950g", ""})
        EXPECT_FALSE(parseUUIDText(bad)) << bad;
}

// Folder names: only the form uuidText writes.
TEST(UUIDText, CanonicalFormFromBytes)
{
    EXPECT_EQ(parseCanonicalUUIDText("0F8FAD5B-D9CB-469F-A165-70867728950E"), kFirst);
    // This parser refuses even the lower-case form that parseUUIDText takes, down to a single e at
    // the end. 469FA-165 keeps the length and the count of hyphens but moves one of them.
    for (const char* bad : {"0f8fad5b-d9cb-469f-a165-70867728950e", "0F8FAD5B-D9CB-469F-A165-70867728950e",
                            "{0F8FAD5B-D9CB-469F-A165-70867728950E}", "0F8FAD5B-D9CB-469F-A165-70867728950E\n",
                            "0F8FAD5BD9CB469FA16570867728950E", "0F8FAD5B-D9CB-469F-A165-70867728950G",
                            "0F8FAD5B-D9CB-469FA-165-70867728950E", ""})
        EXPECT_FALSE(parseCanonicalUUIDText(bad)) << bad;
}

// A folder named by a UUID in another form is none of the store's bundles,
// nor are its unfinished or retitled kin.
TEST_F(FileBoardStoreTest, OnlyUpperCaseUUIDFoldersAreBundles)
{
    store.create(kFirst, "First");
    const QString lower = kSecond.toString(QUuid::WithoutBraces);
    // Three ways to miss the form: lower case, lower case with the suffix of a bundle moved aside,
    // and braces around the upper-case text.
    for (const QString& name : {lower + ".zuvo", lower + ".zuvo.partial", "{" + uuidText(kSecond) + "}.zuvo"})
        ASSERT_TRUE(QDir().mkpath(tmp.file("Library/Boards/" + name))) << name.toStdString();
    tmp.write("Library/Boards/" + lower + ".zuvo.retitle", "");
    EXPECT_EQ(store.bundleFolderIDs(), std::vector<QUuid>{kFirst});
    EXPECT_TRUE(store.unfinishedBundles().empty());
    EXPECT_TRUE(store.unsettledTitles().empty());
}

// A batch moves every bundle aside before the rows go, so a kill before their
// commit leaves each row with its files (put back at the next start) and one
// after it leaves only files without a row; a failed removal of the rows puts
// every bundle back.
TEST_F(FileBoardStoreTest, DiscardingABatchMovesEveryBundleAsideBeforeTheRowsGo)
{
    const QUuid withoutBundle = QUuid::fromString(QStringLiteral("3a1e3c1e-2b7d-4f6e-9a52-1c3f0e9d8b7a"));
    const auto makeBoth = [&] {
        store.create(kFirst, "First");
        store.create(kSecond, "Second");
    };
    makeBoth();
    // The callback stands for removing the rows. Its exception must reach the caller, with both
    // bundles back under their own names by then.
    EXPECT_THROW(store.discardBundles({kFirst, kSecond},
                                      [](const std::vector<QUuid>&) { throw FileError("/rows", "The rows stayed"); }),
                 FileError);
    EXPECT_TRUE(store.exists(kFirst));
    EXPECT_TRUE(store.exists(kSecond));
    EXPECT_TRUE(store.unfinishedBundles().empty());

    std::vector<QUuid> forgotten;
    store.discardBundles({kFirst, withoutBundle, kSecond}, [&](const std::vector<QUuid>& ids) {
        forgotten = ids;
        EXPECT_TRUE(store.bundleFolderIDs().empty()); // none left in place while the rows go
        // Two, not three: withoutBundle has no folder that could be moved, yet its id is still
        // passed on so that its row goes too.
        EXPECT_EQ(store.unfinishedBundles().size(), 2u);
    });
    EXPECT_EQ(forgotten, (std::vector<QUuid>{kFirst, withoutBundle, kSecond}));
    EXPECT_TRUE(entries(store.root()).isEmpty());
}

TEST_F(FileBoardStoreTest, ABundleThatCannotBeMovedAsideEndsTheBatchAfterTheOnesBefore)
{
    const QUuid third = QUuid::fromString(QStringLiteral("3a1e3c1e-2b7d-4f6e-9a52-1c3f0e9d8b7a"));
    for (const QUuid& id : {kFirst, kSecond, third})
        store.create(id, "Board");
    // The entry occupies the name that kSecond would be moved to, so moving it fails while kFirst
    // before it succeeds.
    test::UndeletableEntry stuck(store.bundlePath(kSecond) + ".partial");
    if (!stuck.isReady())
        GTEST_SKIP() << "this file system cannot hold an undeletable folder";
    std::vector<QUuid> forgotten;
    // The error does not cancel the whole batch: the callback still runs for the bundle already
    // moved, and FileError reaches the caller as well.
    EXPECT_THROW(
        store.discardBundles({kFirst, kSecond, third}, [&](const std::vector<QUuid>& ids) { forgotten = ids; }),
        FileError);
    // third comes after the failure and is not passed on, so its bundle and its row both stay.
    EXPECT_EQ(forgotten, std::vector<QUuid>{kFirst});
    EXPECT_FALSE(QFileInfo::exists(store.bundlePath(kFirst)));
    EXPECT_FALSE(QFileInfo::exists(store.bundlePath(kFirst) + ".partial"));
    EXPECT_TRUE(store.exists(kSecond));
    EXPECT_TRUE(store.exists(third));
}

// One reading of the root serves the repair's questions; each change the store
// makes to the root must show in the next answer all the same.
TEST_F(FileBoardStoreTest, ASharedListingFollowsTheStoresOwnChanges)
{
    store.create(kFirst, "First");
    const FileBoardStore::SharedListing listing(store);
    EXPECT_EQ(store.bundleIDs(), (std::vector<QUuid>{kFirst}));

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<QUuid> bundles;
        std::vector<QUuid> retitled;
    };
    // The steps build on each other and their order matters: settle needs the retitle before it,
    // and import can reuse kFirst because delete removed it.
    const std::vector<Step> steps{
        {"create", [&] { store.create(kSecond, "Second"); }, {kFirst, kSecond}, {}},
        {"retitle", [&] { store.retitle(kSecond, "Renamed"); }, {kFirst, kSecond}, {kSecond}},
        {"settle", [&] { store.settleTitle(kSecond); }, {kFirst, kSecond}, {}},
        {"delete", [&] { store.deleteBundle(kFirst); }, {kSecond}, {}},
        {"discard", [&] { store.discardBundle(kSecond, [] {}); }, {}, {}},
        {"import", [&] { store.importBundle(outsideBundle("Outside"), kFirst); }, {kFirst}, {}},
        {"duplicate", [&] { store.duplicate(kFirst, kSecond, "Copy"); }, {kFirst, kSecond}, {}},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(store.bundleIDs(), step.bundles) << step.what;
        EXPECT_EQ(store.unsettledTitles(), step.retitled) << step.what;
    }
}

TEST_F(FileBoardStoreTest, ASharedListingEndsWithItsScope)
{
    store.create(kFirst, "First");
    {
        const FileBoardStore::SharedListing listing(store);
        EXPECT_EQ(store.bundleIDs().size(), 1u);
        // Made behind the store's back: not seen while the reading is shared.
        QDir().mkpath(store.bundlePath(kSecond));
        tmp.write("Library/Boards/" + uuidText(kSecond) + ".zuvo/board.json", "{}");
        EXPECT_EQ(store.bundleIDs().size(), 1u);
    }
    // The listing was destroyed with the block, so the root is read anew and the second bundle
    // shows.
    EXPECT_EQ(store.bundleIDs().size(), 2u);
}

// Each bundle folder is listed once for both questions the repair asks of it:
// whether it holds a board file (a link to one counts, a dangling link or a
// missing file does not) and which temporaries of interrupted writes lie in
// it, whether or not it is a whole bundle.
TEST_F(FileBoardStoreTest, BundleFoldersTellTheirBoardFileAndTheirTemporaries)
{
    const QUuid third = QUuid::fromString(QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8"));
    const QUuid fourth = QUuid::fromString(QStringLiteral("9b2c1e40-5f3a-4d2b-8c7e-1a2b3c4d5e6f"));
    const QString boards = "Library/Boards/";
    const auto folder = [&](const QUuid& id) { return boards + uuidText(id) + ".zuvo/"; };
    tmp.write(folder(kFirst) + "board.json", "{}");
    tmp.write(folder(kFirst) + ".board.json.3kq0z8m1", "half");
    tmp.write(folder(kSecond) + ".board.json.z0o1", "half"); // no board file
    tmp.write(boards + "elsewhere.json", "{}");
    tmp.write(folder(fourth) + "notes.txt", "");
    ASSERT_TRUE(QDir().mkpath(tmp.file(folder(third))));
    // third has a link to an existing file and counts as whole; the link in fourth points to
    // gone.json, which is never made, and does not count.
    ASSERT_TRUE(QFile::link(tmp.file(boards + "elsewhere.json"), tmp.file(folder(third) + "board.json")));
    ASSERT_TRUE(QFile::link(tmp.file(boards + "gone.json"), tmp.file(folder(fourth) + "board.json")));
    tmp.write(boards + "." + uuidText(kFirst) + ".zuvo.retitle.1x9kq", "");

    // The order is part of the check: first the temporary in the root itself, then those inside
    // the folders by id.
    const std::vector<QString> temporaries{tmp.file(boards + "." + uuidText(kFirst) + ".zuvo.retitle.1x9kq"),
                                           tmp.file(folder(kFirst) + ".board.json.3kq0z8m1"),
                                           tmp.file(folder(kSecond) + ".board.json.z0o1")};
    std::vector<QUuid> whole{kFirst, third};
    // bundleIDs is expected to answer in QUuid order, so the list is sorted the same way.
    std::sort(whole.begin(), whole.end());
    // The shared pass has to come second, since it removes the temporaries that both passes look
    // for.
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared reading" : "own readings");
        // The optional keeps the listing alive to the end of the round, while the first round runs
        // without one.
        std::optional<FileBoardStore::SharedListing> listing;
        if (shared)
            listing.emplace(store);
        EXPECT_EQ(store.bundleIDs(), whole);
        std::vector<QString> found = store.writeTemporaries();
        EXPECT_EQ(found, temporaries);
        // The shared reading is read again after each removal.
        if (shared) {
            for (const QString& path : found)
                store.removeWriteTemporary(path);
            EXPECT_TRUE(store.writeTemporaries().empty());
            EXPECT_EQ(store.bundleIDs(), whole);
        }
    }
}
