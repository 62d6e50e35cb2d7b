#pragma once
// A failure of the library store: it cannot be opened, upgraded, read or written.
#include "core/Model/Error.h"

#include <exception>

namespace zuvo {

class StoreError : public Error {
public:
    explicit StoreError(QString message) : message_(std::move(message)) {}
    // The text of a failure of the database engine (or of anything else).
    static StoreError from(const std::exception& e);

    QString description() const override { return message_; }

private:
    QString message_;
};

} // namespace zuvo
