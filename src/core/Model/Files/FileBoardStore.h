#pragma once
// The board store over a folder of the file system. Every operation that makes
// a bundle builds it in "<name>.partial" and renames it into place only when
// complete; a deletion moves the bundle there first, or, where the file system
// cannot rename the folder, marks it with "<name>.deleting". A retitle leaves a marker
// "<name>.retitle" in the root until the caller settles the title, so that a
// title written to board.json alone can be found after a crash.
#include "core/Model/Files/BoardStore.h"

#include <optional>
#include <string>
#include <vector>

namespace zuvo {

class FileBoardStore final : public BoardStore {
public:
    explicit FileBoardStore(QString root) : root_(std::move(root)) {}

    // While one lives, every question about the root's entries (and the
    // bundle folders' own) is answered from one reading of the root and one of
    // each bundle folder, read again after any change this store makes there:
    // the start-up repair asks several such questions in a row.
    // Changes made by others meanwhile are not seen.
    class SharedListing {
    public:
        explicit SharedListing(const FileBoardStore& store);
        ~SharedListing();
        SharedListing(const SharedListing&) = delete;
        SharedListing& operator=(const SharedListing&) = delete;

    private:
        const FileBoardStore& store_;
    };

    const QString& root() const { return root_; }
    // The generic data location + "Zuvo/Boards"; none when no data location
    // can be had (the caller reports that; the store never falls back to a
    // temporary folder).
    static std::optional<QString> defaultRoot();
    // Creates the root with every missing folder above it. Throws FileError.
    void ensureRoot() const;

    QString bundlePath(const QUuid& id) const override;
    bool exists(const QUuid& id) const override;
    // One access per bundle, relative to the root opened once per call
    // (FileBoardStore+Missing.cpp).
    MissingBoardsTest missingBoardsTest() const override;
    void create(const QUuid& id, const QString& title) override;
    QString importBundle(const QString& folder, const QUuid& id) override;
    void duplicate(const QUuid& source, const QUuid& newID, const QString& title) override;
    void retitle(const QUuid& id, const QString& title) override;
    void copyAssets(const QString& folder, const QUuid& id) override;
    void deleteBundle(const QUuid& id) override;

    void discardBundles(const std::vector<QUuid>& ids, const ForgetRows& forget) override;
    std::vector<QUuid> bundleIDs() const override;
    std::vector<QUuid> unfinishedBundles() const override;
    void finishUnfinishedBundle(const QUuid& id, bool hasRow) override;
    std::vector<QUuid> unsettledTitles() const override;
    void settleTitle(const QUuid& id) override;
    QString bundleTitle(const QUuid& id) const override;
    std::vector<QUuid> bundleFolderIDs() const override;
    std::vector<QString> writeTemporaries() const override;
    std::vector<QString> rootWriteTemporaries() const override;
    BundleTemporariesSearch bundleTemporariesSearch(const std::optional<QDateTime>& before) const override;
    void removeWriteTemporary(const QString& path) override;

    // What one listing of a bundle folder "<UUID>.zuvo" tells.
    struct BundleFolder {
        QUuid id;
        bool hasBoardFile = false;
        std::vector<std::string> temporaries; // names of interrupted writes' files in it
    };

private:
    QString partialURL(const QUuid& id) const;
    QString retitleMarkerURL(const QUuid& id) const;
    // "<name>.deleting": the bundle beside it is deleted in place once its row is gone.
    QString deletionMarkerURL(const QUuid& id) const;
    // Moves the bundle aside for deletion and returns true; where the file
    // system cannot rename it, marks it for deletion in place and returns false.
    // Throws FileError.
    bool setAside(const QUuid& id);
    // Undoes setAside for bundles whose rows stay.
    void putBack(const std::vector<QUuid>& aside, const std::vector<QUuid>& marked);
    // Ids of the root's entries named "<UUID><suffix>".
    std::vector<QUuid> idsWithSuffix(const QString& suffix) const;
    // The names in the root, from the shared reading while there is one.
    std::vector<std::string> rootNames() const;
    // Every bundle folder of the root, in the order of their ids, from the
    // shared reading while there is one (FileBoardStore+Bundles.cpp).
    const std::vector<BundleFolder>& bundleFolders() const;
    // Drops the shared reading; every operation that changes the root calls it first.
    void rootChanged() const;

    QString root_;
    mutable int listingShares_ = 0;
    mutable std::optional<std::vector<std::string>> rootNames_;
    mutable std::optional<std::vector<BundleFolder>> bundleFolders_;
};

} // namespace zuvo
