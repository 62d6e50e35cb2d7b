#pragma once
// A page script that threw, answered with something unusable, or did not
// answer in time. The message is the script's own (or says which of these it
// was); it never holds cookie values, which no page script reads.
#include "core/Model/Error.h"

#include <QString>

namespace zuvo {

class MiroPageScriptError : public Error {
public:
    explicit MiroPageScriptError(QString message) : message_(std::move(message)) {}
    const QString& message() const { return message_; }
    QString description() const override { return message_; }

private:
    QString message_;
};

} // namespace zuvo
