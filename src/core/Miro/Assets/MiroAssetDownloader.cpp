/*
 * Runs a whole download call: it drops images that already have a file, groups the rest by board,
 * gets the session cookie, and works through the boards in chunks, one after another. A shared run
 * object carries the cookie, the cancellation and the growing result through every step.
 * Cancellation and a needed sign-in are tested between chunks, so a stopped run returns what it
 * has gathered so far. Leftover part files are cleared last, when none of this run's downloads is
 * still writing.
 */
#include "core/Miro/Assets/MiroAssetDownloader.h"

#include "core/Miro/Assets/MiroAssetDownloader+Run.h"
#include "core/Miro/Assets/MiroImageFiles.h"
#include "core/Miro/Transport/MiroCancellation.h"

#include <QDir>

#include <algorithm>
#include <set>

namespace zuvo {

namespace {

// Pending images by board id, each board's ids in their given order.
std::map<QString, std::vector<QString>> groupByBoard(const std::vector<ImageResource>& pending)
{
    std::map<QString, std::vector<QString>> groups;
    for (const ImageResource& image : pending)
        groups[image.boardID].push_back(image.resourceID);
    return groups;
}

// Sorting puts equal ids side by side so that unique can drop the repeats; otherwise one id could
// be downloaded twice at the same time into the same part file. With 45 distinct ids and size 20,
// the chunks start at 0, 20 and 40 and hold 20, 20 and 5 ids. The size must not be zero, or the
// loop would never advance.
std::vector<std::vector<QString>> chunksOf(std::vector<QString> ids, std::size_t size)
{
    std::sort(ids.begin(), ids.end()); // as texts, code unit by code unit
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<std::vector<QString>> chunks;
    for (std::size_t at = 0; at < ids.size(); at += size)
        chunks.emplace_back(ids.begin() + at, ids.begin() + std::min(ids.size(), at + size));
    return chunks;
}

} // namespace

MiroAssetDownloader::MiroAssetDownloader(std::shared_ptr<MiroTransport> transport,
                                         std::shared_ptr<MiroSessionProviding> session, Delays retryDelays,
                                         MiroService service, qint64 maxImageBytes,
                                         std::chrono::milliseconds maxImageDuration)
    : transport_(std::move(transport)), session_(std::move(session)), retryDelays_(std::move(retryDelays)),
      service_(std::move(service)), maxImageBytes_(maxImageBytes), maxImageDuration_(maxImageDuration)
{
}

void MiroAssetDownloader::removeStaleParts(const Run& run, const std::vector<ImageResource>& images) const
{
    // A cancelled run may be followed at once by another one into the same
    // folder, whose downloads these files could be.
    if (run.cancellation->isCancelled())
        return;
    // Holds the ids of all images asked for, including those skipped because their file exists,
    // since these can have leftovers too. Part files of other ids are not touched.
    std::set<QString> ids;
    for (const ImageResource& image : images)
        ids.insert(image.resourceID);
    QDir folder(run.folder);
    const QString suffix = partFileName(QString());
    const std::set<QString> finished = existingMiroImageIDs(run.folder);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.endsWith(suffix))
            continue;
        // "<id>.<ext>.part", left by a download that was killed; and "<id>.part"
        // as earlier versions named it, which then also named a finished
        // picture of extension "part": that one goes only once its picture
        // stands under another name.
        const QString unfinished = name.chopped(suffix.size());
        // "abc.png.part" becomes "abc.png", whose dot at 3 gives the id "abc", and being asked for
        // is enough to remove it. "abc.part" becomes "abc" with no dot, so "abc" must also be
        // among the finished pictures.
        const qsizetype dot = unfinished.lastIndexOf(QLatin1Char('.'));
        const bool ours = dot > 0 ? ids.count(unfinished.left(dot)) > 0
                                  : ids.count(unfinished) > 0 && finished.count(unfinished) > 0;
        if (ours)
            folder.remove(name);
    }
}

QCoro::Task<MiroDownloadResult> MiroAssetDownloader::download(std::vector<ImageResource> images, QString folder,
                                                              MiroAssetEventHandler onEvent,
                                                              std::shared_ptr<MiroCancellation> cancellation)
{
    const auto self = weak_from_this().lock(); // when shared, alive until the run returns
    auto run = std::make_shared<Run>();
    run->folder = folder;
    run->onEvent = std::move(onEvent);
    // A caller may pass no cancellation; a fresh one takes its place, so later steps can use the
    // pointer without testing it.
    run->cancellation = cancellation ? std::move(cancellation) : std::make_shared<MiroCancellation>();

    const std::set<QString> existing = existingMiroImageIDs(folder);
    std::vector<ImageResource> pending;
    // An image that already has a file is passed over silently: it gets no event and is not listed
    // as saved.
    for (const ImageResource& image : images) {
        if (!existing.count(image.resourceID))
            pending.push_back(image);
    }
    const auto groups = groupByBoard(pending);
    // This comes before the cookie is asked for, so a call with nothing to fetch succeeds without
    // a session.
    if (groups.empty()) {
        removeStaleParts(*run, images);
        co_return run->result;
    }

    QCoro::Task<std::optional<QString>> asking = session_->cookieHeader();
    const std::optional<QString> cookie = co_await std::move(asking);
    if (!cookie) {
        run->result.needsSignIn = true;
        for (const ImageResource& image : pending)
            run->result.failures[image.resourceID] = QStringLiteral("Not signed in to Miro");
        co_return run->result;
    }
    run->cookie = *cookie;
    QDir().mkpath(folder); // a failure shows in each image's write
    // Held in the coroutine's frame until it returns, so it spans the requests of every chunk.
    const std::shared_ptr<void> connections = transport_->beginRun();

    QCoro::Task<void> working = fetchGroups(run, groups);
    co_await std::move(working);
    removeStaleParts(*run, images);
    co_return run->result;
}

// The groups are taken by value, so the board id and ids the loops refer to stay valid while the
// coroutine is suspended. Chunks not reached after a cancel or a refused session leave no entry in
// the result.
QCoro::Task<void> MiroAssetDownloader::fetchGroups(std::shared_ptr<Run> run,
                                                   std::map<QString, std::vector<QString>> groups)
{
    for (const auto& [boardID, ids] : groups) {
        for (std::vector<QString>& chunk : chunksOf(ids, chunkSize)) {
            if (run->cancellation->isCancelled())
                co_return;
            QCoro::Task<void> fetching = fetchChunk(run, boardID, std::move(chunk));
            co_await std::move(fetching);
            if (run->result.needsSignIn)
                co_return;
        }
    }
}

} // namespace zuvo
