#pragma once
// The failures of listing and capturing Miro boards, with the texts the user
// reads. Thrown by the web driver and the backup runner.
#include "core/Model/Error.h"

#include <QString>

namespace zuvo {

class MiroBackupError : public Error {
public:
    enum class Kind { listingFailed, signInNeeded, noAccess, nothingCopied };

    static MiroBackupError listingFailed(QString message) { return {Kind::listingFailed, std::move(message)}; }
    static MiroBackupError signInNeeded() { return {Kind::signInNeeded, {}}; }
    static MiroBackupError noAccess() { return {Kind::noAccess, {}}; }
    static MiroBackupError nothingCopied() { return {Kind::nothingCopied, {}}; }

    Kind kind() const { return kind_; }
    // The listing's own message; empty for the other cases.
    const QString& message() const { return message_; }
    QString description() const override;

    bool operator==(const MiroBackupError& other) const { return kind_ == other.kind_ && message_ == other.message_; }

private:
    MiroBackupError(Kind kind, QString message) : kind_(kind), message_(std::move(message)) {}

    Kind kind_;
    QString message_;
};

} // namespace zuvo
