#pragma once
// Failures of reading and writing JSON: what went wrong and the path of keys and
// indexes that leads to the fault ("items[3].position").
#include "core/Model/Error.h"

namespace zuvo {

class DecodingError : public Error {
public:
    enum class Kind { keyNotFound, valueNotFound, typeMismatch, dataCorrupted };

    DecodingError(Kind kind, QString path, QString message)
        : kind_(kind), path_(std::move(path)), message_(std::move(message))
    {
    }
    Kind kind() const { return kind_; }
    const QString& path() const { return path_; }
    const QString& message() const { return message_; }
    QString description() const override;

private:
    Kind kind_;
    QString path_;
    QString message_;
};

class EncodingError : public Error {
public:
    EncodingError(QString path, QString message) : path_(std::move(path)), message_(std::move(message)) {}
    const QString& path() const { return path_; }
    const QString& message() const { return message_; }
    QString description() const override;

private:
    QString path_;
    QString message_;
};

} // namespace zuvo
