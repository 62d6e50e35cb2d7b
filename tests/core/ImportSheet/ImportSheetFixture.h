#pragma once
// The import sheet model over a real library (store file and board root in a
// temporary folder) whose repository can be told to fail its n-th board save.
#include "core/Import/Capture/CaptureImporter.h"
#include "core/ImportSheet/ImportViewModel.h"
#include "core/Library/LibraryService.h"
#include "core/Library/Store/ModelContainer.h"
#include "core/Library/Store/ModelStoreLibraryRepository.h"
#include "core/Library/SQLite/StoreError.h"
#include "core/Model/Files/FileBoardStore.h"

#include "support/TempDir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zuvo::test {

class SaveCountingRepository final : public LibraryRepository {
public:
    explicit SaveCountingRepository(std::shared_ptr<LibraryRepository> inner) : inner_(std::move(inner)) {}
    int failingSave = 0; // 1-based number of the board save that throws; 0: none
    int saves = 0;

    std::vector<BoardEntry> boards() override { return inner_->boards(); }
    std::vector<SpaceEntry> spaces() override { return inner_->spaces(); }
    void saveBoard(const BoardEntry& e) override
    {
        if (++saves == failingSave)
            throw StoreError(QStringLiteral("The library store is full"));
        inner_->saveBoard(e);
    }
    void saveSpace(const SpaceEntry& e) override { inner_->saveSpace(e); }
    void deleteBoard(const QUuid& id) override { inner_->deleteBoard(id); }
    void deleteSpace(const QUuid& id) override { inner_->deleteSpace(id); }
    std::optional<BoardEntry> board(const QUuid& id) override { return inner_->board(id); }
    void performTransaction(const std::function<void()>& body) override { inner_->performTransaction(body); }

private:
    std::shared_ptr<LibraryRepository> inner_;
};

class ImportSheetTest : public ::testing::Test {
protected:
    TempDir dir;
    std::shared_ptr<SaveCountingRepository> repository = std::make_shared<SaveCountingRepository>(
        std::make_shared<ModelStoreLibraryRepository>(makeModelContainer(false, dir.file("Library.sqlite"))));
    std::shared_ptr<LibraryService> library = std::make_shared<LibraryService>(
        repository, std::make_shared<FileBoardStore>(dir.file("Boards")));

    std::unique_ptr<ImportViewModel> makeModel(std::shared_ptr<LibraryService> service)
    {
        return std::make_unique<ImportViewModel>(std::make_shared<CaptureImporter>(), std::move(service));
    }

    // Runs one import to its end, the worker's result delivered by the event loop.
    static void importAndWait(ImportViewModel& model, const QString& folder)
    {
        model.importFolder(folder);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return model.state().kind != ImportViewModel::State::Kind::importing; }, 20000));
    }

    std::vector<BoardEntry> entries() { return repository->boards(); }
};

} // namespace zuvo::test
