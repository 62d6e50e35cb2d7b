/*
 * Runs the import model against real folders and a real library in a temporary directory. A folder
 * with a board.json is added directly, before importFolder returns; capture folders are first
 * converted into a "Zuvo Bundles" folder inside the picked one and then registered in the library,
 * with the outcome arriving through the event loop. Tests of that second route therefore have to
 * wait before they read the state, ids or error. The fixture's repository can fail a chosen board
 * save, which shows what remains when registration breaks off.
 */
#include "ImportSheetFixture.h"

#include "core/Model/Files/BoardBundle.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Files/FolderCopy.h"
#include "core/Model/Files/UUIDText.h"

#include "support/BoardBuilders.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <stdexcept>

using namespace zuvo;
using namespace zuvo::test;

namespace {

using State = ImportViewModel::State;
using Status = CaptureImportResult::Status;

// ZUVO_FIXTURES must expand to a string literal, since it is joined to the suffix at compile time.
// Tests import from copies of this tree, because an import writes its output into the picked
// folder.
const QString kCaptures = QStringLiteral(ZUVO_FIXTURES "/captures/parent");

Board roadmap()
{
    Board board;
    board.sourceBoardID = QStringLiteral("uXjVroad=");
    board.title = QStringLiteral("Roadmap");
    // Two notes and a frame: the first test expects them back as 3 items, counted as two "sticker"
    // and one "frame".
    board.items = {noteAt(1, 0, 0), noteAt(2, 200, 0), frameAt(3, 0, 0, 500, 500)};
    return board;
}

QByteArray captureMeta(const QString& id, const QString& title)
{
    // The values go in without JSON escaping, so callers must not pass quotation marks or
    // backslashes. Both are filled in one pass, so a "%1" inside an id would not be replaced
    // again.
    return QStringLiteral(R"({"contentId":"%1","title":"%2"})").arg(id, title).toUtf8();
}

QByteArray goodPayload()
{
    QFile file(kCaptures + "/A Good/payload.json");
    // A fatal assertion needs a function returning void, so a failed open is recorded here and the
    // caller receives empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The checked-in capture tree without its stray "meta.json", which would make
// the picked folder itself a capture.
void copyCaptureTree(const QString& to)
{
    copyFolderTree(kCaptures, to);
    QFile::remove(to + "/meta.json");
}

QStringList folderNames(const QString& folder)
{
    // Hidden entries are listed too, so a leftover temporary file in the output would make a
    // comparison fail. Sorting by name makes the list comparable.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST_F(ImportSheetTest, BundleFolderIsAddedAsItIs)
{
    const QString folder = dir.file("Downloaded");
    writeBoardBundle(roadmap(), {}, {}, folder);
    // The folder now looks like a capture as well. The board.json takes precedence, so this title
    // must not appear in the result.
    dir.write("Downloaded/meta.json", captureMeta("x", "Not used"));
    auto model = makeModel(library);
    // Attached before the import starts, because both state changes happen inside the call.
    QSignalSpy states(model.get(), &ImportViewModel::stateChanged);

    model->importFolder(folder);
    // A bundle is done before the call returns: importing, then finished.
    EXPECT_EQ(states.count(), 2);
    ASSERT_EQ(model->importedIDs().size(), 1u);
    const QUuid id = model->importedIDs()[0];
    // The result carries the new library id as text, not the source board id stored in the bundle.
    CaptureImportResult expected{uuidText(id), "Roadmap", Status::imported(), 3, {{"frame", 1}, {"sticker", 2}}};
    EXPECT_EQ(model->state(), State::finished({{expected}}));
    EXPECT_EQ(model->libraryError(), std::nullopt);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].id, id);
    EXPECT_EQ(entries()[0].title, QStringLiteral("Roadmap"));
    EXPECT_TRUE(QFileInfo::exists(library->store().bundlePath(id) + "/board.json"));
    // Nothing was converted, so no output folder may appear beside the board.
    EXPECT_FALSE(QFileInfo::exists(folder + "/Zuvo Bundles"));
}

TEST_F(ImportSheetTest, BundleFaultsFailAndAddNothing)
{
    // The JSON stops in the middle. The file's presence still selects the direct route, and the
    // message names the folder, not the parse error.
    dir.write("Broken/board.json", "{\"schemaVersion\": 1, \"title\": ");
    auto model = makeModel(library);
    model->importFolder(dir.file("Broken"));
    EXPECT_EQ(model->state(), State::failed("Broken is not a Zuvo board folder."));
    EXPECT_TRUE(model->importedIDs().empty());
    EXPECT_TRUE(entries().empty());

    // A library that cannot save the row: its message, and still no entry.
    writeBoardBundle(roadmap(), {}, {}, dir.file("Good"));
    // The repository counts saves from its creation, so this also relies on the broken folder
    // having caused none; otherwise the next save would be number 2 and succeed.
    repository->failingSave = 1;
    model->importFolder(dir.file("Good"));
    EXPECT_EQ(model->state().kind, State::Kind::failed);
    EXPECT_TRUE(model->state().message.contains(QLatin1String("The library store is full")));
    EXPECT_TRUE(entries().empty());
}

TEST_F(ImportSheetTest, CaptureTreeIsConvertedThenRegistered)
{
    const QString parent = dir.file("Downloads");
    copyFolderTree(kCaptures, parent);
    auto model = makeModel(library);
    // With a "meta.json" of its own the picked folder is one capture (here
    // without a payload), and its sub-folders are not looked at.
    importAndWait(*model, parent);
    EXPECT_EQ(model->state(), State::finished({{{"uXjVstray=", "Not a capture", Status::noPayload(), 0, {}}}}));
    EXPECT_TRUE(entries().empty());

    QFile::remove(parent + "/meta.json");
    importAndWait(*model, parent);

    ASSERT_EQ(model->state().kind, State::Kind::finished);
    const auto& results = model->state().summary.results;
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].status, Status::imported());
    EXPECT_EQ(results[1].status, Status::noPayload());
    EXPECT_EQ(results[2].status, Status::failed("unsupportedVersion(3)"));
    // Only the kind is compared here, so the wording of this failure is left open.
    EXPECT_EQ(results[3].status.kind, Status::Kind::failed);

    ASSERT_EQ(model->importedIDs().size(), 1u);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].id, model->importedIDs()[0]);
    // The library keeps the slash of the title, while the bundle's folder name, where a slash
    // would separate paths, has a hyphen in its place.
    EXPECT_EQ(entries()[0].title, QStringLiteral("Sprint / Review"));
    // The converted bundle stays in the bundles folder next to the library copy.
    EXPECT_EQ(folderNames(parent + "/Zuvo Bundles"), QStringList{"Sprint - Review-uXjVgood.zuvo"});

    // Again: the bundle is replaced, and the library gains a second entry.
    importAndWait(*model, parent);
    EXPECT_EQ(model->state().summary.results, results);
    // The list covers the latest import only, although the library now holds entries from both.
    ASSERT_EQ(model->importedIDs().size(), 1u);
    EXPECT_EQ(entries().size(), 2u);
    EXPECT_NE(entries()[0].id, entries()[1].id);
}

