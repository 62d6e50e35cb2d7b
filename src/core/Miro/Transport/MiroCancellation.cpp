/*
 * Sets the flag before signalling, so a slot connected to cancelled() already sees isCancelled()
 * as true and check() throws.
 */
#include "core/Miro/Transport/MiroCancellation.h"

#include "core/Miro/Transport/MiroTransportError.h"

namespace zuvo {

void MiroCancellation::cancel()
{
    if (cancelled_)
        return;
    cancelled_ = true;
    emit cancelled();
}

void MiroCancellation::check() const
{
    if (cancelled_)
        throw MiroTransportError(MiroTransportError::Kind::cancelled);
}

} // namespace zuvo
