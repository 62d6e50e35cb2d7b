/*
 * Takes captured boards off the job queue one by one and completes their images while the capture
 * loop goes on with the next board. For each job it counts the images already on disk, runs the
 * download and writes a final record: done, incomplete with the failed ids, or failed when the
 * library throws. A download that needs a sign-in only sets a flag in the ledger, which stops the
 * capture loop and turns into an error here once the queue is empty.
 */
#include "core/Backup/MiroBackupRunner.h"
#include "core/Miro/MiroBackupError.h"
#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Assets/MiroImageFiles.h"

#include <QFile>
#include <QFileInfo>

#include <set>

namespace zuvo {

namespace {

// The images go into the bundle's own folder: a link (or a file) found in its
// place is taken away, the entry alone, so nothing is written where it points.
void keepOwnAssetsFolder(const QString& assets)
{
    // exists and isDir look at a link's target, so a dangling link would seem absent and a link to
    // a folder would pass as a folder; isSymLink catches both.
    const QFileInfo info(assets);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        QFile::remove(assets);
}

} // namespace

QCoro::Task<void> MiroBackupRunner::imagePass(std::shared_ptr<BackupLedger> ledger,
                                              std::shared_ptr<ImageJobQueue> queue, MiroBackupCallbacks callbacks,
                                              std::shared_ptr<MiroCancellation> cancellation) const
{
    for (;;) {
        // The state is tested again after each wake, because finish and a cancellation wake the
        // reader without a job.
        while (queue->isEmpty() && !queue->isFinished() && !cancellation->isCancelled())
            co_await queue->arrivals().wait();
        cancellation->check();
        std::optional<ImageJob> job = queue->take();
        if (!job) {
            // Raised only when no job is left, so the boards captured before still get their turn.
            if (ledger->needsSignIn())
                throw MiroBackupError::signInNeeded();
            co_return;
        }
        QCoro::Task<void> completing = completeImages(std::move(*job), ledger, callbacks, cancellation);
        co_await std::move(completing);
    }
}

QCoro::Task<void> MiroBackupRunner::completeImages(ImageJob job, std::shared_ptr<BackupLedger> ledger,
                                                   MiroBackupCallbacks callbacks,
                                                   std::shared_ptr<MiroCancellation> cancellation) const
{
    const QString assets = job.bundle + QStringLiteral("/assets");
    keepOwnAssetsFolder(assets);
    // A set, so shared images count once: items with the ids a, b, a give a total of 2, and with a
    // on disk the tally starts at 1.
    std::set<QString> wanted;
    for (const ImageResource& image : job.images)
        wanted.insert(image.resourceID);
    const std::set<QString> onDisk = existingMiroImageIDs(assets);
    auto tally = std::make_shared<MiroImageProgress>();
    tally->title = job.board.title;
    tally->total = static_cast<int>(wanted.size());
    for (const QString& id : wanted)
        tally->done += onDisk.count(id) ? 1 : 0;
    const auto report = callbacks.onImageProgress;
    if (report)
        report(*tally);

    MiroAssetEventHandler note = [tally, report](const QString&, const MiroAssetEvent& event) {
        if (event.kind == MiroAssetEvent::Kind::progress)
            return;
        // A failed image moves the tally on as well. With 3 images and 1 on disk, two events reach
        // 3 of 3, and a further one changes nothing.
        tally->done = std::min(tally->done + 1, tally->total);
        if (report)
            report(*tally);
    };
    QCoro::Task<MiroDownloadResult> downloading = downloader->download(job.images, assets, std::move(note),
                                                                       cancellation);
    const MiroDownloadResult result = co_await std::move(downloading);
    // After a cancellation no final record is written; the one from the capture loop stands.
    cancellation->check();

    MiroBackupRecord record = job.record;
    record.missingImages.clear();
    record.error.reset();
    for (const auto& [id, message] : result.failures) {
        record.missingImages.push_back(id);
        // The smallest message in string order is kept, whatever order the failures come in:
        // "timeout" and "not found" give "not found".
        if (!record.error || message < *record.error)
            record.error = message;
    }
    record.status = result.failures.empty() ? MiroBackupStatus::done : MiroBackupStatus::incomplete;
    try {
        // The capture loop made this call before the images were there. An error now outranks the
        // image result, though the missing ids stay in the record.
        library->upsertBackup(job.bundle, job.board.id, job.board.spaceName);
    } catch (const Error& e) {
        record.status = MiroBackupStatus::failed;
        record.error = e.description();
    }
    ledger->record(record);
    if (report)
        report(std::nullopt);
    if (result.needsSignIn)
        ledger->setNeedsSignIn(true);
}

} // namespace zuvo
