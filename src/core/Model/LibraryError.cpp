/*
 * Builds the text of a library error from its code, with the stored argument in front.
 */
#include "core/Model/LibraryError.h"

namespace zuvo {

QString LibraryError::description() const
{
    switch (code_) {
    case Code::notABoardBundle:
        return argument_ + QStringLiteral(" is not a Zuvo board folder.");
    }
    return {};
}

} // namespace zuvo
