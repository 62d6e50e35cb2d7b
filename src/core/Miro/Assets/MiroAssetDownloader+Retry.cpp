#include "core/Miro/Assets/MiroAssetDownloader+Run.h"
#include "core/Miro/Transport/MiroWait.h"

#include <algorithm>
#include <chrono>

namespace zuvo {

namespace {

// The wait before the next attempt, no longer than the request's time left:
// once that is up, the next fetch ends at once.
std::chrono::milliseconds cappedDelay(std::chrono::milliseconds delay, const MiroRequest& request)
{
    if (request.maxDuration.count() <= 0 || !request.startedAt)
        return delay;
    using namespace std::chrono;
    const auto left = request.maxDuration - duration_cast<milliseconds>(steady_clock::now() - *request.startedAt);
    return std::clamp(left, milliseconds(0), delay);
}

} // namespace

QCoro::Task<MiroResponse> MiroAssetDownloader::fetchWithRetry(MiroRequest request)
{
    // One time bound over every attempt and wait: a slow answer tried again
    // gets no fresh time.
    if (request.maxDuration.count() > 0 && !request.startedAt)
        request.startedAt = std::chrono::steady_clock::now();
    // Thrown errors (time-outs, lost connections, cancellation) are never retried.
    for (const std::chrono::milliseconds delay : retryDelays_) {
        QCoro::Task<MiroResponse> fetching = transport_->fetch(request);
        MiroResponse response = co_await std::move(fetching);
        if (response.status != 429 && response.status < 500)
            co_return response;
        QCoro::Task<void> waiting = waitCancellably(cappedDelay(delay, request), request.cancellation);
        co_await std::move(waiting);
    }
    QCoro::Task<MiroResponse> last = transport_->fetch(std::move(request));
    co_return co_await std::move(last);
}

} // namespace zuvo
