// Which library boards lack their board.json on disk. A reload asks this of
// every board; where the store can answer away from the main thread, the
// answer comes from a background check and lands when it is done, so that a
// reload of a large library never stalls the window. Until then every board
// keeps the mark it had.
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"

#include "core/Library/LibraryService.h"
#include "core/LibraryWindow/ViewModel/MissingBundleCheck.h"
#include "core/Model/Files/BoardStore.h"

namespace zuvo {

void LibraryViewModel::makeBundleCheck()
{
    BoardStore::MissingBoardsTest test = service_->store().missingBoardsTest();
    if (!test)
        return;
    bundleCheck_ = std::make_unique<MissingBundleCheck>(std::move(test));
    connect(bundleCheck_.get(), &MissingBundleCheck::checked, this, &LibraryViewModel::takeBundleCheck);
}

bool LibraryViewModel::isCheckingBundles() const { return bundleCheck_ && bundleCheck_->isBusy(); }

void LibraryViewModel::checkBundles()
{
    if (!bundleCheck_) {
        const BoardStore& store = service_->store();
        QSet<QUuid> missing;
        for (const BoardEntry& entry : boards_)
            if (!store.exists(entry.id))
                missing.insert(entry.id);
        setMissing(std::move(missing));
        return;
    }
    std::vector<QUuid> ids;
    ids.reserve(boards_.size());
    for (const BoardEntry& entry : boards_)
        ids.push_back(entry.id);
    // Boards that left the library lose their mark at once.
    if (!missing_.isEmpty()) {
        QSet<QUuid> kept;
        for (const QUuid& id : ids)
            if (missing_.contains(id))
                kept.insert(id);
        setMissing(std::move(kept));
    }
    bundleCheck_->request(std::move(ids));
}

void LibraryViewModel::takeBundleCheck(const std::vector<QUuid>& checkedIDs, const QSet<QUuid>& found)
{
    // The check may have started before the last reload: it speaks only for
    // the boards it tested, and a board found missing since it started (by
    // opening it) stays marked until a later check speaks for it.
    const QSet<QUuid> checked(checkedIDs.begin(), checkedIDs.end());
    QSet<QUuid> missing;
    for (const BoardEntry& entry : boards_) {
        const bool absent = checked.contains(entry.id) ? found.contains(entry.id) : missing_.contains(entry.id);
        if (absent || marksDuringCheck_.contains(entry.id))
            missing.insert(entry.id);
    }
    marksDuringCheck_.clear();
    setMissing(std::move(missing));
}

void LibraryViewModel::markMissing(const QUuid& id)
{
    if (isCheckingBundles())
        marksDuringCheck_.insert(id);
    QSet<QUuid> missing = missing_;
    missing.insert(id);
    setMissing(std::move(missing));
}

} // namespace zuvo
