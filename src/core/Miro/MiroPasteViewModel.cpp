/*
 * Pastes Miro content into the document and keeps the images still to be fetched in outstanding_.
 * Pasting and resuming both add to that map and call startDownload, which cancels the current run
 * and starts one for everything still queued. Events update the progress and drop saved images
 * while a run goes on; its end checks the queue against the files on disk, sets the failures and
 * may ask for sign-in. Finishing sign-in restarts what remains. A failed image or a cancelled run
 * leaves its entries queued, so a later start tries them again.
 */
#include "core/Miro/MiroPasteViewModel.h"

#include "core/Document/BoardDocument.h"
#include "core/Miro/Assets/MiroAssetListing.h"
#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Assets/MiroImageFiles.h"
#include "core/Model/Error.h"

#include <algorithm>

namespace zuvo {

// index_ is built from the member assetsDirectory_, since the parameter has been moved from by
// then. This relies on assetsDirectory_ being declared before index_.
MiroPasteViewModel::MiroPasteViewModel(BoardDocument& document, std::optional<QString> assetsDirectory,
                                       std::shared_ptr<MiroAssetDownloading> downloader, QObject* parent)
    : BoardPasteModel(parent), document_(document), assetsDirectory_(std::move(assetsDirectory)),
      downloader_(std::move(downloader)),
      index_(assetsDirectory_ ? MiroAssetIndex(*assetsDirectory_) : MiroAssetIndex())
{
}

// The run shares ownership of its cancellation and downloader, so it can outlive the model;
// cancelling tells it to stop.
MiroPasteViewModel::~MiroPasteViewModel()
{
    if (task_)
        task_->cancel();
}

void MiroPasteViewModel::setIsSigningIn(bool value)
{
    if (isSigningIn_ == value)
        return;
    isSigningIn_ = value;
    emit isSigningInChanged();
}

void MiroPasteViewModel::setFailures(Failures value)
{
    if (failures_ == value)
        return;
    failures_ = std::move(value);
    emit failuresChanged();
}

void MiroPasteViewModel::setNeedsSignIn(bool value)
{
    if (needsSignIn_ == value)
        return;
    needsSignIn_ = value;
    emit needsSignInChanged();
}

void MiroPasteViewModel::setPasteError(std::optional<QString> value)
{
    if (pasteError_ == value)
        return;
    pasteError_ = std::move(value);
    emit pasteErrorChanged();
}

void MiroPasteViewModel::setIsDownloading(bool value)
{
    if (isDownloading_ == value)
        return;
    isDownloading_ = value;
    emit isDownloadingChanged();
}

void MiroPasteViewModel::setSavedCount(int value)
{
    if (savedCount_ == value)
        return;
    savedCount_ = value;
    emit savedCountChanged();
}

void MiroPasteViewModel::setTotalCount(int value)
{
    if (totalCount_ == value)
        return;
    totalCount_ = value;
    emit totalCountChanged();
}

void MiroPasteViewModel::setImageProgress(ImageProgress value)
{
    if (imageProgress_ == value)
        return;
    imageProgress_ = std::move(value);
    emit imageProgressChanged();
}

void MiroPasteViewModel::rebuildAssets()
{
    if (assetsDirectory_ && index_.relist(*assetsDirectory_))
        emit assetsChanged();
}

bool MiroPasteViewModel::showsBanner() const { return isDownloading_ || !failures_.empty() || pasteError_.has_value(); }

double MiroPasteViewModel::overallProgress() const
{
    if (totalCount_ < 1)
        return 0;
    double running = 0;
    for (const auto& [id, fraction] : imageProgress_)
        running += fraction;
    // Images absent from imageProgress_ count as done, failed ones included. With a total of 4 and
    // two running at 0.5 and 0.25, done is 4 - 2 + 0.75 = 2.75, which gives 0.6875.
    const double done = double(totalCount_) - double(imageProgress_.size()) + running;
    return std::min(1.0, done / double(totalCount_));
}

bool MiroPasteViewModel::canPaste() const { return downloader_ && assetsDirectory_; }

bool MiroPasteViewModel::paste(const QString& html, double x, double y)
{
    if (!canPaste())
        return false;
    std::vector<ImageResource> images;
    try {
        images = document_.pasteMiro(html, x, y);
    } catch (const Error& error) {
        setPasteError(QStringLiteral("Could not paste from Miro: ") + error.description());
        return false;
    }
    setPasteError(std::nullopt);
    // Only a paste sets this, so a run started by resumeMissingImages alone does not open sign-in
    // by itself. It stays set until a run finishes.
    promptsForSignIn_ = true;
    enqueue(images);
    return true;
}

void MiroPasteViewModel::resumeMissingImages()
{
    if (!canPaste())
        return;
    std::vector<ImageResource> missing;
    for (const BoardItem& item : document_.board().items) {
        if (!item.image || assets().files.count(item.image->resourceID))
            continue;
        ImageResource image = *item.image;
        // An image without a board ID of its own takes the one the whole board came from.
        if (image.boardID.isEmpty())
            image.boardID = document_.board().sourceBoardID;
        missing.push_back(std::move(image));
    }
    if (!missing.empty())
        enqueue(missing);
}

// Keyed by resource ID, so an image used by several items is queued once, with the last entry
// winning.
void MiroPasteViewModel::enqueue(const std::vector<ImageResource>& images)
{
    for (const ImageResource& image : images)
        outstanding_[image.resourceID] = image;
    startDownload();
}

void MiroPasteViewModel::startDownload()
{
    if (!canPaste() || outstanding_.empty())
        return;
    if (task_)
        task_->cancel(); // its result is dropped; its late events still apply
    std::vector<ImageResource> jobs;
    for (const auto& [id, image] : outstanding_)
        jobs.push_back(image);
    // Must be read before the flag is set below: a restart during a download keeps the saved
    // count. With 2 of 5 saved and 3 more pasted, 6 are outstanding and the total becomes 2 + 6 =
    // 8.
    if (!isDownloading_)
        setSavedCount(0);
    setIsDownloading(true);
    setTotalCount(savedCount_ + int(jobs.size()));
    // Carries over the fractions already reached, so restarting does not throw the shown progress
    // back to zero.
    ImageProgress progress;
    for (const auto& [id, image] : outstanding_) {
        const auto known = imageProgress_.find(id);
        progress[id] = known == imageProgress_.end() ? 0.0 : known->second;
    }
    setImageProgress(std::move(progress));
    task_ = std::make_shared<MiroCancellation>();
    run(QPointer<MiroPasteViewModel>(this), downloader_, std::move(jobs), *assetsDirectory_, task_);
}

// Parameters are taken by value because they must live in the coroutine's frame after
// startDownload has returned.
QCoro::Task<void> MiroPasteViewModel::run(QPointer<MiroPasteViewModel> model,
                                          std::shared_ptr<MiroAssetDownloading> downloader,
                                          std::vector<ImageResource> jobs, QString folder,
                                          std::shared_ptr<MiroCancellation> cancellation)
{
    // Holds the model weakly: a closed board's run does nothing more.
    MiroAssetEventHandler onEvent = [model](const QString& id, const MiroAssetEvent& event) {
        if (model)
            model->apply(id, event);
    };
    // Arguments are made before the co_await: g++ 12 mishandles temporaries
    // inside an awaited expression.
    QCoro::Task<MiroDownloadResult> downloading = downloader->download(jobs, folder, std::move(onEvent), cancellation);
    const MiroDownloadResult result = co_await std::move(downloading);
    // A replaced run must stop here: downloadFinished resets task_ and the downloading state,
    // which by now belong to the newer run.
    if (cancellation->isCancelled() || !model)
        co_return;
    model->downloadFinished(result.failures, result.needsSignIn, jobs);
}

void MiroPasteViewModel::apply(const QString& resourceID, const MiroAssetEvent& event)
{
    switch (event.kind) {
    case MiroAssetEvent::Kind::progress: {
        const auto entry = imageProgress_.find(resourceID);
        // Progress only moves up. With 0.6 held, an event of 0.4 is ignored, so neither a late
        // event nor a restarted fetch pulls it back. An image no longer in the map is ignored too.
        if (entry != imageProgress_.end() && event.fraction > entry->second) {
            entry->second = event.fraction;
            emit imageProgressChanged();
        }
        break;
    }
    case MiroAssetEvent::Kind::saved:
        rebuildAssets();
        // A cancelled run's late event and the new run may both report the same image; the erase
        // lets it count once.
        if (outstanding_.erase(resourceID) > 0) {
            ++savedCount_;
            emit savedCountChanged();
        }
        if (imageProgress_.erase(resourceID) > 0)
            emit imageProgressChanged();
        break;
    // The image stays in outstanding_, which is what lets a later start fetch it again.
    case MiroAssetEvent::Kind::failed:
        if (imageProgress_.erase(resourceID) > 0)
            emit imageProgressChanged();
        break;
    }
}

void MiroPasteViewModel::downloadFinished(const Failures& failures, bool needsSignIn,
                                          const std::vector<ImageResource>& jobs)
{
    rebuildAssets();
    // The files on disk decide what is finished, so an image that is there is dropped even if its
    // failure was reported.
    for (const QString& id : existingMiroImageIDs(*assetsDirectory_))
        outstanding_.erase(id);
    Failures kept;
    for (const auto& [id, message] : failures) {
        if (outstanding_.count(id))
            kept[id] = message;
    }
    // Gives a text to jobs that are neither on disk nor reported as failed, so none of them goes
    // missing from the failures.
    for (const ImageResource& job : jobs) {
        if (outstanding_.count(job.resourceID) && !kept.count(job.resourceID))
            kept[job.resourceID] = QStringLiteral("Download did not finish");
    }
    setFailures(std::move(kept));
    setNeedsSignIn(needsSignIn);
    if (needsSignIn_ && promptsForSignIn_)
        setIsSigningIn(true);
    promptsForSignIn_ = false;
    task_.reset();
    setIsDownloading(false);
    setImageProgress({});
}

void MiroPasteViewModel::signInFinished()
{
    setIsSigningIn(false);
    setFailures({});
    setNeedsSignIn(false);
    startDownload();
}

void MiroPasteViewModel::signInCancelled() { setIsSigningIn(false); }

// Keeps outstanding_, so startDownload can pick up the rest. With the downloading flag cleared,
// that start counts saved images from zero.
void MiroPasteViewModel::cancel()
{
    if (task_)
        task_->cancel();
    task_.reset();
    setIsDownloading(false);
    setImageProgress({});
}

BoardPasteModelFactory makeMiroPasteModelFactory(std::shared_ptr<MiroAssetDownloading> downloader)
{
    return [downloader](BoardDocument& document, const std::optional<QString>& assetsFolder) {
        return std::make_unique<MiroPasteViewModel>(document, assetsFolder, downloader);
    };
}

} // namespace zuvo
