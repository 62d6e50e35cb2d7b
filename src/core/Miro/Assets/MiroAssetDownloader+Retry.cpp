#include "core/Miro/Assets/MiroAssetDownloader+Run.h"
#include "core/Miro/Transport/MiroWait.h"

namespace zuvo {

QCoro::Task<MiroResponse> MiroAssetDownloader::fetchWithRetry(MiroRequest request)
{
    // Thrown errors (time-outs, lost connections, cancellation) are never retried.
    for (const std::chrono::milliseconds delay : retryDelays_) {
        QCoro::Task<MiroResponse> fetching = transport_->fetch(request);
        MiroResponse response = co_await std::move(fetching);
        if (response.status != 429 && response.status < 500)
            co_return response;
        QCoro::Task<void> waiting = waitCancellably(delay, request.cancellation);
        co_await std::move(waiting);
    }
    QCoro::Task<MiroResponse> last = transport_->fetch(std::move(request));
    co_return co_await std::move(last);
}

} // namespace zuvo