TEST_F(ImportSheetTest, PickedCaptureFolderIsImportedAlone)
{
    const QString capture = dir.file("One");
    dir.write("One/meta.json", captureMeta("uXjVone=", "One board"));
    dir.write("One/payload.json", goodPayload());
    // A capture nested inside the picked one. Finding it would give a second result.
    dir.write("One/inner/meta.json", captureMeta("inner", "Not searched"));
    auto model = makeModel(library);
    importAndWait(*model, capture);
    ASSERT_EQ(model->state().summary.results.size(), 1u);
    EXPECT_EQ(model->state().summary.results[0].id, QStringLiteral("uXjVone="));
    // The output goes inside the capture folder itself, and the "=" at the end of the id is left
    // out of the name.
    EXPECT_EQ(folderNames(capture + "/Zuvo Bundles"), QStringList{"One board-uXjVone.zuvo"});
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(ImportSheetTest, RegistrationStopsAtTheFirstLibraryError)
{
    for (const char* name : {"1", "2", "3"}) {
        dir.write(QStringLiteral("p/%1/meta.json").arg(name), captureMeta(name, QStringLiteral("Board %1").arg(name)));
        dir.write(QStringLiteral("p/%1/payload.json").arg(name), goodPayload());
    }
    // Only the second save throws. If registration went on after it, the third board would be
    // saved and appear as a second entry.
    repository->failingSave = 2;
    auto model = makeModel(library);
    importAndWait(*model, dir.file("p"));

    ASSERT_EQ(model->state().kind, State::Kind::finished);
    EXPECT_EQ(model->state().summary.results.size(), 3u);
    // A result describes the conversion, which succeeded for all three folders. The library's
    // refusal is reported separately through libraryError, and the bundles stay on disk.
    for (const CaptureImportResult& r : model->state().summary.results)
        EXPECT_EQ(r.status, Status::imported());
    ASSERT_EQ(model->importedIDs().size(), 1u);
    ASSERT_TRUE(model->libraryError().has_value());
    EXPECT_TRUE(model->libraryError()->contains(QLatin1String("The library store is full")));
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].title, QStringLiteral("Board 1"));
    EXPECT_EQ(folderNames(dir.file("p/Zuvo Bundles")).size(), 3);

    // The next import starts with a clean error and id list.
    repository->failingSave = 0;
    importAndWait(*model, dir.file("p"));
    EXPECT_EQ(model->libraryError(), std::nullopt);
    EXPECT_EQ(model->importedIDs().size(), 3u);
    // One entry from the broken-off import plus three from this one; boards registered earlier are
    // added again.
    EXPECT_EQ(entries().size(), 4u);
}

