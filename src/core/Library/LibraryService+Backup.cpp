#include "core/Library/LibraryService.h"

namespace zuvo {

BoardEntry LibraryService::addImportedBoard(const QString& folder, const std::optional<QUuid>& spaceID)
{
    const QUuid id = QUuid::createUuid();
    BoardEntry e;
    writeNewBoard(id, [&] {
        // The title is the bundle's own, exactly as decoded.
        e = freshEntry(id, store_->importBundle(folder, id), spaceID);
        repository_->saveBoard(e);
    });
    return e;
}

BoardEntry LibraryService::upsertBackup(const QString& folder, const QString& miroBoardID,
                                        const std::optional<QString>& spaceName)
{
    std::vector<BoardEntry> matches;
    for (auto& e : repository_->boards())
        if (e.sourceBoardID == miroBoardID)
            matches.push_back(std::move(e));
    for (const auto& match : matches) {
        if (store_->exists(match.id)) {
            // The library copy only gains the images it lacks; the space name
            // plays no part here.
            store_->copyAssets(folder, match.id);
            return match;
        }
    }
    // A bad space name fails before anything is copied or removed.
    const std::optional<QString> name = spaceName ? std::optional(validatedName(*spaceName)) : std::nullopt;
    const QUuid id = QUuid::createUuid();
    BoardEntry result;
    writeNewBoard(id, [&] {
        // The copy, long for a large board, is made before the write lock is
        // taken; the transaction only writes rows: the stale rows of copies
        // no longer on disk go, the space and the new row come in together.
        const QString title = store_->importBundle(folder, id);
        repository_->performTransaction([&] {
            const std::optional<QUuid> spaceID = name ? std::optional(findOrCreateSpace(*name)) : std::nullopt;
            for (const auto& match : matches)
                repository_->deleteBoard(match.id);
            result = freshEntry(id, title, spaceID);
            result.sourceBoardID = miroBoardID;
            repository_->saveBoard(result);
        });
    });
    return result;
}

} // namespace zuvo
