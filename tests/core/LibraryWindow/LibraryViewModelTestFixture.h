#pragma once
// The library view model over a real store file, a real board root in a
// temporary folder, a clock that steps one second per reading and settings in
// a file of their own. Saves of the open board fail while failSaves is set.
#include "core/BoardWindow/Paste/OfflinePasteModel.h"
#include "core/Document/BoardDocument.h"
#include "core/Library/LibraryService.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/Files/FileError.h"
#include "core/Model/Settings/AppSettings.h"

#include "core/Library/LibraryStoreFiles.h"
#include "core/Library/LibraryTestSupport.h"
#include "support/BoardBuilders.h"
#include "support/RawSettings.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zuvo::test {

class LibraryViewModelTest : public ::testing::Test {
protected:
    TempDir dir;
    SteppingClock clock;
    std::shared_ptr<ModelStoreLibraryRepository> rows = std::make_shared<ModelStoreLibraryRepository>(
        makeModelContainer(false, dir.file("Library.sqlite")));
    std::shared_ptr<FailingRepository> repository = std::make_shared<FailingRepository>(rows);
    std::shared_ptr<FileBoardStore> store = std::make_shared<FileBoardStore>(dir.file("Boards"));
    std::shared_ptr<LibraryService> service = std::make_shared<LibraryService>(repository, store, clock);
    AppSettings settings = AppSettings::inFile(dir.file("settings.ini"));
    bool failSaves = false;
    std::unique_ptr<LibraryViewModel> model;

    LibraryViewModel& vm()
    {
        if (!model)
            start();
        return *model;
    }
    void start()
    {
        model.reset();
        model = std::make_unique<LibraryViewModel>(service, settings, offlinePasteModelFactory(), nullptr,
                                                   [this](const Board& board, const QString& bundle) {
                                                       if (failSaves)
                                                           throw FileError(bundle, "The disk is full");
                                                       writeBoardJSON(board, bundle);
                                                   });
    }

    BoardEntry make(const QString& title, std::optional<QUuid> space = std::nullopt)
    {
        return service->createBoard(title, space);
    }
    BoardEntry row(const QUuid& id) { return *rows->board(id); }
    Board onDisk(const QUuid& id) { return decodeBoard(fileBytes(QDir(store->bundlePath(id)).filePath("board.json"))); }
    BoardDocument* document()
    {
        const auto& state = vm().viewer().state();
        return state.isLoaded() ? state.document : nullptr;
    }
    // One undoable edit of the open board: a sticky note added.
    void edit()
    {
        ASSERT_NE(document(), nullptr);
        ASSERT_TRUE(document()->insertItem(noteAt(*document()->nextItemID(), 10, 20)));
    }
    std::vector<QString> titles(const std::vector<BoardEntry>& entries)
    {
        std::vector<QString> out;
        for (const auto& e : entries)
            out.push_back(e.title);
        return out;
    }
    std::vector<QString> titles() { return titles(vm().boards()); }
    // Lets the background test of the bundles report; true once it has.
    bool settle()
    {
        return QTest::qWaitFor([&] { return !vm().isCheckingBundles(); }, 10000);
    }
    // Sets the clock to read `seconds` next.
    void setClock(qint64 seconds) { *clock.seconds = seconds; }
};

} // namespace zuvo::test
