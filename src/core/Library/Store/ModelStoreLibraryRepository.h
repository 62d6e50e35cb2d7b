#pragma once
// The library repository over the rows of the opened store (LibraryBoard and
// LibrarySpace of the current schema). It keeps no cache: every read fetches.
#include "core/Library/LibraryRepository.h"
#include "core/Library/Store/ModelContainer.h"

#include <SQLiteCpp/Statement.h>

#include <memory>

namespace zuvo {

class ModelStoreLibraryRepository final : public LibraryRepository {
public:
    // Throws StoreError when the statements cannot be prepared.
    explicit ModelStoreLibraryRepository(std::shared_ptr<ModelContainer> container);
    ~ModelStoreLibraryRepository() override;

    std::vector<BoardEntry> boards() override;
    std::vector<SpaceEntry> spaces() override;
    void saveBoard(const BoardEntry& entry) override;
    void saveSpace(const SpaceEntry& entry) override;
    void deleteBoard(const QUuid& id) override;
    void deleteSpace(const QUuid& id) override;
    std::optional<BoardEntry> board(const QUuid& id) override;
    void performTransaction(const std::function<void()>& body) override;
    std::optional<QString> takeDamageReport() override;

private:
    struct Statements;
    void write(SQLite::Statement& statement, const std::function<void(SQLite::Statement&)>& bind);

    std::shared_ptr<ModelContainer> container_;
    std::unique_ptr<Statements> statements_; // prepared once, destroyed before the container
    std::size_t boardCountHint_ = 0;          // room reserved for the next listing
    int transactionDepth_ = 0;                // performTransaction calls under way
    std::size_t damagedBoards_ = 0;           // rows left out of the last listing of boards
    std::size_t damagedSpaces_ = 0;           // and of spaces
    std::size_t reportedDamage_ = 0;          // the count last reported
};

} // namespace zuvo
