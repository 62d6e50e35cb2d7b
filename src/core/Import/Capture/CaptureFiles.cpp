#include "core/Import/Capture/CaptureFiles.h"

#include "core/Import/Log/ImportLog.h"
#include "core/Model/Files/FileError.h"
#include "core/Model/Files/FolderCopy.h"
#include "core/Model/Files/SystemRename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// The names beside a bundle that a replace under way gives its two versions.
const QString kReplacedSuffix = QStringLiteral(".replaced"); // the earlier bundle, set aside
const QString kIncomingSuffix = QStringLiteral(".incoming"); // the new bundle, whole

int renameEntry(const QString& from, const QString& to, unsigned int flags)
{
    return systemRename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData(), flags);
}

QString parentFolder(const QString& path) { return QFileInfo(path).absolutePath(); }

// The last steps of a replace without moving: whatever is left of the earlier
// bundle goes, then the new one takes its name.
void takePlace(const QString& incoming, const QString& target)
{
    removePath(target);
    renameNoReplace(incoming, target);
    syncFolder(parentFolder(target));
}

// Where the earlier bundle cannot be renamed at all (EXDEV: a folder of an
// overlay's lower layer), it is removed where it is. The staged bundle,
// flushed to the disk, is first renamed to "<target>.incoming": from then on
// the new content counts, so a kill while the earlier bundle is being removed
// leaves the new one whole, and finishInterruptedReplace ends the replace.
// Before that rename the earlier bundle is untouched.
void replaceWithoutMoving(const QString& staged, const QString& target)
{
    const QString incoming = target + kIncomingSuffix;
    syncFolderTree(staged);
    renameNoReplace(staged, incoming);
    syncFolder(parentFolder(target));
    takePlace(incoming, target);
}

// A file system without atomic exchange: the earlier bundle is set aside,
// and put back when the new one cannot take its place. A kill between the two
// renames leaves it aside, where finishInterruptedReplace finds it.
void replaceByTwoRenames(const QString& staged, const QString& target)
{
    const QString aside = target + kReplacedSuffix;
    const bool hadTarget = pathExists(target);
    if (hadTarget) {
        try {
            renameNoReplace(target, aside);
        } catch (const FileError& e) {
            if (e.kind() != FileErrorKind::crossDevice)
                throw;
            replaceWithoutMoving(staged, target);
            return;
        }
    }
    if (renameEntry(staged, target, 0) != 0) {
        const int error = errno;
        if (hadTarget && renameEntry(aside, target, 0) != 0)
            qCWarning(lcImport) << "The earlier bundle stays aside until the next import:" << aside;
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

void finishInterruptedReplace(const QString& target)
{
    // The new bundle was whole when it took this name: it is the one that counts.
    const QString incoming = target + kIncomingSuffix;
    if (pathExists(incoming))
        takePlace(incoming, target);
    // The earlier bundle set aside: with a bundle in its place again the
    // replace had ended but for this removal; without, it is put back.
    const QString aside = target + kReplacedSuffix;
    if (!pathExists(aside))
        return;
    if (pathExists(target))
        removePath(aside);
    else
        renameNoReplace(aside, target);
}

void moveIntoPlace(const QString& staged, const QString& target)
{
    finishInterruptedReplace(target);
    if (!pathExists(target)) {
        if (renameEntry(staged, target, RENAME_NOREPLACE) == 0)
            return;
        if (errno != EINVAL && errno != ENOSYS)
            throw systemError(target, "Could not move the bundle into place", errno);
    } else if (renameEntry(staged, target, RENAME_EXCHANGE) == 0) {
        try {
            removePath(staged); // now the earlier bundle
        } catch (const FileError& e) {
            // The new bundle is in place; the leftover is removed by the next import.
            qCWarning(lcImport) << "The replaced bundle stays until the next import:" << e.description();
        }
        return;
    } else if (errno == EXDEV) {
        replaceWithoutMoving(staged, target);
        return;
    } else if (errno != EINVAL && errno != ENOSYS) {
        throw systemError(target, "Could not replace the bundle", errno);
    }
    replaceByTwoRenames(staged, target);
}

} // namespace zuvo
