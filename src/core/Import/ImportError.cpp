/*
 * Turns each failure kind into text, with the stored version number appearing for
 * unsupportedVersion alone.
 */
#include "core/Import/ImportError.h"

namespace zuvo {

QString ImportError::plainDescription() const
{
    // There is no default label, so a compiler that checks enum switches can point out a kind
    // added without a text.
    switch (kind_) {
    case Kind::unsupportedVersion:
        return QStringLiteral("unsupportedVersion(%1)").arg(version_);
    case Kind::missingPayload:
        return QStringLiteral("missingPayload");
    case Kind::invalidBase64:
        return QStringLiteral("invalidBase64");
    case Kind::invalidJSON:
        return QStringLiteral("invalidJSON");
    }
    // Reached only if kind_ holds a value outside the enumeration.
    return {};
}

QString ImportError::description() const
{
    switch (kind_) {
    case Kind::unsupportedVersion:
        return QStringLiteral("The Miro data uses format version %1, which Zuvo cannot read.").arg(version_);
    case Kind::missingPayload:
        return QStringLiteral("No Miro data was found in the clipboard content.");
    case Kind::invalidBase64:
        return QStringLiteral("The Miro data is damaged: its encoded block is not valid base64.");
    case Kind::invalidJSON:
        return QStringLiteral("The Miro data is damaged: it is not valid JSON or holds no list of widgets.");
    }
    return {};
}

} // namespace zuvo
