#pragma once
// The library repository over the rows of the opened store (LibraryBoard and
// LibrarySpace of the current schema). The listings of all boards and all
// spaces are read again only when the store changed since the last one was
// read, by a write of this connection or a commit of another; a row asked for
// by id is always read.
#include "core/Library/LibraryRepository.h"
#include "core/Library/Store/ModelContainer.h"

#include <SQLiteCpp/Statement.h>

#include <cstdint>
#include <memory>
#include <optional>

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
    // What the store holds, as far as this connection can tell: the count of
    // its own changes and the version of the other connections' commits.
    struct ContentStamp {
        std::int64_t ownChanges = 0;
        std::int64_t otherCommits = 0;
        bool operator==(const ContentStamp&) const = default;
    };
    template <class Entry> struct Listing {
        ContentStamp stamp;
        std::vector<Entry> rows;
    };
    ContentStamp contentStamp();
    // Reads a listing, or gives the one kept when the store is unchanged since.
    template <class Entry, class Read>
    std::vector<Entry> list(SQLite::Statement& statement, Read read, std::optional<Listing<Entry>>& kept,
                            std::size_t& damaged, std::size_t reserve);
    void write(SQLite::Statement& statement, const std::function<void(SQLite::Statement&)>& bind);

    std::shared_ptr<ModelContainer> container_;
    std::unique_ptr<Statements> statements_;          // prepared once, destroyed before the container
    std::size_t boardCountHint_ = 0;                  // room reserved for the next listing
    int transactionDepth_ = 0;                        // performTransaction calls under way
    std::size_t damagedBoards_ = 0;                   // rows left out of the last listing of boards
    std::size_t damagedSpaces_ = 0;                   // and of spaces
    std::size_t reportedDamage_ = 0;                  // the count last reported
    std::optional<Listing<BoardEntry>> boardListing_; // the last listings, read outside a transaction
    std::optional<Listing<SpaceEntry>> spaceListing_;
};

} // namespace zuvo
