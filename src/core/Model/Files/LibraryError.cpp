/*
 * Turns a library failure's code into a sentence for the user, setting the stored argument into
 * the text for the two codes that carry one.
 */
#include "core/Model/Files/LibraryError.h"

namespace zuvo {

QString LibraryError::description() const
{
    switch (code_) {
    case Code::bundleMissing:
        return QStringLiteral("The files for ") + argument_ + QStringLiteral(" are missing from disk.");
    case Code::notABoardBundle:
        return argument_ + QStringLiteral(" is not a Zuvo board folder.");
    case Code::emptyName:
        return QStringLiteral("Enter a name.");
    case Code::notFound:
        return QStringLiteral("That item no longer exists.");
    case Code::noTable:
        return QStringLiteral("No table on the clipboard.");
    case Code::notATableCSV:
        return QStringLiteral("This file is not a Miro table export.");
    case Code::emptyTable:
        return QStringLiteral("This file has no rows.");
    }
    // Every enumerator returns above, so an empty text comes only from a value outside the enum.
    return {};
}

} // namespace zuvo
