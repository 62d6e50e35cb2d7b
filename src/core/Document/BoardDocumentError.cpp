/*
 * Turns the error's kind into translated text for display; a value outside the switch gives an
 * empty string.
 */
#include "core/Document/BoardDocumentError.h"

#include <QCoreApplication>

namespace zuvo {

QString BoardDocumentError::description() const
{
    switch (kind_) {
    case Kind::noFreeItemIDs:
        return QCoreApplication::translate("BoardDocument", "The board has no free item ids left.");
    }
    return {};
}

} // namespace zuvo
