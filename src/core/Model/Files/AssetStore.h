#pragma once
// A snapshot of the image files of one folder (a bundle's "assets"), keyed by
// file name without its last extension, that is by image resource id. Files
// ending in ".part" (downloads not finished) are left out.
#include <QString>

#include <map>
#include <optional>

namespace zuvo {

struct AssetStore {
    std::map<QString, QString> files; // key -> absolute file path

    AssetStore() = default;
    // Lists the folder once; a missing or unreadable folder gives an empty index.
    explicit AssetStore(const std::optional<QString>& folder);

    std::optional<QString> file(const QString& resourceID) const;

    bool operator==(const AssetStore&) const = default;
};

} // namespace zuvo
