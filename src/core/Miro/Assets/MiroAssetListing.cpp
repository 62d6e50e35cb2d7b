/*
 * Lists a folder's pictures as a store from key, the file name without its extension, to absolute
 * path. It can be done in one go or through an index that remembers the last listing and reports
 * whether the store changed. The index compares raw file names first, adds to the store when the
 * only change is new names with new keys, and otherwise rebuilds it in full. Both ways leave out
 * unfinished downloads and let the same name win when two share a key.
 */
#include "core/Miro/Assets/MiroAssetListing.h"

#include <QDir>
#include <QFile>

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace zuvo {

namespace {

bool isDotEntry(const char* name) { return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')); }

// A download that has not finished, under the final name ("<id>.png.part") or
// as it was once named ("<id>.part"): never a picture.
bool isUnfinished(std::string_view name) { return name.ends_with(".part"); }

// The entry names of a folder, "." and ".." and unfinished downloads left
// out; false when unreadable.
bool readNames(const QString& folder, std::vector<QString>& names)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (isDotEntry(name) || isUnfinished(name))
            continue;
        names.push_back(QFile::decodeName(name));
    }
    ::closedir(dir);
    return true;
}

// "a.b.png" gives "a.b", as only the last extension goes. A name with no dot, or with its only dot
// in front such as ".png", is its own key, so a key is never empty for a real entry.
QString keyOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

QString prefixOf(const QString& folder) { return QDir(folder).absolutePath() + QLatin1Char('/'); }

// The order in which readdir gives names is not fixed, so sorting makes the winner of a shared key
// predictable: of "x.jpg" and "x.png", the second is kept.
AssetStore storeOf(const QString& folder, std::vector<QString> names)
{
    AssetStore store;
    std::sort(names.begin(), names.end()); // a later name wins a shared key
    const QString prefix = prefixOf(folder);
    for (const QString& name : names)
        store.files.insert_or_assign(keyOf(name), prefix + name);
    return store;
}

} // namespace

// A folder that cannot be read gives an empty store, the same as an empty folder.
AssetStore listMiroAssets(const QString& folder)
{
    std::vector<QString> names;
    readNames(folder, names);
    return storeOf(folder, std::move(names));
}

// Returns true when the store changed. Known names are compared without their folder, so each call
// on one index must pass the same folder: another one with equal names would count as unchanged
// and keep the old paths. An unreadable folder counts as empty.
bool MiroAssetIndex::relist(const QString& folder)
{
    // One buffer for all names: no allocation per entry when nothing changed.
    std::string arena;
    // Offsets rather than views, because the buffer may move as it grows; the views are made once
    // it is complete.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (isDotEntry(name) || isUnfinished(name))
                continue;
            const std::size_t length = std::strlen(name);
            spans.emplace_back(arena.size(), length);
            arena.append(name, length);
        }
        ::closedir(dir);
    }
    std::vector<std::string_view> listed;
    listed.reserve(spans.size());
    for (const auto& [at, length] : spans)
        listed.emplace_back(arena.data() + at, length);
    std::vector<const std::string_view*> added;
    for (const std::string_view& name : listed) {
        if (names_.find(name) == names_.end())
            added.push_back(&name);
    }
    // Listed names that are not new are the known ones still present. With 5 known, 6 listed and 2
    // of them new, 4 remain, so one has gone.
    const bool removed = listed.size() - added.size() != names_.size();
    if (added.empty() && !removed)
        return false;
    if (!removed) {
        // New names whose keys are new as well land exactly where a rebuild puts them.
        std::vector<std::pair<QString, QString>> entries;
        // A shared key needs the sorted order to pick its winner, so it leads to the rebuild.
        // Until the whole batch is known to be free of clashes, nothing is written to the store.
        bool clash = false;
        for (const std::string_view* name : added) {
            const QString decoded = QFile::decodeName(QByteArray(name->data(), qsizetype(name->size())));
            const QString key = keyOf(decoded);
            const bool twice = std::any_of(entries.begin(), entries.end(),
                                           [&](const auto& e) { return e.first == key; });
            if (store_.files.count(key) || twice) {
                clash = true;
                break;
            }
            entries.emplace_back(key, decoded);
        }
        if (!clash) {
            const QString prefix = prefixOf(folder);
            for (const auto& [key, name] : entries)
                store_.files.emplace(key, prefix + name);
            for (const std::string_view* name : added)
                names_.emplace(*name);
            return true;
        }
    }
    // A changed set of names need not change the store: if "x.jpg" goes while "x.png" stays, the
    // key "x" keeps its path and the answer is false. The old store is kept for that comparison.
    const AssetStore before = store_;
    std::vector<QString> decoded;
    decoded.reserve(listed.size());
    names_.clear();
    for (const std::string_view& name : listed) {
        decoded.push_back(QFile::decodeName(QByteArray(name.data(), qsizetype(name.size()))));
        names_.emplace(name);
    }
    store_ = storeOf(folder, std::move(decoded));
    return !(store_ == before);
}

} // namespace zuvo
