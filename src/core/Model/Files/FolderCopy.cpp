/*
 * Copies, moves, flushes and removes files and folders through POSIX calls on byte paths; the
 * public functions at the end convert their QString arguments and hand over to the native helpers.
 * Tree copies and syncs start from a sorted listing that records each entry's own kind, which
 * decides whether it is descended into, copied or passed over. Single files go through a temporary
 * and a rename that refuses to replace, so a finished name never shows half a file. Failures
 * surface as FileError, except that copyMissingFiles logs an unreadable source and returns.
 */
#include "core/Model/Files/FolderCopy.h"

#include "core/Model/Files/NativeFile.h"
#include "core/Model/Files/SystemRename.h"
#include "core/Model/Files/WriteTemporaries.h"
#include "core/Model/Log/ModelLog.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zuvo {

namespace {

using native::shown;

constexpr std::size_t kChunk = 1 << 20;

struct Entry {
    std::string name;
    // Taken without following links, so for a link neither S_ISDIR nor S_ISREG holds and the copy
    // loops pass it over.
    mode_t mode;
};

// The entries of a folder, in byte order of their names, with the kind of each
// (links are not followed). Throws FileError when the folder cannot be read.
std::vector<Entry> listFolder(const std::string& folder)
{
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        throw FileError::fromSystem(shown(folder), QStringLiteral("Could not read the folder"), errno);
    std::vector<Entry> entries;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart, so
        // a value left by an earlier call must be cleared before each read.
        errno = 0;
        const dirent* d = ::readdir(dir.get());
        if (!d) {
            if (errno != 0)
                throw FileError::fromSystem(shown(folder), QStringLiteral("Could not read the folder"), errno);
            break;
        }
        const std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir.get()), d->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            throw FileError::fromSystem(shown(native::join(folder, name)), QStringLiteral("Could not read"), errno);
        entries.push_back({name, info.st_mode});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

bool exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

void renameNoReplaceNative(const std::string& from, const std::string& to)
{
    if (systemRename(from.c_str(), to.c_str(), RENAME_NOREPLACE) == 0)
        return;
    // Saved at once, because the lstat inside exists() can overwrite errno.
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // File systems without the no-replace flag: check, then rename.
        if (exists(to))
            throw FileError(shown(to), QStringLiteral("The target already exists"), FileErrorKind::exists);
        if (systemRename(from.c_str(), to.c_str(), 0) == 0)
            return;
        error = errno;
    }
    if (error == EEXIST || error == ENOTEMPTY)
        throw FileError(shown(to), QStringLiteral("The target already exists"), FileErrorKind::exists);
    throw FileError::fromSystem(shown(to), QStringLiteral("Could not move into place"), error);
}

bool copyFileNative(const std::string& from, const std::string& to)
{
    // Spares reading the source when the name is already taken; the rename at the end settles the
    // case where it becomes taken during the copy.
    if (exists(to))
        return false;
    const native::FileHandle source = native::openRegularFile(from);
    std::string temporary;
    // Created in the target's own folder so that the final rename stays within one file system; a
    // rename across two would fail with EXDEV.
    native::FileHandle target = native::createTemporaryFile(native::folderOf(to), std::string(kCopyTemporaryPrefix),
                                                            temporary, shown(to));
    try {
        std::vector<char> buffer(kChunk);
        for (;;) {
            // A read may return less than the buffer holds, so exactly n bytes are passed on and
            // only 0 ends the loop. A read interrupted by a signal is repeated.
            const ssize_t n = ::read(source.fd(), buffer.data(), buffer.size());
            if (n == 0)
                break;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw FileError::fromSystem(shown(from), QStringLiteral("Could not read the file"), errno);
            }
            native::writeAll(target, buffer.data(), std::size_t(n), shown(to));
        }
        // Closed before the rename because some file systems report a failed write only here; the
        // name must not appear for an incomplete file.
        if (const int error = target.close())
            throw FileError::fromSystem(shown(to), QStringLiteral("Could not write the file"), error);
        renameNoReplaceNative(temporary, to);
    } catch (const FileError& e) {
        // The rename is the last step that can throw, so on this path the temporary still has its
        // own name and unlinking it cannot touch a finished file.
        target.close();
        ::unlink(temporary.c_str());
        if (e.kind() == FileErrorKind::exists && exists(to))
            return false; // someone else put the file there meanwhile
        throw;
    } catch (...) {
        target.close();
        ::unlink(temporary.c_str());
        throw;
    }
    return true;
}

