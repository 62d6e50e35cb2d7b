/*
 * Sorts system error numbers into the kinds callers branch on, and builds errors whose reason
 * joins the failed action with the system's own text.
 */
#include "core/Model/Files/FileError.h"

#include <cerrno>
#include <cstring>

namespace zuvo {

FileErrorKind fileErrorKind(int systemError)
{
    switch (systemError) {
    case EEXIST:
    // Renaming a folder onto one that has entries may report this instead of EEXIST; both mean the
    // name is taken.
    case ENOTEMPTY:
        return FileErrorKind::exists;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileErrorKind::permission;
    case ENOENT:
    case ENOTDIR:
        return FileErrorKind::notFound;
    case ENOSPC:
    case EDQUOT:
        return FileErrorKind::noSpace;
    case EXDEV:
        return FileErrorKind::crossDevice;
    default:
        return FileErrorKind::other;
    }
}

FileError FileError::fromSystem(QString path, const QString& what, int systemError)
{
    const QString reason = what + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(systemError))
                           + QLatin1Char(')');
    return FileError(std::move(path), reason, fileErrorKind(systemError));
}

} // namespace zuvo
