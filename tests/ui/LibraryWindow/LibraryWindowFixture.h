#pragma once
// A library view model over an in-memory store and a board root in a
// temporary folder, with helpers that make boards and spaces in given states.
// Shared by the library window's widget and window tests.
#include "core/BoardWindow/Paste/OfflinePasteModel.h"
#include "core/Library/LibraryService.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/Settings/AppSettings.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace zuvo::test {

struct LibraryWindowFixture {
    TempDir dir;
    std::shared_ptr<ModelStoreLibraryRepository> repository = std::make_shared<ModelStoreLibraryRepository>(
        makeModelContainer(true));
    std::shared_ptr<FileBoardStore> store = std::make_shared<FileBoardStore>(dir.file("Boards"));
    std::shared_ptr<LibraryService> service = std::make_shared<LibraryService>(repository, store);
    AppSettings settings = AppSettings::inFile(dir.file("settings.ini"));
    std::unique_ptr<LibraryViewModel> model;

    LibraryViewModel& vm()
    {
        if (!model)
            model = std::make_unique<LibraryViewModel>(service, settings, offlinePasteModelFactory());
        return *model;
    }

    // A board with its bundle; `modifiedDaysAgo` sets its modification date.
    BoardEntry make(const QString& title, std::optional<QUuid> space = std::nullopt, int modifiedDaysAgo = 0)
    {
        BoardEntry entry = service->createBoard(title, space);
        entry.modifiedAt = QDateTime::currentDateTime().addDays(-modifiedDaysAgo);
        repository->saveBoard(entry);
        return entry;
    }
    BoardEntry change(BoardEntry entry, const std::function<void(BoardEntry&)>& edit)
    {
        edit(entry);
        repository->saveBoard(entry);
        return entry;
    }
    void removeFiles(const BoardEntry& entry) { QDir(store->bundlePath(entry.id)).removeRecursively(); }
    QUuid space(const QString& name) { return service->createSpace(name).id; }
    void reload() { vm().reload(); }
};

} // namespace zuvo::test