TEST_F(ImportSheetTest, FoldersWithoutCapturesAndUnwritableOutput)
{
    auto model = makeModel(library);
    dir.write("empty/notes/readme.txt", "nothing here");
    importAndWait(*model, dir.file("empty"));
    // Finding no captures is a finished import with an empty summary, not a failure, and the
    // output folder is created all the same.
    EXPECT_EQ(model->state(), State::finished({}));
    EXPECT_TRUE(QFileInfo(dir.file("empty/Zuvo Bundles")).isDir());

    // "Zuvo Bundles" taken by a file: the import fails and touches nothing.
    copyFolderTree(kCaptures, dir.file("blocked"));
    // A plain file with this name prevents a folder of the same name from being created.
    dir.write("blocked/Zuvo Bundles", "a file");
    importAndWait(*model, dir.file("blocked"));
    EXPECT_EQ(model->state().kind, State::Kind::failed);
    EXPECT_TRUE(model->state().message.contains(QLatin1String("Zuvo Bundles")));
    EXPECT_TRUE(entries().empty());
}

TEST_F(ImportSheetTest, WithoutALibraryBundlesAreWrittenOnly)
{
    // Without a library service the conversion still runs to its end, but registers nothing and
    // reports no error state.
    auto model = makeModel(nullptr);
    copyCaptureTree(dir.file("p"));
    importAndWait(*model, dir.file("p"));
    EXPECT_EQ(model->state().kind, State::Kind::finished);
    EXPECT_TRUE(model->importedIDs().empty());
    EXPECT_EQ(folderNames(dir.file("p/Zuvo Bundles")).size(), 1);
}

TEST_F(ImportSheetTest, AccessIsHeldForTheWholeImport)
{
    // Keeps one log for both calls, so their order can be checked as well as their number.
    struct RecordingScope final : AccessScope {
        QStringList log;
        bool grant = true;
        bool startAccessing(const QString& url) override
        {
            log << "start " + QFileInfo(url).fileName();
            return grant;
        }
        void stopAccessing(const QString& url) override { log << "stop " + QFileInfo(url).fileName(); }
    };
    auto scope = std::make_shared<RecordingScope>();
    ImportViewModel model(std::make_shared<CaptureImporter>(), library, scope);
    copyCaptureTree(dir.file("p"));
    // Called directly instead of through importAndWait: the result needs the event loop, which has
    // not run yet, so the next check sees the import still in progress.
    model.importFolder(dir.file("p"));
    EXPECT_EQ(scope->log, QStringList{"start p"}); // still running
    // A second pick while importing is ignored.
    model.importFolder(dir.file("other"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.state().kind == State::Kind::finished; }, 20000));
    EXPECT_EQ(scope->log, (QStringList{"start p", "stop p"}));

    scope->grant = false; // refused: the import runs, nothing to stop
    scope->log.clear();
    model.importFolder(dir.file("p"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.state().kind == State::Kind::finished; }, 20000));
    EXPECT_EQ(scope->log, QStringList{"start p"});
    // Two completed imports with one usable capture each; the ignored pick added nothing.
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(ImportSheetTest, AnImportThatThrowsFailsAndEndsTheAccess)
{
    // Both entry points throw, so the outcome does not depend on whether the model treats the
    // folder as one capture or as several.
    struct ThrowingImporter final : CaptureImporting {
        CaptureImportResult importCapture(const QString&, const QString&) const override
        {
            throw std::runtime_error("the importer broke");
        }
        std::vector<CaptureImportResult> importCaptures(const QString&, const QString&) const override
        {
            throw std::runtime_error("the importer broke");
        }
    };
    struct CountingScope final : AccessScope {
        int stops = 0;
        bool startAccessing(const QString&) override { return true; }
        void stopAccessing(const QString&) override { ++stops; }
    };
    auto scope = std::make_shared<CountingScope>();
    ImportViewModel model(std::make_shared<ThrowingImporter>(), library, scope);
    copyCaptureTree(dir.file("p"));
    // The wait ends only once the state leaves importing, so an exception that left the model
    // stuck would show up as a timeout.
    importAndWait(model, dir.file("p"));
    EXPECT_EQ(model.state().kind, State::Kind::failed);
    EXPECT_TRUE(model.state().message.contains(QLatin1String("the importer broke")));
    // Access was granted once, so it must be released exactly once, even though the import ended
    // in an exception.
    EXPECT_EQ(scope->stops, 1);
    EXPECT_TRUE(entries().empty());
}
