/*
 * Runs one backup: it loads or starts the manifest, marks the boards not yet done as pending, then
 * drives a capture loop and an image pass that share one ledger and one job queue. Both are
 * coroutines that take turns when one of them waits. Closing the queue after the loop lets the
 * pass come to its end. How the loop ended decides whether the pass works off the remaining jobs
 * or is stopped, and which error the caller sees.
 */
#include "core/Backup/MiroBackupRunner.h"

#include "core/Backup/Log/BackupLog.h"
#include "core/Miro/MiroBackupError.h"
#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Model/Files/AtomicFile.h"
#include "core/Model/Files/FolderCopy.h"

#include <algorithm>
#include <exception>

namespace zuvo {

const QString MiroBackupRunner::rootName = QStringLiteral("Zuvo Backup");

MiroBackupManifest MiroBackupRunner::loadManifest(const QString& root, const QDateTime& now, QString* notice)
{
    const QString path = root + QLatin1Char('/') + MiroBackupManifest::fileName;
    if (!pathExists(path))
        return MiroBackupManifest{now, {}};
    try {
        return MiroBackupManifest::decode(readWholeFile(path));
    } catch (const Error& e) {
        qCWarning(lcBackup) << "The manifest is set aside and a new one started:" << e.description();
    }
    // The history in it is the user's: it is set aside, never overwritten.
    const QString stamp = now.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString kept = path + QStringLiteral(".unreadable-") + stamp;
    // A taken name gets a counter that starts at 2, so a second file set aside within the same
    // second ends in "Z-2".
    for (int n = 2; pathExists(kept); ++n)
        kept = path + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    // An error thrown here ends the run before the save in run could write over the old file.
    renameNoReplace(path, kept);
    if (notice)
        *notice = QStringLiteral("The earlier manifest.json could not be read. It was kept as ")
                  + kept.section(QLatin1Char('/'), -1) + QStringLiteral(" and a new one was started.");
    return MiroBackupManifest{now, {}};
}

QCoro::Task<void> MiroBackupRunner::run(std::vector<MiroBoardSummary> boards, QString folder,
                                        MiroBackupCallbacks callbacks,
                                        std::shared_ptr<MiroCancellation> cancellation) const
{
    // The run may outlive the object it was started from.
    const auto self = std::make_shared<const MiroBackupRunner>(*this);
    // The code below uses the handle without a null test.
    if (!cancellation)
        cancellation = std::make_shared<MiroCancellation>();
    const QString root = folder + QLatin1Char('/') + rootName;

    QString notice;
    MiroBackupManifest manifest = loadManifest(root, self->now(), &notice);
    if (!notice.isEmpty() && callbacks.onNotice)
        callbacks.onNotice(notice);

    // This is also the order of capture; boards that compare equal keep the caller's order.
    std::stable_sort(boards.begin(), boards.end(), &MiroBoardSummary::newestFirst);
    for (const MiroBoardSummary& board : boards) {
        const MiroBackupRecord* existing = manifest.record(board.id);
        // Only the record is left alone. The board still goes through the capture loop, where its
        // bundle is checked and its images are completed.
        if (existing && existing->status == MiroBackupStatus::done)
            continue;
        manifest.upsert(MiroBackupRecord::pendingRecord(board, existing ? existing->path : std::nullopt));
    }
    // Saved before the first capture, so an error in writing the manifest ends the run before any
    // board is touched.
    manifest.save(root);

    const auto ledger = std::make_shared<BackupLedger>(std::move(manifest), root, self->now, callbacks.onRecord);
    const auto queue = std::make_shared<ImageJobQueue>();
    // The image pass has a cancellation of its own: the run stops it alone
    // when the capture loop fails.
    const auto passCancellation = std::make_shared<MiroCancellation>();
    // Cancelling runs one way: the caller's handle cancels the pass, and that wakes the queue so a
    // waiting pass notices. Cancelling the pass leaves the caller's handle as it is.
    QObject::connect(cancellation.get(), &MiroCancellation::cancelled, passCancellation.get(),
                     &MiroCancellation::cancel);
    QObject::connect(passCancellation.get(), &MiroCancellation::cancelled, queue.get(), &ImageJobQueue::wake);
    // A handle cancelled before the connection was made sends no signal for it, so its state is
    // passed on by hand.
    if (cancellation->isCancelled())
        passCancellation->cancel();

    // A QCoro task starts at once: the pass runs up to its first wait on the empty queue before
    // the loop begins.
    QCoro::Task<void> pass = self->imagePass(ledger, queue, callbacks, passCancellation);
    // C++ allows no co_await inside a catch block, so the error is kept and the pass is awaited
    // further down.
    std::exception_ptr loopError;
    bool signIn = false;
    try {
        QCoro::Task<void> loop = self->captureLoop(boards, ledger, queue, cancellation);
        co_await std::move(loop);
    } catch (const MiroBackupError& e) {
        signIn = e.kind() == MiroBackupError::Kind::signInNeeded;
        loopError = std::current_exception();
    } catch (...) {
        loopError = std::current_exception();
    }
    // Without this the pass would go on waiting for jobs after the last one.
    queue->finish();
    if (!loopError || signIn) {
        // The jobs already sent are worked through; the pass's own error wins.
        co_await std::move(pass);
        if (signIn)
            throw MiroBackupError::signInNeeded();
        co_return;
    }
    // The pass is stopped but still awaited, so it is no longer at work when the caller gets the
    // error.
    passCancellation->cancel();
    try {
        co_await std::move(pass);
    } catch (...) {
        // The loop's failure is the one to report.
        qCWarning(lcBackup) << "The image pass failed too after the capture loop:"
                            << describeFailure(std::current_exception());
    }
    std::rethrow_exception(loopError);
}

} // namespace zuvo
