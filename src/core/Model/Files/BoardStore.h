#pragma once
// The role of the library's bundle store: bundle folders in one root, named by
// the board's library id. It knows nothing of the catalogue.
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUuid>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace zuvo {

class BoardStore {
public:
    virtual ~BoardStore() = default;

    // The bundle folder of a library id: "<UPPER-CASE-UUID>.zuvo" inside the root.
    virtual QString bundlePath(const QUuid& id) const = 0;
    // Whether the bundle's board.json exists.
    virtual bool exists(const QUuid& id) const = 0;
    // Which of the ids lack their board.json, as exists() answers; safe to run
    // on any thread, since it works only on copies of what it needs.
    using MissingBoardsTest = std::function<QSet<QUuid>(const std::vector<QUuid>& ids)>;
    // The store's test for use away from the main thread; none when the store
    // can only be asked on the main thread (its callers then ask exists()).
    virtual MissingBoardsTest missingBoardsTest() const { return {}; }
    virtual void create(const QUuid& id, const QString& title) = 0;
    // Copies a bundle folder from outside under a new id; returns its title.
    virtual QString importBundle(const QString& folder, const QUuid& id) = 0;
    virtual void duplicate(const QUuid& source, const QUuid& newID, const QString& title) = 0;
    virtual void retitle(const QUuid& id, const QString& title) = 0;
    // Brings in image files of a folder's "assets" that the bundle lacks.
    virtual void copyAssets(const QString& folder, const QUuid& id) = 0;
    virtual void deleteBundle(const QUuid& id) = 0;

    // Repair after an interrupted run (a crash, a kill), used at start-up.
    // A store without such traces keeps these defaults.

    // Removes the bundles of `ids` together with their rows, so that no
    // moment leaves a row without its files: every bundle is first moved
    // aside (or marked for deletion where it cannot be moved), then `forget` removes the rows of the ids it is given
    // (those moved aside, and those that had no bundle) in one commit, then the bundles moved aside go. A bundle that
    // cannot be moved aside ends the moving: the ones before it still go, and its error is passed on. When `forget`
    // throws, the bundles are put back and its error passed on. A bundle that cannot be removed once its row is gone is
    // left for the start-up repair, and the first such error is passed on.
    using ForgetRows = std::function<void(const std::vector<QUuid>& ids)>;
    virtual void discardBundles(const std::vector<QUuid>& ids, const ForgetRows& forget)
    {
        std::vector<QUuid> removed;
        std::exception_ptr failure;
        for (const QUuid& id : ids) {
            try {
                deleteBundle(id);
            } catch (...) {
                failure = std::current_exception();
                break;
            }
            removed.push_back(id);
        }
        if (!removed.empty())
            forget(removed);
        if (failure)
            std::rethrow_exception(failure);
    }
    // The same for one bundle.
    void discardBundle(const QUuid& id, const std::function<void()>& forget)
    {
        discardBundles({id}, [&](const std::vector<QUuid>&) { forget(); });
    }
    // Ids of the complete bundles of the root.
    virtual std::vector<QUuid> bundleIDs() const { return {}; }
    // Ids whose bundle an interrupted operation left unfinished: one being
    // built, or one moved aside or marked for deletion.
    virtual std::vector<QUuid> unfinishedBundles() const { return {}; }
    // Clears one unfinished bundle by its row alone, never by what its folder
    // holds: while the row exists (`hasRow`) the deletion never reached its
    // commit, and a bundle moved aside goes back in place, one marked stays;
    // without a row it is removed. Throws FileError.
    virtual void finishUnfinishedBundle(const QUuid& id, bool hasRow)
    {
        (void)id;
        (void)hasRow;
    }
    // Bundles retitled by `retitle` whose row has not been settled since.
    virtual std::vector<QUuid> unsettledTitles() const { return {}; }
    // The row agrees with the bundle's title again.
    virtual void settleTitle(const QUuid& id) { (void)id; }
    // The title in the bundle's board.json. Throws.
    virtual QString bundleTitle(const QUuid& id) const
    {
        (void)id;
        return {};
    }
    // Ids of the root's bundle folders, complete or not, from the root's own
    // entries alone (no bundle folder is looked into).
    virtual std::vector<QUuid> bundleFolderIDs() const { return {}; }
    // The temporaries that interrupted writes left in the root and in the
    // bundle folders (WriteTemporaries.h), as paths.
    virtual std::vector<QString> writeTemporaries() const { return {}; }
    // Those of them in the root alone.
    virtual std::vector<QString> rootWriteTemporaries() const { return {}; }
    // Finds those in the bundle folders, as paths, leaving out files last
    // changed at or after `before` when given: safe to run on any thread,
    // since it works only on copies of what it needs. None when the store
    // keeps no bundle folders.
    using BundleTemporariesSearch = std::function<std::vector<QString>()>;
    virtual BundleTemporariesSearch bundleTemporariesSearch(const std::optional<QDateTime>& before) const
    {
        (void)before;
        return {};
    }
    // Removes one of them. Throws FileError.
    virtual void removeWriteTemporary(const QString& path) { (void)path; }
};

} // namespace zuvo
