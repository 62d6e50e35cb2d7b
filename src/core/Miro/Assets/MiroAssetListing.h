#pragma once
// The asset index of a folder as AssetStore(folder) builds it (every entry but
// unfinished downloads, names in code-unit order, a later name winning a
// shared key), kept current by relisting the folder: the paste model relists
// after every saved image, so a relisting that finds only new names with new
// keys adds them to the index instead of building it again; anything else
// rebuilds it whole.
#include "core/Model/Files/AssetStore.h"

#include <QString>

#include <string>
#include <string_view>
#include <unordered_set>

namespace zuvo {

// One full listing, without a file-info lookup per entry.
AssetStore listMiroAssets(const QString& folder);

class MiroAssetIndex {
public:
    MiroAssetIndex() = default;
    explicit MiroAssetIndex(const QString& folder) { relist(folder); }

    const AssetStore& store() const { return store_; }
    // Lists the folder once; true when the index changed.
    bool relist(const QString& folder);

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    // The raw names of the last listing: looked up without decoding each one.
    std::unordered_set<std::string, NameHash, std::equal_to<>> names_;
    AssetStore store_;
};

} // namespace zuvo
