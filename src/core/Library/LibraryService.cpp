#include "core/Library/LibraryService.h"

#include "core/Library/Log/LibraryLog.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/Files/LibraryError.h"
#include "core/Model/Files/UUIDText.h"

namespace zuvo {

LibraryService::LibraryService(std::shared_ptr<LibraryRepository> repository, std::shared_ptr<BoardStore> store,
                               LibraryClock now)
    : repository_(std::move(repository)), store_(std::move(store)), now_(std::move(now))
{
}

QString LibraryService::validatedName(const QString& text)
{
    // QString::trimmed removes exactly the Unicode white space and line breaks.
    QString name = text.trimmed();
    if (name.isEmpty())
        throw LibraryError::emptyName();
    return name;
}

BoardEntry LibraryService::freshEntry(const QUuid& id, const QString& title, const std::optional<QUuid>& spaceID) const
{
    BoardEntry e;
    e.id = id;
    e.title = title;
    e.createdAt = now_();
    e.modifiedAt = e.createdAt;
    e.spaceID = spaceID;
    return e;
}

void LibraryService::writeNewBoard(const QUuid& id, const std::function<void()>& writes)
{
    try {
        writes();
    } catch (...) {
        // The id is new, so its bundle is ours alone to remove. Should that fail
        // too, the caller still learns of the first failure, not of this one.
        try {
            store_->deleteBundle(id);
        } catch (...) {
            qCWarning(lcLibrary) << "The bundle of a board not added stays:"
                                 << describeFailure(std::current_exception());
        }
        throw;
    }
}

BoardEntry LibraryService::createBoard(const QString& title, const std::optional<QUuid>& spaceID)
{
    const QString name = validatedName(title);
    const QUuid id = QUuid::createUuid();
    const BoardEntry e = freshEntry(id, name, spaceID);
    writeNewBoard(id, [&] {
        store_->create(id, name);
        repository_->saveBoard(e);
    });
    return e;
}

BoardEntry LibraryService::createBoardFromDocument(const Board& board, const std::optional<QUuid>& spaceID)
{
    const QString name = validatedName(board.title);
    const QUuid id = QUuid::createUuid();
    const BoardEntry e = freshEntry(id, name, spaceID);
    // The row is written only once the bundle holds the whole document.
    writeNewBoard(id, [&] {
        store_->create(id, name);
        Board content = board;
        content.sourceBoardID = uuidText(id);
        content.title = name;
        writeBoardJSON(content, store_->bundlePath(id));
        repository_->saveBoard(e);
    });
    return e;
}

void LibraryService::renameBoard(const QUuid& id, const QString& title)
{
    const QString name = validatedName(title);
    BoardEntry e = entry(id);
    const QString formerTitle = e.title;
    store_->retitle(id, name);
    e.title = name;
    e.modifiedAt = now_();
    try {
        repository_->saveBoard(e);
    } catch (...) {
        // Keep board.json in step with the row that stayed; the caller learns
        // of the failed save whatever becomes of this.
        try {
            store_->retitle(id, formerTitle);
            store_->settleTitle(id);
        } catch (...) {
            qCWarning(lcLibrary) << "A board's file keeps a title its row does not have:"
                                 << describeFailure(std::current_exception());
        }
        throw;
    }
    // Row and board.json agree again; should this fail, the next start finds
    // the two titles equal and settles them then.
    try {
        store_->settleTitle(id);
    } catch (...) {
        qCWarning(lcLibrary) << "A new title is settled at the next start:"
                             << describeFailure(std::current_exception());
    }
}

BoardEntry LibraryService::entry(const QUuid& id)
{
    if (auto e = repository_->board(id))
        return *e;
    throw LibraryError::notFound();
}

BoardEntry LibraryService::duplicateBoard(const QUuid& id)
{
    const BoardEntry source = entry(id);
    if (!store_->exists(id))
        throw LibraryError::bundleMissing(source.title);
    const QUuid newID = QUuid::createUuid();
    const QString title = source.title + QStringLiteral(" copy");
    const BoardEntry e = freshEntry(newID, title, source.spaceID);
    writeNewBoard(newID, [&] {
        store_->duplicate(id, newID, title);
        repository_->saveBoard(e);
    });
    return e;
}

void LibraryService::restoreBoard(const QUuid& id)
{
    BoardEntry e = entry(id);
    if (!e.isTrashed())
        return;
    std::optional<QUuid> target;
    if (e.previousSpaceID) {
        for (const auto& space : repository_->spaces())
            if (space.id == *e.previousSpaceID)
                target = space.id;
    }
    e.spaceID = target;
    e.previousSpaceID.reset();
    e.trashedAt.reset();
    repository_->saveBoard(e);
}

void LibraryService::deleteBoardsPermanently(const std::vector<QUuid>& ids)
{
    // The list may be older than the library: a board restored or removed
    // from the library since keeps its files.
    std::vector<QUuid> doomed;
    for (const QUuid& id : ids)
        if (const auto e = repository_->board(id); e && e->isTrashed())
            doomed.push_back(id);
    if (doomed.empty())
        return;
    // Every bundle is moved aside, the rows go in one commit, then the
    // bundles: a kill before the commit leaves each row with its files set
    // aside, which the start-up repair puts back; after it, files without a
    // row, which it removes.
    store_->discardBundles(doomed, [&](const std::vector<QUuid>& forgotten) {
        repository_->performTransaction([&] {
            for (const QUuid& id : forgotten)
                repository_->deleteBoard(id);
        });
    });
}

} // namespace zuvo
