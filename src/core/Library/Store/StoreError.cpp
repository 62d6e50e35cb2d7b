/*
 * Turns a caught exception into a StoreError, preferring an Error's own description over what().
 */
#include "core/Library/Store/StoreError.h"

namespace zuvo {

StoreError StoreError::from(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return StoreError(error->description());
    return StoreError(QString::fromUtf8(e.what()));
}

} // namespace zuvo
