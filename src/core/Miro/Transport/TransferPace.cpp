#include "core/Miro/Transport/TransferPace.h"

namespace zuvo {

bool TransferPace::tooSlowAfterTick(qint64 receivedSoFar, qint64 minimumBytes)
{
    totals_.push_back(receivedSoFar);
    if (totals_.size() <= std::size_t(ticksPerWindow))
        return false; // not a whole window yet
    // The oldest total is one window old.
    const qint64 moved = receivedSoFar - totals_.front();
    totals_.pop_front();
    return moved < minimumBytes;
}

} // namespace zuvo
