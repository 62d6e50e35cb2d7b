/*
 * Copies folder trees and single files without replacing what is already there. copyFolderTree
 * recurses through copyEntries, which hands each file to copyFileNoReplace; that fills a temporary
 * beside the target and moves it into place with renameNoReplace. Failures travel up as FileError,
 * and entries copied before one stay on disk; removePath can delete a file or a whole tree.
 */
#include "core/Model/FolderCopy.h"

#include "core/Model/FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace zuvo {

namespace {

// 1 MiB at a time, so memory use does not grow with the file.
constexpr qint64 kChunk = 1 << 20;

QString systemReason(const char* what, int error)
{
    return QString::fromLatin1(what) + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error))
        + QLatin1Char(')');
}

void copyEntries(const QString& from, const QString& to, const QString& skipFolder)
{
    // An unreadable folder would list as empty; refuse it rather than copy nothing.
    const QFileInfo info(from);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        throw FileError(from, QStringLiteral("Could not read the folder"));
    // Fails when the target exists, so a copy is never merged into an existing folder. Only the
    // last component is made; the folder above must be there.
    if (!QDir().mkdir(to))
        throw FileError(to, pathExists(to) ? QStringLiteral("The folder already exists")
                                           : QStringLiteral("Could not create the folder"));
    const QDir source(from);
    const QFileInfoList entries =
        source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Must come first, because isDir() and isFile() follow links and would copy what the link
        // points to.
        if (entry.isSymLink())
            continue;
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir()) {
            // skipFolder has to be in canonical form to match. The empty test matters because
            // canonicalFilePath() is itself empty for an entry that has vanished.
            if (!skipFolder.isEmpty() && entry.canonicalFilePath() == skipFolder)
                continue;
            copyEntries(entry.filePath(), target, skipFolder);
        } else if (entry.isFile()) {
            // The folder was new, so false here means something else put the name there during the
            // copy.
            if (!copyFileNoReplace(entry.filePath(), target))
                throw FileError(target, QStringLiteral("The file already exists"));
        }
        // Sockets, pipes and devices are not board content.
    }
}

} // namespace

bool pathExists(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, which still occupies the name.
    return info.exists() || info.isSymLink();
}

void copyFolderTree(const QString& from, const QString& to, const QString& skipFolder)
{
    copyEntries(from, to, skipFolder);
}

bool copyFileNoReplace(const QString& from, const QString& to)
{
    // Only spares a useless copy; the rename at the end is what decides.
    if (pathExists(to))
        return false;
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw FileError(from, QStringLiteral("Could not read the file (%1)").arg(source.errorString()));
    // Made in the target's own folder, since a rename cannot cross file systems. Until auto-remove
    // is turned off, a throw or an early return deletes it.
    QTemporaryFile temporary(QFileInfo(to).absolutePath() + QStringLiteral("/.zuvo-copy-XXXXXX"));
    if (!temporary.open())
        throw FileError(to, QStringLiteral("Could not write the file (%1)").arg(temporary.errorString()));
    QByteArray buffer;
    while (!source.atEnd()) {
        buffer = source.read(kChunk);
        if (buffer.isEmpty() && source.error() != QFileDevice::NoError)
            throw FileError(from, QStringLiteral("Could not read the file (%1)").arg(source.errorString()));
        if (temporary.write(buffer) != buffer.size())
            throw FileError(to, QStringLiteral("Could not write the file (%1)").arg(temporary.errorString()));
    }
    // Buffered bytes reach the system here, so a full disk may only show now, before the file gets
    // its final name.
    if (!temporary.flush())
        throw FileError(to, QStringLiteral("Could not write the file (%1)").arg(temporary.errorString()));
    // A QTemporaryFile is created for its owner alone; the copy takes the source's permissions
    // instead.
    temporary.setPermissions(source.permissions());
    temporary.close();
    try {
        renameNoReplace(temporary.fileName(), to);
    } catch (const FileError&) {
        if (pathExists(to))
            return false; // someone else put the file there meanwhile
        throw;
    }
    // The data now belongs to the target, so the destructor must no longer delete it.
    temporary.setAutoRemove(false);
    return true;
}

void renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // The kernel checks and moves in one step, so no other process can slip a file in between.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // File systems without the no-replace flag: check, then rename.
        if (pathExists(to))
            throw FileError(to, QStringLiteral("The target already exists"));
        if (::rename(source.constData(), target.constData()) == 0)
            return;
        error = errno;
    }
    // ENOTEMPTY is how a plain rename can report a target folder that has contents.
    if (error == EEXIST || error == ENOTEMPTY)
        throw FileError(to, QStringLiteral("The target already exists"));
    throw FileError(to, systemReason("Could not move into place", error));
}

void removePath(const QString& path)
{
    const QFileInfo info(path);
    // A path that is already gone is success, and a dangling link still goes on to be removed.
    if (!info.exists() && !info.isSymLink())
        return;
    // A link to a folder is removed as a link; removing recursively through it would empty the
    // folder it points to.
    const bool removed = (info.isDir() && !info.isSymLink()) ? QDir(path).removeRecursively() : QFile::remove(path);
    if (!removed)
        throw FileError(path, QStringLiteral("Could not remove"));
}

} // namespace zuvo
