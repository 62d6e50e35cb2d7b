#pragma once
// A failure of the file system: what could not be done, and where.
#include "core/Model/Error.h"

namespace zuvo {

class FileError : public Error {
public:
    FileError(QString path, QString reason) : path_(std::move(path)), reason_(std::move(reason)) {}
    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }
    QString description() const override { return reason_ + QStringLiteral(": ") + path_; }

private:
    QString path_;
    QString reason_;
};

} // namespace zuvo
