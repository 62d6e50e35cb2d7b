#pragma once
// A main window over a real store and board root in a temporary folder, with
// its library view model, the application's commands, updater and backup
// window scene around it, as the application wires and owns them. `active` stands for the window the user works in.
#include "core/BoardWindow/Paste/OfflinePasteModel.h"
#include "core/Library/LibraryService.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/Settings/AppSettings.h"
#include "support/BoardBuilders.h"
#include "support/EventWait.h"
#include "support/TempDir.h"
#include "ui/App/AppCommands.h"
#include "ui/App/AppUpdater.h"
#include "ui/App/BackupWindowScene.h"
#include "ui/App/MainWindow.h"
#include "ui/App/RootView.h"
#include "ui/App/ZuvoApp.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zuvo::test {

class AppTest : public ::testing::Test {
protected:
    TempDir dir;
    std::shared_ptr<ModelStoreLibraryRepository> rows = std::make_shared<ModelStoreLibraryRepository>(
        makeModelContainer(false, dir.file("Library.sqlite")));
    std::shared_ptr<FileBoardStore> store = std::make_shared<FileBoardStore>(dir.file("Boards"));
    std::shared_ptr<LibraryService> service = std::make_shared<LibraryService>(rows, store);
    AppSettings settings = AppSettings::inFile(dir.file("settings.ini"));
    AppUpdater updater;
    BackupWindowScene backup;
    std::unique_ptr<LibraryViewModel> libraryModel;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<AppCommands> commands;
    QWidget* active = nullptr;

    void SetUp() override
    {
        settings.setOnboardingSeen(true);
        libraryModel = std::make_unique<LibraryViewModel>(service, settings, offlinePasteModelFactory());
        main = std::make_unique<MainWindow>(*libraryModel, settings);
        commands = std::make_unique<AppCommands>(
            updater, AppCommands::Hooks{[this] { return ZuvoApp::focusedValuesFor(active, main.get()); },
                                        [this] { backup.open(); }, [this] { main->close(); }, [] {}});
        main->installMenus(*commands);
        QObject::connect(&main->rootView(), &RootView::focusedValuesChanged, commands.get(), &AppCommands::refresh);
        activate(main.get());
    }
    void TearDown() override
    {
        commands.reset();
        main.reset();
        libraryModel.reset();
    }

    LibraryViewModel& library() { return *libraryModel; }
    void activate(QWidget* window)
    {
        active = window;
        commands->refresh();
    }
    // Runs the queued calls that open and close the window's dialogs.
    void settle() { drainEvents(); }

    // A new open board with an unsaved note whose bundle folder is replaced by
    // a file: no save can write there, whoever runs the tests.
    QUuid openUnsavableBoard()
    {
        library().createBoard();
        const QUuid id = *library().openBoardID();
        library().viewer().state().document->insertItem(noteAt(1, 0, 0));
        const QString bundle = store->bundlePath(id);
        EXPECT_TRUE(QDir(bundle).removeRecursively());
        QFile blocker(bundle);
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        return id;
    }
};

} // namespace zuvo::test
