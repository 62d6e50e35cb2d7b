#pragma once
// Fetches the original files of Miro images into a folder: board by board, one
// metadata request per chunk of 20 ids, then at most four image downloads at a
// time; 429 and 5xx answers are tried again after the retry delays. A missing
// or refused session stops the work and asks for a sign-in. Bodies stream into
// "<id>.part" with a size cap and are moved into place only when their bytes
// are an image. Main thread; holds no state between calls.
#include "core/Miro/Assets/MiroAssetDownloading.h"
#include "core/Miro/Assets/MiroImageFiles.h"
#include "core/Miro/Transport/MiroService.h"
#include "core/Miro/Transport/MiroSessionProviding.h"
#include "core/Miro/Transport/MiroTransport.h"

#include <chrono>
#include <memory>
#include <vector>

namespace zuvo {

class MiroAssetDownloader : public MiroAssetDownloading, public std::enable_shared_from_this<MiroAssetDownloader> {
public:
    static constexpr std::size_t chunkSize = 20;
    static constexpr std::size_t maxConcurrentImages = 4;

    // A chunk's metadata answer is kept in memory up to this size; real ones
    // for 20 images take a few kilobytes.
    static constexpr qint64 maxMetadataBytes = qint64(4) * 1024 * 1024;

    using Delays = std::vector<std::chrono::milliseconds>;
    static Delays standardRetryDelays() { return {std::chrono::seconds(1), std::chrono::seconds(4)}; }

    MiroAssetDownloader(std::shared_ptr<MiroTransport> transport, std::shared_ptr<MiroSessionProviding> session,
                        Delays retryDelays = standardRetryDelays(), MiroService service = MiroService::fromSettings(),
                        qint64 maxImageBytes = MiroRequest::defaultMaxBodyBytes);

    QCoro::Task<MiroDownloadResult> download(std::vector<ImageResource> images, QString folder,
                                             MiroAssetEventHandler onEvent,
                                             std::shared_ptr<MiroCancellation> cancellation) override;

    const MiroService& service() const { return service_; }

private:
    struct Run;
    struct ImageGroup;
    struct Failure {
        QString message;
        bool isAuth = false;
    };
    struct ImageOutcome {
        QString id;
        std::optional<Failure> failure;
    };

    QCoro::Task<void> fetchChunk(std::shared_ptr<Run> run, QString boardID, std::vector<QString> ids);
    QCoro::Task<void> runImageTasks(std::shared_ptr<Run> run, std::vector<QString> ids, MiroMetadata metadata);
    QCoro::Task<ImageOutcome> fetchImage(std::shared_ptr<Run> run, QString id, std::optional<JSONValue> record);
    QCoro::Task<MiroResponse> fetchWithRetry(MiroRequest request);

    std::shared_ptr<MiroTransport> transport_;
    std::shared_ptr<MiroSessionProviding> session_;
    Delays retryDelays_;
    MiroService service_;
    qint64 maxImageBytes_;
};

} // namespace zuvo
