// What the start-up repair asks of every bundle folder (whether it holds a
// board.json, and which temporaries of interrupted writes lie in it) comes
// from one listing per folder, opened relative to the root: a large library
// holds thousands of bundles and the repair runs at every start.
#include "core/Model/Files/FileBoardStore.h"

#include "core/Model/Files/BoardBundle.h"
#include "core/Model/Files/NativeFile.h"
#include "core/Model/Files/UUIDText.h"
#include "core/Model/Files/WriteTemporaries.h"
#include "core/Model/Background/BackgroundJob.h"
#include "core/Model/Background/ThreadBudget.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zuvo {

namespace {

const QString kBundleSuffix = QStringLiteral(".zuvo");

// The head of a record getdents64 fills in (the C library declares none for
// the call); the zero-terminated name follows it.
struct Linux64DirEntry {
    ino64_t inode;
    off64_t offset;
    unsigned short length;
    unsigned char type;
};
constexpr std::size_t kNameOffset = sizeof(ino64_t) + sizeof(off64_t) + sizeof(unsigned short) + sizeof(unsigned char);

// Reads one bundle folder, given by its name in the open root, with plain
// getdents64 calls into a buffer of its own: a bundle holds a handful of
// entries, read in one call and confirmed by an empty second.
FileBoardStore::BundleFolder readBundleFolder(int rootFD, const QUuid& id)
{
    FileBoardStore::BundleFolder folder{id, false, {}};
    const std::string name = (uuidText(id) + kBundleSuffix).toStdString();
    const int fd = ::openat(rootFD, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return folder;
    const std::string_view boardFile(kBoardFileName.data(), std::size_t(kBoardFileName.size()));
    alignas(8) char buffer[8192];
    for (;;) {
        const long read = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (read <= 0)
            break; // the end, or a folder that cannot be read further: what was read stands
        for (long at = 0; at < read;) {
            Linux64DirEntry entry;
            std::memcpy(&entry, buffer + at, sizeof entry);
            const char* entryText = buffer + at + kNameOffset;
            at += entry.length;
            const std::string_view entryName(entryText);
            if (entryName == boardFile) {
                // A link counts when it leads somewhere, as a look at the path would tell.
                struct stat info {};
                folder.hasBoardFile = (entry.type != DT_LNK && entry.type != DT_UNKNOWN)
                                      || ::fstatat(fd, entryText, &info, 0) == 0;
            } else if (isWriteTemporaryName(entryName)) {
                folder.temporaries.emplace_back(entryName);
            }
        }
    }
    ::close(fd);
    return folder;
}

// Reads the folders of `ids` into `folders` on a few threads: the reads of
// different folders are independent, and the file system serves them side by side.
void readBundleFolders(int rootFD, const std::vector<QUuid>& ids, std::vector<FileBoardStore::BundleFolder>& folders)
{
    folders.resize(ids.size());
    constexpr std::size_t kFoldersPerThread = 512;
    const auto most = static_cast<std::size_t>(ThreadBudget::machine().threads(ThreadSet::BundleFolderReads));
    const std::size_t threads = std::clamp<std::size_t>(ids.size() / kFoldersPerThread, 1, most);
    const auto readRange = [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i)
            folders[i] = readBundleFolder(rootFD, ids[i]);
    };
    std::vector<BackgroundThread> helpers;
    const std::size_t share = (ids.size() + threads - 1) / threads;
    for (std::size_t t = 1; t < threads; ++t) {
        const std::size_t first = std::min(ids.size(), t * share);
        const std::size_t last = std::min(ids.size(), (t + 1) * share);
        helpers.emplace_back("a read of bundle folders", [&readRange, first, last] { readRange(first, last); });
    }
    readRange(0, std::min(ids.size(), share));
    for (BackgroundThread& helper : helpers)
        helper.join();
}

// Board files are written in the bundle folder itself (a folder being built
// is removed whole elsewhere); the assets folders, where only a backup's
// image copy can leave one, are not searched.
void appendTemporaries(const std::string& root, const FileBoardStore::BundleFolder& folder, std::vector<QString>& found)
{
    if (folder.temporaries.empty())
        return;
    const std::string bundle = native::join(root, (uuidText(folder.id) + kBundleSuffix).toStdString());
    for (const std::string& name : folder.temporaries)
        found.push_back(native::shown(native::join(bundle, name)));
}

} // namespace

const std::vector<FileBoardStore::BundleFolder>& FileBoardStore::bundleFolders() const
{
    if (listingShares_ > 0 && bundleFolders_)
        return *bundleFolders_;
    std::vector<BundleFolder> folders;
    const int rootFD = ::open(native::bytes(root_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFD >= 0) {
        readBundleFolders(rootFD, idsWithSuffix(kBundleSuffix), folders);
        ::close(rootFD);
    }
    bundleFolders_ = std::move(folders);
    return *bundleFolders_;
}

std::vector<QUuid> FileBoardStore::bundleIDs() const
{
    std::vector<QUuid> ids;
    for (const BundleFolder& folder : bundleFolders())
        if (folder.hasBoardFile)
            ids.push_back(folder.id);
    return ids;
}

std::vector<QUuid> FileBoardStore::bundleFolderIDs() const { return idsWithSuffix(kBundleSuffix); }

std::vector<QString> FileBoardStore::writeTemporaries() const
{
    std::vector<QString> found = rootWriteTemporaries();
    const std::string root = native::bytes(root_);
    for (const BundleFolder& folder : bundleFolders())
        appendTemporaries(root, folder, found);
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<QString> FileBoardStore::rootWriteTemporaries() const
{
    std::vector<QString> found;
    const std::string root = native::bytes(root_);
    for (const std::string& name : rootNames())
        if (isWriteTemporaryName(name))
            found.push_back(native::shown(native::join(root, name)));
    std::sort(found.begin(), found.end());
    return found;
}

BoardStore::BundleTemporariesSearch
FileBoardStore::bundleTemporariesSearch(const std::optional<QDateTime>& before) const
{
    // The root is listed on the search's own thread, by a store of its own.
    return [shownRoot = root_, before] {
        const std::string root = native::bytes(shownRoot);
        std::vector<BundleFolder> folders;
        const int rootFD = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (rootFD >= 0) {
            readBundleFolders(rootFD, FileBoardStore(shownRoot).bundleFolderIDs(), folders);
            ::close(rootFD);
        }
        std::vector<QString> found;
        for (const BundleFolder& folder : folders)
            appendTemporaries(root, folder, found);
        // A file changed since `before` may be a write under way.
        if (before)
            std::erase_if(found, [&](const QString& path) { return !(QFileInfo(path).lastModified() < *before); });
        std::sort(found.begin(), found.end());
        return found;
    };
}

} // namespace zuvo
