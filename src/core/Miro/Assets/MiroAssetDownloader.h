#pragma once
// Fetches the original files of Miro images into a folder: board by board, one
// metadata request per chunk of 20 ids, then at most four image downloads at a
// time; 429 and 5xx answers are tried again after the retry delays. A missing
// or refused session stops the work and asks for a sign-in. Bodies stream into
// the final name followed by ".part" ("<id>.png.part") with a size cap and a
// time bound over all attempts of a picture, and are moved into place only
// when they are a whole picture; a finished run removes the ".part" files its
// images left behind earlier. Main thread; holds no state between calls.
#include "core/Miro/Assets/MiroAssetDownloading.h"
#include "core/Miro/Assets/MiroImageFiles.h"
#include "core/Miro/Transport/MiroService.h"
#include "core/Miro/Transport/MiroSessionProviding.h"
#include "core/Miro/Transport/MiroTransport.h"

#include <chrono>
#include <map>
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
    // One picture's fetch ends after this long, its retries and their waits
    // included, however steadily its body trickles in: 256 MiB at the cap would need about 450 KB/s, a 20 MB
    // photo about 35 KB/s.
    static constexpr std::chrono::milliseconds defaultMaxImageDuration{10 * 60 * 1000};

    using Delays = std::vector<std::chrono::milliseconds>;
    static Delays standardRetryDelays() { return {std::chrono::seconds(1), std::chrono::seconds(4)}; }

    MiroAssetDownloader(std::shared_ptr<MiroTransport> transport, std::shared_ptr<MiroSessionProviding> session,
                        Delays retryDelays = standardRetryDelays(), MiroService service = MiroService::fromSettings(),
                        qint64 maxImageBytes = MiroRequest::defaultMaxBodyBytes,
                        std::chrono::milliseconds maxImageDuration = defaultMaxImageDuration);

    QCoro::Task<MiroDownloadResult> download(std::vector<ImageResource> images, QString folder,
                                             MiroAssetEventHandler onEvent,
                                             std::shared_ptr<MiroCancellation> cancellation) override;

    const MiroService& service() const { return service_; }

    // "<final name>.part": where a download waits until it is whole.
    static QString partFileName(const QString& finalName);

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

    QCoro::Task<void> fetchGroups(std::shared_ptr<Run> run, std::map<QString, std::vector<QString>> groups);
    QCoro::Task<void> fetchChunk(std::shared_ptr<Run> run, QString boardID, std::vector<QString> ids);
    QCoro::Task<void> runImageTasks(std::shared_ptr<Run> run, std::vector<QString> ids, MiroMetadata metadata);
    QCoro::Task<ImageOutcome> fetchImage(std::shared_ptr<Run> run, QString id, std::optional<JSONValue> record);
    QCoro::Task<MiroResponse> fetchWithRetry(MiroRequest request);
    void removeStaleParts(const Run& run, const std::vector<ImageResource>& images) const;

    std::shared_ptr<MiroTransport> transport_;
    std::shared_ptr<MiroSessionProviding> session_;
    Delays retryDelays_;
    MiroService service_;
    qint64 maxImageBytes_;
    std::chrono::milliseconds maxImageDuration_;
};

} // namespace zuvo
