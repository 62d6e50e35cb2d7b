#pragma once
// A failure of the file system: what could not be done, where, and of which
// kind, so callers can tell a name already taken from a full disk.
#include "core/Model/Error.h"

namespace zuvo {

enum class FileErrorKind {
    exists,      // the name is taken
    permission,  // not allowed (access rights, read-only file system)
    notFound,    // the file or a folder above it is missing
    noSpace,     // the disk or the quota is full
    crossDevice, // the file system will not move it there by a rename (EXDEV)
    other,
};

// The kind of a system error number (errno).
FileErrorKind fileErrorKind(int systemError);

class FileError : public Error {
public:
    FileError(QString path, QString reason, FileErrorKind kind = FileErrorKind::other)
        : path_(std::move(path)), reason_(std::move(reason)), kind_(kind)
    {
    }
    // "<what> (<the system's reason>)", of the kind of that error number.
    static FileError fromSystem(QString path, const QString& what, int systemError);

    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }
    FileErrorKind kind() const { return kind_; }
    // The same failure reported at another path (a folder's final name in
    // place of the temporary one it was built under).
    FileError withPath(QString path) const { return FileError(std::move(path), reason_, kind_); }
    QString description() const override { return reason_ + QStringLiteral(": ") + path_; }

private:
    QString path_;
    QString reason_;
    FileErrorKind kind_;
};

} // namespace zuvo
