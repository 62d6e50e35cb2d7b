/*
 * Walks the chosen boards one at a time, makes sure each has a bundle on disk, records it and
 * sends its images to the queue that the image pass drains. A bundle that still decodes and
 * carries the board's id is reused; otherwise the board is captured, built in a folder beside the
 * bundle and exchanged with it. Cancellation and a missing sign-in leave the loop as exceptions,
 * while other errors met while backing up a board become a failed record and the loop goes on. The
 * ledger and the queue are shared with the image pass, which can run whenever this code waits.
 */
#include "core/Backup/Folders/BundlePlacement.h"
#include "core/Backup/Log/BackupLog.h"
#include "core/Backup/MiroBackupRunner.h"
#include "core/Import/Capture/CaptureFiles.h"
#include "core/Import/Payload/MiroPayload.h"
#include "core/Miro/MiroBackupError.h"
#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Assets/MiroImageFiles.h"
#include "core/Miro/Transport/MiroTransportError.h"
#include "core/Model/Files/AtomicFile.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Files/FolderCopy.h"

#include <QDir>
#include <QFileInfo>

namespace zuvo {

namespace {

std::vector<ImageResource> imagesOf(const Board& board, const QString& boardID)
{
    // An image used by two items is listed twice here; completeImages counts distinct ids for its
    // progress.
    std::vector<ImageResource> images;
    for (const BoardItem& item : board.items) {
        if (!item.image)
            continue;
        ImageResource image = *item.image;
        // An image that names no board of its own is taken to belong to the board it was found on.
        if (image.boardID.isEmpty())
            image.boardID = boardID;
        images.push_back(std::move(image));
    }
    return images;
}

// The board of whatever bundle is at the folder, or none.
std::optional<Board> bundleBoard(const QString& bundle)
{
    try {
        // An Error from reading or from decoding ends the same way: there is nothing to reuse, and
        // backUpBoard captures the board again.
        return decodeBoardFile(readWholeFile(bundle + QStringLiteral("/board.json")));
    } catch (const Error&) {
        return std::nullopt;
    }
}

bool isCancellation(const MiroTransportError& e) { return e.kind() == MiroTransportError::Kind::cancelled; }

} // namespace

std::optional<Board> reusableBundle(const QString& bundle, const QString& boardID)
{
    std::optional<Board> board = bundleBoard(bundle);
    // A readable bundle with another board's id counts as no bundle, so its items are never
    // recorded under this board.
    if (board && board->sourceBoardID != boardID)
        return std::nullopt;
    return board;
}

void carryOverAssets(const QString& fromBundle, const QString& toBundle)
{
    const QString from = fromBundle + QStringLiteral("/assets");
    const QString to = toBundle + QStringLiteral("/assets");
    if (QFileInfo(from).isSymLink())
        return; // images elsewhere are not this bundle's
    const QFileInfoList files = QDir(from).entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    if (files.isEmpty())
        return;
    QDir().mkpath(to);
    for (const QFileInfo& file : files) {
        if (file.isSymLink() || file.fileName().endsWith(QLatin1String(".part")))
            continue;
        // Each file is tried by itself, so one that fails does not keep the others from being
        // copied.
        try {
            copyFileNoReplace(file.filePath(), to + QLatin1Char('/') + file.fileName());
        } catch (const Error& e) {
            // An image that cannot be carried over is downloaded again.
            qCWarning(lcBackup) << "An image is downloaded again, not carried over:" << e.description();
        }
    }
}

QCoro::Task<void> MiroBackupRunner::captureLoop(std::vector<MiroBoardSummary> boards,
                                                std::shared_ptr<BackupLedger> ledger,
                                                std::shared_ptr<ImageJobQueue> queue,
                                                std::shared_ptr<MiroCancellation> cancellation) const
{
    for (const MiroBoardSummary& board : boards) {
        cancellation->check();
        // The image pass sets this flag when a download needed a sign-in. The loop ends without an
        // error, and the pass raises it once the queue has run empty.
        if (ledger->needsSignIn())
            co_return;
        QCoro::Task<void> step = backUpBoard(board, ledger, queue, cancellation);
        co_await std::move(step);
    }
}

QCoro::Task<void> MiroBackupRunner::backUpBoard(MiroBoardSummary board, std::shared_ptr<BackupLedger> ledger,
                                                std::shared_ptr<ImageJobQueue> queue,
                                                std::shared_ptr<MiroCancellation> cancellation) const
{
    // The pointer leads into the ledger's manifest, which later records change, so the record is
    // copied before the first wait.
    const MiroBackupRecord* stored = ledger->manifest().record(board.id);
    MiroBackupRecord record = stored ? *stored : MiroBackupRecord::pendingRecord(board);
    // Never another board's folder: the stored path only while it is still
    // this board's, else the first free name.
    const QString path = placeBundle(ledger->root(), board, ledger->manifest());
    const QString bundle = ledger->root() + QLatin1Char('/') + path;

    std::optional<QString> failure;
    try {
        // A replace of this bundle that a kill interrupted is ended first: the
        // earlier bundle, with its images, may be the one left aside.
        finishInterruptedReplace(bundle);
        std::optional<Board> written = reusableBundle(bundle, board.id);
        if (!written) {
            QCoro::Task<Board> capturing = captureBundle(board, bundle, cancellation);
            written = co_await std::move(capturing);
        }
        // Path and counts are set only when there is a bundle; if the capture fails, the record
        // keeps the ones it had.
        record.path = path;
        record.itemCount = static_cast<std::int64_t>(written->items.size());
        record.countsByKind = written->kindCounts();
        // The library comes before the record and the job: when it throws, the board is recorded
        // as failed and no images are queued for it.
        library->upsertBackup(bundle, board.id, board.spaceName);
        ledger->record(record);
        queue->send(ImageJob{board, record, imagesOf(*written, board.id), bundle});
        co_return;
    } catch (const MiroTransportError& e) {
        // A cancellation is meant for the whole run, so it is passed up instead of being recorded
        // against this board.
        if (isCancellation(e))
            throw;
        failure = e.description();
    } catch (const MiroBackupError& e) {
        // The boards after this one need the same sign-in, so the loop stops here; run still lets
        // the jobs already sent finish.
        if (e.kind() == MiroBackupError::Kind::signInNeeded)
            throw;
        failure = e.description();
    } catch (const Error& e) {
        failure = e.description();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // An error that arrives once the run is cancelled ends the run as cancelled and is not written
    // down as this board's failure.
    cancellation->check();
    record.status = MiroBackupStatus::failed;
    record.error = failure;
    // This write stands outside the try block, so a manifest that cannot be saved ends the loop
    // with its error.
    ledger->record(record);
}

QCoro::Task<Board> MiroBackupRunner::captureBundle(MiroBoardSummary summary, QString bundle,
                                                   std::shared_ptr<MiroCancellation> cancellation) const
{
    QCoro::Task<QString> capturing = capturer->captureBoard(summary.id, cancellation);
    const QString html = co_await std::move(capturing);
    const QByteArray payload = extractMiroPayload(html);
    Board board = decodeMiroPayload(payload, summary.title);
    // reusableBundle compares this id on a later run; a bundle without it would be captured again.
    board.sourceBoardID = summary.id;
    board.team = summary.teamName;
    board.sourceParentID = summary.spaceID;
    board.createdAt = summary.createdAt;
    board.lastModifiedAt = summary.lastModifiedAt;

    // The new bundle is built next to the old one, "Plan.partial" beside "Plan", so a failure
    // before the exchange leaves the old one as it was.
    const QString partial = bundle + QStringLiteral(".partial");
    try {
        // Files left from an earlier run could otherwise end up in the new bundle.
        removePath(partial);
    } catch (const Error& e) {
        qCWarning(lcBackup) << "A partial bundle left by an earlier run stays:" << e.description();
    }
    writeBoardBundle(board,
                     {{QStringLiteral("clipboard.html"), html.toUtf8()}, {QStringLiteral("payload.json"), payload}}, {},
                     partial);
    // The images of the earlier bundle stay with the board.
    carryOverAssets(bundle, partial);
    // Exchanged with the earlier bundle, not put in after its removal: a kill
    // in between would leave the board with no bundle in the backup folder.
    moveIntoPlace(partial, bundle);
    co_return board;
}

} // namespace zuvo
