#pragma once
// The library operations that change rows together with bundle folders, or that
// follow rules of their own. A folder is written before the row that refers to
// it; when an operation that made a new bundle fails afterwards, that bundle is
// removed again and the first error goes to the caller. Main thread only.
#include "core/Library/BoardEntry.h"
#include "core/Library/LibraryClock.h"
#include "core/Library/LibraryRepository.h"
#include "core/Library/RepairProblem.h"
#include "core/Library/SpaceEntry.h"
#include "core/Model/Board.h"
#include "core/Model/Files/BoardStore.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zuvo {

class LibraryService {
public:
    LibraryService(std::shared_ptr<LibraryRepository> repository, std::shared_ptr<BoardStore> store,
                   LibraryClock now = defaultNow);

    LibraryRepository& repository() const { return *repository_; }
    BoardStore& store() const { return *store_; }
    QDateTime now() const { return now_(); }

    // Trimmed of white space and line breaks at both ends; empty afterwards
    // throws LibraryError::emptyName.
    static QString validatedName(const QString& text);

    BoardEntry createBoard(const QString& title, const std::optional<QUuid>& spaceID = std::nullopt);
    // A new board holding the document's content under the new entry's id and
    // trimmed title.
    BoardEntry createBoardFromDocument(const Board& board, const std::optional<QUuid>& spaceID = std::nullopt);
    // Copies a bundle folder from outside into the library under a new id.
    BoardEntry addImportedBoard(const QString& folder, const std::optional<QUuid>& spaceID = std::nullopt);
    // Registers a bundle written by a backup by its Miro board id: the library
    // copy, when it is still on disk, only gains the image files it lacks (the
    // space name is not looked at); otherwise the whole bundle is copied in
    // first and then, in one transaction, the stale rows go and the new row
    // comes in, in the named space.
    BoardEntry upsertBackup(const QString& folder, const QString& miroBoardID, const std::optional<QString>& spaceName);
    // The first space with that (trimmed) name, made when there is none.
    QUuid findOrCreateSpace(const QString& name);

    void renameBoard(const QUuid& id, const QString& title);
    // Throws LibraryError::notFound when there is no such board.
    BoardEntry entry(const QUuid& id);
    BoardEntry duplicateBoard(const QUuid& id);
    // Back out of Trash into the space it left, when that space still exists.
    void restoreBoard(const QUuid& id);
    // Removes bundle and row of each board that is still in Trash: the
    // bundles are moved aside, the rows removed in one transaction, then the
    // bundles, so that no moment leaves a row without its files. The first
    // bundle that cannot be moved aside stops it (the boards before it are
    // gone); a failed removal of the rows puts every bundle back. Not to be
    // called inside a transaction of the caller's: the rows' removal must be
    // committed before the bundles go.
    void deleteBoardsPermanently(const std::vector<QUuid>& ids);

    // Run once at start-up: finishes or undoes what a crash or a kill left
    // half done. Unfinished bundle folders are removed (or put back, for a
    // deletion that never reached its row); a title written to board.json but
    // not to the row is given to the row; a complete bundle without a row
    // gets one (titled from its board.json, in no space); temporaries of
    // interrupted writes are removed. Each entry is handled on its own: one
    // that cannot be mended is left as it is and returned, and the rest are
    // still mended. Never throws. (LibraryService+Repair.cpp)
    std::vector<RepairProblem> recoverInterruptedOperations();
    // The same in two parts. First all that the rows and the root's own
    // entries tell, with the temporaries in the root: what the library must
    // have mended before it shows. Then the temporaries in the bundle folders,
    // which takes a reading of every bundle folder: found by the store's
    // bundleTemporariesSearch (away from the main thread) and removed here.
    std::vector<RepairProblem> recoverLibrary();
    std::vector<RepairProblem> removeWriteTemporaries(const std::vector<QString>& paths);

    SpaceEntry createSpace(const QString& name);
    void renameSpace(const QUuid& id, const QString& name);
    // Takes the space's boards out of it (and out of every trashed board's
    // restore target), then removes the space; all in one transaction.
    void deleteSpace(const QUuid& id);

private:
    BoardEntry freshEntry(const QUuid& id, const QString& title, const std::optional<QUuid>& spaceID) const;
    // Runs writes that make the bundle of a new id and then its row; when they
    // fail, the bundle is removed and their error rethrown.
    void writeNewBoard(const QUuid& id, const std::function<void()>& writes);
    // Gives the row the title a retitle wrote to board.json, then drops the
    // retitle's marker. Throws when board.json cannot be read.
    void settleRetitle(const QUuid& id);

    std::shared_ptr<LibraryRepository> repository_;
    std::shared_ptr<BoardStore> store_;
    LibraryClock now_;
};

} // namespace zuvo
