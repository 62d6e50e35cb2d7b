#include "core/Import/Capture/CaptureFiles.h"

#include "core/Import/Log/ImportLog.h"
#include "core/Model/Files/FileError.h"
#include "core/Model/Files/FolderCopy.h"
#include "core/Model/Files/SystemRename.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuvo {

namespace {

FileError systemError(const QString& path, const char* what, int error)
{
    return FileError(path, QLatin1String(what) + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error))
                               + QLatin1Char(')'));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

QByteArray readRegularFile(const QString& path, LinkPolicy links, std::int64_t maxBytes)
{
    // Non-blocking, so opening a FIFO does not wait for a writer; the type is
    // then checked on the open file itself, not on a name that may change.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == LinkPolicy::refuse)
        flags |= O_NOFOLLOW;
    const QByteArray native = QFile::encodeName(path);
    const Descriptor file(::open(native.constData(), flags));
    if (file.fd() < 0)
        throw systemError(path, "Could not open the file", errno);
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0)
        throw systemError(path, "Could not examine the file", errno);
    if (!S_ISREG(info.st_mode))
        throw FileError(path, QStringLiteral("Not a regular file"));
    if (maxBytes >= 0 && info.st_size > maxBytes)
        throw FileError(path, QStringLiteral("The file is too large"));

    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
        if (n == 0)
            return bytes;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw systemError(path, "Could not read the file", errno);
        }
        bytes.append(buffer, n);
        if (maxBytes >= 0 && bytes.size() > maxBytes) // grew while being read
            throw FileError(path, QStringLiteral("The file is too large"));
    }
}

std::optional<bool> isFolderEntry(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return S_ISDIR(info.st_mode);
}

QStringList folderEntryNames(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Unsorted);
}

void moveIntoPlace(const QString& staged, const QString& target)
{
    const QByteArray from = QFile::encodeName(staged);
    const QByteArray to = QFile::encodeName(target);
    if (!pathExists(target)) {
        if (systemRename(from.constData(), to.constData(), RENAME_NOREPLACE) == 0)
            return;
        if (errno != EINVAL && errno != ENOSYS)
            throw systemError(target, "Could not move the bundle into place", errno);
    } else if (systemRename(from.constData(), to.constData(), RENAME_EXCHANGE) == 0) {
        try {
            removePath(staged); // now the earlier bundle
        } catch (const FileError& e) {
            // The new bundle is in place; the leftover is removed by the next import.
            qCWarning(lcImport) << "The replaced bundle stays until the next import:" << e.description();
        }
        return;
    } else if (errno != EINVAL && errno != ENOSYS) {
        throw systemError(target, "Could not replace the bundle", errno);
    }

    // A file system without atomic exchange: set the earlier bundle aside, and
    // put it back when the new one cannot take its place.
    const QString aside = target + QStringLiteral(".replaced");
    if (pathExists(aside))
        removePath(aside);
    const bool hadTarget = pathExists(target);
    if (hadTarget && systemRename(to.constData(), QFile::encodeName(aside).constData(), 0) != 0)
        throw systemError(target, "Could not replace the bundle", errno);
    if (systemRename(from.constData(), to.constData(), 0) != 0) {
        const int error = errno;
        if (hadTarget)
            systemRename(QFile::encodeName(aside).constData(), to.constData(), 0);
        throw systemError(target, "Could not move the bundle into place", error);
    }
    if (hadTarget) {
        try {
            removePath(aside);
        } catch (const FileError& e) {
            qCWarning(lcImport) << "The replaced bundle stays until the next import:" << e.description();
        }
    }
}

} // namespace zuvo
