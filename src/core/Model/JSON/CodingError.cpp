/*
 * Builds the one-line account of a failure: where it happened, then the message, with an empty
 * path shown as the top level.
 */
#include "core/Model/JSON/CodingError.h"

namespace zuvo {

QString DecodingError::description() const
{
    const QString where = path_.isEmpty() ? QStringLiteral("the top level") : path_;
    // Both values go in at once, so a "%2" inside the path is left alone.
    return QStringLiteral("The data couldn’t be read at %1: %2").arg(where, message_);
}

QString EncodingError::description() const
{
    const QString where = path_.isEmpty() ? QStringLiteral("the top level") : path_;
    return QStringLiteral("The data couldn’t be written at %1: %2").arg(where, message_);
}

} // namespace zuvo
