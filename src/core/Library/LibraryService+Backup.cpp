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
    // A bad space name fails before anything is written or removed.
    const std::optional<QString> name = spaceName ? std::optional(validatedName(*spaceName)) : std::nullopt;
    const QUuid id = QUuid::createUuid();
    BoardEntry result;
    writeNewBoard(id, [&] {
        repository_->performTransaction([&] {
            std::vector<BoardEntry> matches;
            for (auto& e : repository_->boards())
                if (e.sourceBoardID == miroBoardID)
                    matches.push_back(std::move(e));
            for (const auto& match : matches) {
                if (store_->exists(match.id)) {
                    store_->copyAssets(folder, match.id);
                    result = match;
                    return;
                }
            }
            // No library copy is left on disk: the stale rows go and the whole
            // bundle comes in as a new board.
            const std::optional<QUuid> spaceID = name ? std::optional(findOrCreateSpace(*name)) : std::nullopt;
            for (const auto& match : matches)
                repository_->deleteBoard(match.id);
            result = freshEntry(id, store_->importBundle(folder, id), spaceID);
            result.sourceBoardID = miroBoardID;
            repository_->saveBoard(result);
        });
    });
    return result;
}

} // namespace zuvo
