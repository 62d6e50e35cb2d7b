/*
 * Fetches again after status 429 or 500 and above, waiting one entry of retryDelays_ each time.
 * Two delays allow three fetches, and the last response is returned whatever its status.
 */
#include "core/Miro/MiroAssetDownloader+Run.h"
#include "core/Miro/MiroWait.h"

namespace zuvo {

QCoro::Task<MiroResponse> MiroAssetDownloader::fetchWithRetry(MiroRequest request)
{
    // Thrown errors (time-outs, lost connections, cancellation) are never retried.
    for (const std::chrono::milliseconds delay : retryDelays_) {
        MiroResponse response = co_await transport_->fetch(request);
        if (response.status != 429 && response.status < 500)
            co_return response;
        co_await waitCancellably(delay, request.cancellation);
    }
    co_return co_await transport_->fetch(std::move(request));
}

} // namespace zuvo
