/*
 * Turns one chunk of image ids into saved files or recorded failures: one metadata request covers
 * the whole chunk, then each id gets its own download, with a bounded number in flight. If the
 * metadata step fails, the chunk ends there with the same message for every id. Otherwise the
 * downloads put their outcomes in a shared queue, and a single loop takes them out to update the
 * run's result and send events.
 */
#include "core/Miro/Assets/MiroAssetDownloader+Run.h"
#include "core/Miro/Transport/MiroNotifier.h"
#include "core/Model/Error.h"

#include <qcoro/qcorosignal.h>

#include <deque>

namespace zuvo {

// Finished image downloads waiting for the chunk loop, and the signal that wakes it.
struct MiroAssetDownloader::ImageGroup {
    std::deque<ImageOutcome> finished;
    MiroNotifier wake;
};

QCoro::Task<void> MiroAssetDownloader::fetchChunk(std::shared_ptr<Run> run, QString boardID, std::vector<QString> ids)
{
    // Records the message in the result alone; no failed event is sent, unlike for a single image
    // in runImageTasks. It reads ids by reference, so it must not be called once they are moved
    // out below.
    auto failChunk = [&](const QString& message) {
        for (const QString& id : ids)
            run->result.failures[id] = message;
    };
    const std::optional<QUrl> url = miroMetadataURL(service_, boardID, ids);
    if (!url) {
        failChunk(QStringLiteral("Invalid board id"));
        co_return;
    }
    MiroRequest request;
    request.url = *url;
    request.cookie = run->cookie;
    request.maxBodyBytes = maxMetadataBytes;
    request.cancellation = run->cancellation;
    MiroResponse response;
    try {
        QCoro::Task<MiroResponse> fetching = fetchWithRetry(std::move(request));
        response = co_await std::move(fetching);
    } catch (...) {
        failChunk(describeFailure(std::current_exception()));
        co_return;
    }
    if (response.status == 401 || response.status == 403) {
        run->result.needsSignIn = true;
        failChunk(QStringLiteral("Miro refused the session"));
        co_return;
    }
    if (response.status < 200 || response.status > 299) {
        failChunk(QStringLiteral("Miro metadata HTTP ") + QString::number(response.status));
        co_return;
    }
    QCoro::Task<void> images = runImageTasks(run, std::move(ids), parseMiroMetadata(response.data));
    co_await std::move(images);
}

QCoro::Task<void> MiroAssetDownloader::runImageTasks(std::shared_ptr<Run> run, std::vector<QString> ids,
                                                     MiroMetadata metadata)
{
    // Shared with the callbacks, so the queue outlives any download that has yet to report.
    auto group = std::make_shared<ImageGroup>();
    std::size_t next = 0;
    std::size_t running = 0;
    // Each download runs on its own and queues its outcome; this loop alone
    // touches the result and sends the saved and failed events, one at a time.
    auto start = [&] {
        const QString id = ids[next++];
        ++running;
        const auto found = metadata.find(id);
        std::optional<JSONValue> record;
        if (found != metadata.end())
            record = found->second;
        QCoro::connect(fetchImage(run, id, std::move(record)), &group->wake, [group](ImageOutcome outcome) {
            group->finished.push_back(std::move(outcome));
            group->wake.fire();
        });
    };
    while (next < ids.size() && running < maxConcurrentImages)
        start();
    while (running > 0) {
        // The queue is tested before waiting, so an outcome that came in while the loop was busy
        // is not missed, and a wake with nothing queued just waits again.
        while (group->finished.empty())
            co_await group->wake.wait();
        const ImageOutcome outcome = std::move(group->finished.front());
        group->finished.pop_front();
        --running;
        if (!outcome.failure) {
            run->result.saved.push_back(outcome.id);
            run->send(outcome.id, MiroAssetEvent::saved());
        } else {
            run->result.failures[outcome.id] = outcome.failure->message;
            if (outcome.failure->isAuth)
                run->result.needsSignIn = true;
            run->send(outcome.id, MiroAssetEvent::failed());
        }
        // Each finished download makes room for one more: of 20 ids four start at once, and the
        // fifth starts when one of those ends. After a cancel or a refused session the running
        // ones are still drained, while ids not yet started get neither a result entry nor an
        // event.
        if (next < ids.size() && !run->cancellation->isCancelled() && !run->result.needsSignIn)
            start();
    }
}

} // namespace zuvo
