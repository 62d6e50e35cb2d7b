#pragma once
// The board store over a folder of the file system.
#include "core/Model/BoardStore.h"

#include <optional>

namespace zuvo {

class FileBoardStore final : public BoardStore {
public:
    explicit FileBoardStore(QString root) : root_(std::move(root)) {}

    const QString& root() const { return root_; }
    // XDG data location + "Boards"; none when no data location can be had (the
    // caller reports that; the store never falls back to a temporary folder).
    static std::optional<QString> defaultRoot();
    // Creates the root with every missing folder above it. Throws FileError.
    void ensureRoot() const;

    QString bundleURL(const QUuid& id) const override;
    bool exists(const QUuid& id) const override;
    void create(const QUuid& id, const QString& title) override;
    QString importBundle(const QString& folder, const QUuid& id) override;
    void duplicate(const QUuid& source, const QUuid& newID, const QString& title) override;
    void retitle(const QUuid& id, const QString& title) override;
    void copyAssets(const QString& folder, const QUuid& id) override;
    void deleteBundle(const QUuid& id) override;

private:
    QString root_;
};

} // namespace zuvo
