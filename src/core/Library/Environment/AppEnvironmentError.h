#pragma once
// Why the application could not start: its library cannot be opened or it has
// no place for its boards. The text is shown in a dialog and on standard error.
#include "core/Model/Error.h"

namespace zuvo {

class AppEnvironmentError : public Error {
public:
    explicit AppEnvironmentError(QString message) : message_(std::move(message)) {}
    QString description() const override { return message_; }

private:
    QString message_;
};

} // namespace zuvo