std::string canonical(const std::string& path)
{
    char resolved[PATH_MAX];
    // An unresolvable path gives an empty string, which never equals the non-empty skipFolder it
    // is compared with.
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

void copyTree(const std::string& from, const std::string& to, const std::string& skipFolder)
{
    // Listed before the target exists, so an unreadable folder copies nothing.
    const std::vector<Entry> entries = listFolder(from);
    // Creating the folder is itself the test that the target is new, with no gap between check and
    // creation. The umask trims 0777 to the user's normal permissions.
    if (::mkdir(to.c_str(), 0777) != 0) {
        if (errno == EEXIST)
            throw FileError(shown(to), QStringLiteral("The folder already exists"), FileErrorKind::exists);
        throw FileError::fromSystem(shown(to), QStringLiteral("Could not create the folder"), errno);
    }
    for (const Entry& entry : entries) {
        const std::string source = native::join(from, entry.name);
        const std::string target = native::join(to, entry.name);
        if (isWriteTemporaryName(entry.name))
            continue; // what an interrupted write left is no content of the copy
        if (S_ISDIR(entry.mode)) {
            // Without this, copying /a to /a/x/copy would not end by itself: /a/x is listed after
            // the target was created, so it contains copy, which would be copied into itself again
            // and again. Only the source side is resolved here, so the caller must pass skipFolder
            // already canonical.
            if (!skipFolder.empty() && canonical(source) == skipFolder)
                continue;
            copyTree(source, target, skipFolder);
        } else if (S_ISREG(entry.mode)) {
            // The folder was created by this call, so a name already present in it was put there
            // by someone else and is an error, unlike in copyMissingFiles.
            if (!copyFileNative(source, target))
                throw FileError(shown(target), QStringLiteral("The file already exists"), FileErrorKind::exists);
        }
        // Links, sockets, pipes and devices are not board content.
    }
}

void syncFolderNative(const std::string& folder)
{
    const native::FileHandle handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.fd() < 0 || ::fsync(handle.fd()) != 0)
        throw FileError::fromSystem(shown(folder), QStringLiteral("Could not write the folder"), errno);
}

void syncTree(const std::string& folder)
{
    // Subfolders are flushed before the folder that names them; regular files are passed over, as
    // only folder entries are written here.
    for (const Entry& entry : listFolder(folder))
        if (S_ISDIR(entry.mode))
            syncTree(native::join(folder, entry.name));
    syncFolderNative(folder);
}

bool endsWith(const std::string& s, std::string_view suffix)
{
    // The length test comes first because the subtraction would wrap around for a name shorter
    // than the suffix. An empty suffix matches every name, so copyMissingFiles checks for that
    // before asking.
    return s.size() >= suffix.size() && std::string_view(s).substr(s.size() - suffix.size()) == suffix;
}

} // namespace

bool pathExists(const QString& path) { return exists(native::bytes(path)); }

void copyFolderTree(const QString& from, const QString& to, const QString& skipFolder)
{
    copyTree(native::bytes(from), native::bytes(to), skipFolder.isEmpty() ? std::string() : native::bytes(skipFolder));
}

bool copyFileNoReplace(const QString& from, const QString& to)
{
    return copyFileNative(native::bytes(from), native::bytes(to));
}

void copyMissingFiles(const QString& from, const QString& to, std::string_view skipSuffix)
{
    std::vector<Entry> entries;
    try {
        // Only the listing is inside the try, so a failed copy further down still reaches the
        // caller.
        entries = listFolder(native::bytes(from));
    } catch (const FileError& e) {
        qCWarning(lcModel) << "A folder that cannot be listed is not copied:" << e.description();
        return;
    }
    const std::string source = native::bytes(from);
    const std::string target = native::bytes(to);
    for (const Entry& entry : entries) {
        if (!S_ISREG(entry.mode) || isWriteTemporaryName(entry.name)
            || (!skipSuffix.empty() && endsWith(entry.name, skipSuffix)))
            continue;
        // The result is dropped on purpose: false means the target already has that name, and its
        // file is kept.
        copyFileNative(native::join(source, entry.name), native::join(target, entry.name));
    }
}

void renameNoReplace(const QString& from, const QString& to)
{
    renameNoReplaceNative(native::bytes(from), native::bytes(to));
}

void syncFolderTree(const QString& path) { syncTree(native::bytes(path)); }

void syncFolder(const QString& path) { syncFolderNative(native::bytes(path)); }

void makeFolderPath(const QString& path) { native::makeFolders(native::bytes(path)); }

void removePath(const QString& path)
{
    // The standard library removes by bytes, so names that are not UTF-8 go
    // too, and it never descends through a link.
    std::error_code error;
    // With an error code the library reports failures here instead of throwing its own exception
    // type, so they can be turned into FileError. A path with nothing at it counts as success.
    std::filesystem::remove_all(std::filesystem::path(native::bytes(path)), error);
    if (error)
        throw FileError::fromSystem(path, QStringLiteral("Could not remove"), error.value());
}

} // namespace zuvo
