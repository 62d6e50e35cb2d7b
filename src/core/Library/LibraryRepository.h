#pragma once
// The only way to the library's rows: reads them as entries and writes entries
// back. Every write is one transaction of its own, or part of the transaction
// the caller opened with performTransaction. All operations run on the main
// thread and throw the store's errors (StoreError).
#include "core/Library/BoardEntry.h"
#include "core/Library/SpaceEntry.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zuvo {

class LibraryRepository {
public:
    virtual ~LibraryRepository() = default;

    // Every board, in library order (the order in which rows were first saved).
    virtual std::vector<BoardEntry> boards() = 0;
    // Every space, ascending sortOrder.
    virtual std::vector<SpaceEntry> spaces() = 0;
    // Inserts the row of the entry's id, or updates it in place (every field but id).
    virtual void saveBoard(const BoardEntry& entry) = 0;
    // Inserts the row, or updates name and sortOrder of the existing one.
    virtual void saveSpace(const SpaceEntry& entry) = 0;
    // Removes the row when there is one.
    virtual void deleteBoard(const QUuid& id) = 0;
    virtual void deleteSpace(const QUuid& id) = 0;

    // The board with that id, when there is one.
    virtual std::optional<BoardEntry> board(const QUuid& id) = 0;
    // Runs body as one transaction: its writes are kept together, or, when body
    // throws, none of them is and the error is rethrown.
    virtual void performTransaction(const std::function<void()>& body) = 0;

    // Listings leave out rows that cannot be read (another tool wrote them, say)
    // and list the rest. Once after the number of such rows has changed, this
    // gives the message that tells the user (damagedRowsMessage); none otherwise.
    virtual std::optional<QString> takeDamageReport() { return std::nullopt; }
};

// "The library holds 2 damaged entries that could not be shown."
QString damagedRowsMessage(std::size_t count);

} // namespace zuvo
