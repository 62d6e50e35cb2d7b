/*
 * Wraps the POSIX file calls for byte-string paths and turns most failures into FileError. A write
 * takes a new file from createTemporaryFile, fills it with writeAll, and closes it through its
 * FileHandle, whose close() reports a late failure. The path helpers only edit text and never
 * touch the disk.
 */
#include "core/Model/Files/NativeFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuvo::native {

std::string bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString shown(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string join(const std::string& folder, const std::string& name)
{
    // An empty folder gives the bare name, and "/" with "a" gives "/a" rather than "//a".
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + '/' + name;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // "/a" gives "/", "a/b" gives "a", and a name without a slash gave "." above.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileHandle::~FileHandle() { close(); }

int FileHandle::close()
{
    // -1 marks a handle that is closed, moved from or never opened, so the destructor may follow
    // an explicit close().
    if (fd_ < 0)
        return 0;
    const int result = ::close(fd_);
    // Cleared even when the close failed: Linux has released the number by then, and closing it
    // again could hit a file another thread has just opened.
    fd_ = -1;
    return result == 0 ? 0 : errno;
}

FileHandle createTemporaryFile(const std::string& folder, const std::string& prefix, std::string& created,
                               const QString& shownTarget)
{
    // O_EXCL with mode 0666 lets the umask decide the permissions, as for any
    // file the user makes; a name already taken is simply drawn again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = join(
            folder, prefix + QString::number(QRandomGenerator::global()->generate64(), 36).toStdString());
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            created = candidate;
            return FileHandle(fd);
        }
        // Only a taken name is worth another draw; any other error would most likely repeat.
        if (errno != EEXIST)
            throw FileError::fromSystem(shownTarget, QStringLiteral("Could not write the file"), errno);
    }
    throw FileError(shownTarget, QStringLiteral("Could not write the file"));
}

void writeAll(const FileHandle& file, const char* data, std::size_t size, const QString& shownTarget)
{
    // A write may take fewer bytes than asked, so the loop moves on by what was accepted until
    // nothing is left.
    while (size > 0) {
        const ssize_t written = ::write(file.fd(), data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw FileError::fromSystem(shownTarget, QStringLiteral("Could not write the file"), errno);
        }
        data += written;
        size -= std::size_t(written);
    }
    // Runs for empty data as well. Without it a crash could lose contents that write() had already
    // accepted.
    if (::fsync(file.fd()) != 0)
        throw FileError::fromSystem(shownTarget, QStringLiteral("Could not write the file"), errno);
}

FileHandle openRegularFile(const std::string& path)
{
    // Non-blocking, so a pipe put in a file's place cannot hang the open.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd() < 0)
        throw FileError::fromSystem(shown(path), QStringLiteral("Could not read the file"), errno);
    // Asks the open descriptor, not the path, so the file tested is the one that will be read even
    // if the path changes meanwhile. On a throw the handle closes it.
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0)
        throw FileError::fromSystem(shown(path), QStringLiteral("Could not read the file"), errno);
    if (!S_ISREG(info.st_mode))
        throw FileError(shown(path), QStringLiteral("Not a regular file"));
    ::fcntl(file.fd(), F_SETFL, ::fcntl(file.fd(), F_GETFL) & ~O_NONBLOCK);
    return file;
}

std::vector<std::string> folderNames(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    // Callers cannot tell this result from that of an empty folder.
    if (!dir)
        return names;
    while (const dirent* d = ::readdir(dir)) {
        const std::string_view name = d->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

bool exists(const std::string& path)
{
    struct stat info {};
    // A link whose target is gone counts as absent, as does a path that may not be looked up.
    return ::stat(path.c_str(), &info) == 0;
}

void makeFolders(const std::string& path)
{
    if (::mkdir(path.c_str(), 0777) == 0)
        return;
    // Copied at once, since the calls below may overwrite errno.
    int error = errno;
    if (error == ENOENT) {
        // A folder above is missing: make it, then try again.
        const std::string parent = folderOf(path);
        // Ends the recursion at the top of the path. For "/a/b/c" with only "/a" present, the
        // first mkdir fails, the recursive call makes "/a/b", and the second mkdir makes "c".
        if (parent != path && parent != "." && parent != "/") {
            makeFolders(parent);
            if (::mkdir(path.c_str(), 0777) == 0)
                return;
            error = errno;
        }
    }
    struct stat info {};
    // A folder that is already there, perhaps made by another process a moment ago, is success; a
    // file under that name is not.
    if (error == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return;
    throw FileError::fromSystem(shown(path), QStringLiteral("Could not create the folder"), error);
}

} // namespace zuvo::native
