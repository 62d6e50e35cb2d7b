#pragma once
// The composition root: opens the library store once per process, chooses the
// board root and wires the repositories, the board store and the library
// service together. Everything the library does goes through libraryService.
#include "core/Library/Store/ItemRepository.h"
#include "core/Library/LibraryService.h"
#include "core/Library/Store/ModelContainer.h"

#include <memory>
#include <vector>

namespace zuvo {

class AppEnvironment final {
public:
    // preview: a throw-away library (store in memory, a new temporary board
    // folder). Otherwise the application's store and "Boards" in its data
    // folder. Throws AppEnvironmentError; a store that cannot be opened gives
    // "Failed to create ModelContainer: " and the store's error.
    explicit AppEnvironment(bool preview = false);
    AppEnvironment(const AppEnvironment&) = delete;
    AppEnvironment& operator=(const AppEnvironment&) = delete;

    const std::shared_ptr<ModelContainer>& modelContainer() const { return modelContainer_; }
    const std::shared_ptr<LibraryService>& libraryService() const { return libraryService_; }
    // What the start-up repair (all but the sweep of the bundle folders'
    // temporaries) could not mend, for the user to be told once.
    const std::vector<RepairProblem>& repairProblems() const { return repairProblems_; }

private:
    std::shared_ptr<ModelContainer> modelContainer_;
    std::unique_ptr<ItemRepository> itemRepository_;
    std::shared_ptr<LibraryService> libraryService_;
    std::vector<RepairProblem> repairProblems_;
};

} // namespace zuvo
