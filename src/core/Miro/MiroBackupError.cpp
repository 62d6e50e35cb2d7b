/*
 * Turns a failure kind into the text the user reads; only listingFailed adds the stored message.
 * The empty text after the switch covers a value outside the enum.
 */
#include "core/Miro/MiroBackupError.h"

namespace zuvo {

QString MiroBackupError::description() const
{
    switch (kind_) {
    case Kind::listingFailed:
        return QStringLiteral("Miro listing failed: ") + message_;
    case Kind::signInNeeded:
        return QStringLiteral("Sign in to Miro again, then retry.");
    case Kind::noAccess:
        return QStringLiteral("Miro did not open this board.");
    case Kind::nothingCopied:
        return QStringLiteral("Nothing could be copied. The board may be empty or still loading.");
    }
    return {};
}

} // namespace zuvo
