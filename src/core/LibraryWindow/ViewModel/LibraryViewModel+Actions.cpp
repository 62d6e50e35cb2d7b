#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"

#include "core/Document/BoardDocument.h"
#include "core/Library/LibraryService.h"

#include <algorithm>
#include <exception>

namespace zuvo {

// Sets of ids carry no order of their own; working in library order makes a
// failure part-way through stop at the same board every time. Ids that name
// no board come last, so they fail after the boards that exist were handled.
std::vector<QUuid> LibraryViewModel::inLibraryOrder(const QSet<QUuid>& ids) const
{
    std::vector<QUuid> ordered;
    ordered.reserve(static_cast<std::size_t>(ids.size()));
    QSet<QUuid> seen;
    for (const BoardEntry& entry : boards_)
        if (ids.contains(entry.id)) {
            ordered.push_back(entry.id);
            seen.insert(entry.id);
        }
    std::vector<QUuid> unknown;
    for (const QUuid& id : ids)
        if (!seen.contains(id))
            unknown.push_back(id);
    std::sort(unknown.begin(), unknown.end());
    ordered.insert(ordered.end(), unknown.begin(), unknown.end());
    return ordered;
}

// One transaction for a whole run of writes, so a thousand boards are one
// commit. A failure stops the run; what was written before it is kept (as it
// would be with a commit per write) and the failure reported.
void LibraryViewModel::writeKeepingProgress(const std::function<void()>& writes)
{
    std::exception_ptr failure;
    try {
        service_->repository().performTransaction([&] {
            try {
                writes();
            } catch (...) {
                failure = std::current_exception();
            }
        });
    } catch (const std::exception& e) {
        report(e);
    }
    if (!failure)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        report(e);
    }
}

void LibraryViewModel::forEachBoard(const QSet<QUuid>& ids, const std::function<void(const QUuid&)>& step)
{
    writeKeepingProgress([&] {
        for (const QUuid& id : inLibraryOrder(ids))
            step(id);
    });
}

QSet<QUuid> LibraryViewModel::targetIDs(const QUuid& id) const
{
    if (selectionState_.ids.contains(id))
        return selectionState_.ids;
    return {id};
}

void LibraryViewModel::click(const QUuid& id, LibrarySelection::Mode mode)
{
    selectionState_.select(id, mode, displayOrder());
    emit selectionStateChanged();
}

void LibraryViewModel::moveSelection(std::int64_t delta, bool extending)
{
    selectionState_.moveCursor(delta, extending, displayOrder());
    emit selectionStateChanged();
}

void LibraryViewModel::duplicate(const QSet<QUuid>& ids)
{
    forEachBoard(ids, [&](const QUuid& id) { service_->duplicateBoard(id); });
    reloadReporting();
}

void LibraryViewModel::toggleStar(const QSet<QUuid>& ids)
{
    bool allStarred = true;
    for (const QUuid& id : ids) {
        const auto entry = board(id);
        if (!entry || !entry->isStarred) {
            allStarred = false;
            break;
        }
    }
    forEachBoard(ids, [&](const QUuid& id) {
        BoardEntry entry = service_->entry(id);
        entry.isStarred = !allStarred;
        service_->repository().saveBoard(entry);
    });
    reloadReporting();
}

void LibraryViewModel::beginRename(const QUuid& id)
{
    const auto entry = board(id);
    if (!entry)
        return;
    setRenameDraft(entry->title);
    setRenamingBoard(id);
}

void LibraryViewModel::commitRename(const QUuid& id)
{
    setRenamingBoard(std::nullopt);
    try {
        service_->renameBoard(id, renameDraft_);
        retitleOpenDocument(id);
    } catch (const std::exception& e) {
        report(e);
    }
    reloadReporting();
}

// The open document writes its whole board, title included, on every save; it
// takes the new title so that its next save keeps the rename.
void LibraryViewModel::retitleOpenDocument(const QUuid& id)
{
    BoardDocument* document = openDocument();
    if (!document || openBoardID_ != id)
        return;
    const BoardEntry entry = service_->entry(id);
    document->retitle(entry.title);
}

void LibraryViewModel::move(const QSet<QUuid>& ids, const std::optional<QUuid>& spaceID)
{
    forEachBoard(ids, [&](const QUuid& id) {
        BoardEntry entry = service_->entry(id);
        entry.spaceID = spaceID;
        service_->repository().saveBoard(entry);
    });
    reloadReporting();
}

void LibraryViewModel::applyToBoards(const QSet<QUuid>& ids, const std::function<void(const QUuid&)>& step)
{
    forEachBoard(ids, step);
    setSelectionState({});
    reloadReporting();
}

void LibraryViewModel::moveToTrash(const QSet<QUuid>& ids)
{
    applyToBoards(ids, [&](const QUuid& id) {
        BoardEntry entry = service_->entry(id);
        if (entry.isTrashed())
            return;
        entry.previousSpaceID = entry.spaceID;
        entry.spaceID = std::nullopt;
        entry.trashedAt = service_->now();
        service_->repository().saveBoard(entry);
    });
}

void LibraryViewModel::restore(const QSet<QUuid>& ids)
{
    applyToBoards(ids, [&](const QUuid& id) { service_->restoreBoard(id); });
}

void LibraryViewModel::requestPermanentDelete(const QSet<QUuid>& ids)
{
    std::vector<QUuid> pending;
    for (const BoardEntry& entry : boards_)
        if (entry.isTrashed() && ids.contains(entry.id))
            pending.push_back(entry.id);
    setPendingDeletion(pending);
}

void LibraryViewModel::requestEmptyTrash()
{
    std::vector<QUuid> pending;
    for (const BoardEntry& entry : boards_)
        if (entry.isTrashed())
            pending.push_back(entry.id);
    setPendingDeletion(pending);
}

void LibraryViewModel::confirmPermanentDelete(const std::vector<QUuid>& ids)
{
    const std::vector<QUuid> doomed = ids; // ids may be pendingDeletion itself
    setPendingDeletion({});
    // Outside any transaction of ours: the service commits the rows' removal
    // itself before the bundles go, so a kill in between loses nothing.
    try {
        service_->deleteBoardsPermanently(doomed);
    } catch (const std::exception& e) {
        report(e);
    }
    setSelectionState({});
    reloadReporting();
}

void LibraryViewModel::removeFromLibrary(const QUuid& id)
{
    try {
        service_->repository().deleteBoard(id);
    } catch (const std::exception& e) {
        report(e);
    }
    reloadReporting();
}

} // namespace zuvo
