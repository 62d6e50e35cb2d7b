#pragma once
// Backs up Miro boards into "Zuvo Backup" inside a chosen folder: each board is
// captured through the web driver (or its bundle on disk reused), written as a
// bundle at team / space / name, added to the library and recorded in the
// manifest; its images download while the next board is captured. A later run
// over the same folder finishes only what is missing. Main thread; holds no
// state between runs.
#include "core/Backup/Run/BackupLedger.h"
#include "core/Backup/Run/ImageJobQueue.h"
#include "core/Backup/Run/MiroImageProgress.h"
#include "core/Library/LibraryService.h"
#include "core/Miro/Assets/MiroAssetDownloading.h"
#include "core/Miro/Capture/MiroBoardCapturing.h"
#include "core/Model/Board.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zuvo {

class MiroCancellation;

struct MiroBackupCallbacks {
    // A value when a board's images start and after each image; none once
    // that board's final record is written.
    std::function<void(const std::optional<MiroImageProgress>&)> onImageProgress;
    // Every record written after the start of the run.
    std::function<void(const MiroBackupRecord&)> onRecord;
    // Something the user should know that is not a failure of the run (an
    // unreadable manifest kept aside).
    std::function<void(const QString&)> onNotice;
};

struct MiroBackupRunner {
    static const QString rootName; // "Zuvo Backup"

    std::shared_ptr<MiroBoardCapturing> capturer;
    std::shared_ptr<MiroAssetDownloading> downloader;
    std::shared_ptr<LibraryService> library;
    std::function<QDateTime()> now;

    // Throws MiroBackupError::signInNeeded, MiroTransportError::cancelled once
    // the cancellation fired, or the manifest's file error.
    QCoro::Task<void> run(std::vector<MiroBoardSummary> boards, QString folder, MiroBackupCallbacks callbacks,
                          std::shared_ptr<MiroCancellation> cancellation) const;

    // The manifest to start from: the stored one, or a fresh one when there is
    // none. One that cannot be read is renamed to
    // "manifest.json.unreadable-<UTC time>" and named in the returned notice.
    static MiroBackupManifest loadManifest(const QString& root, const QDateTime& now, QString* notice);

private:
    QCoro::Task<void> captureLoop(std::vector<MiroBoardSummary> boards, std::shared_ptr<BackupLedger> ledger,
                                  std::shared_ptr<ImageJobQueue> queue,
                                  std::shared_ptr<MiroCancellation> cancellation) const;
    // Returns normally when the board was recorded (as captured or failed).
    QCoro::Task<void> backUpBoard(MiroBoardSummary board, std::shared_ptr<BackupLedger> ledger,
                                  std::shared_ptr<ImageJobQueue> queue,
                                  std::shared_ptr<MiroCancellation> cancellation) const;
    QCoro::Task<Board> captureBundle(MiroBoardSummary board, QString bundle,
                                     std::shared_ptr<MiroCancellation> cancellation) const;
    QCoro::Task<void> imagePass(std::shared_ptr<BackupLedger> ledger, std::shared_ptr<ImageJobQueue> queue,
                                MiroBackupCallbacks callbacks, std::shared_ptr<MiroCancellation> cancellation) const;
    QCoro::Task<void> completeImages(ImageJob job, std::shared_ptr<BackupLedger> ledger, MiroBackupCallbacks callbacks,
                                     std::shared_ptr<MiroCancellation> cancellation) const;
};

// The bundle on disk when it holds a readable board of that Miro board.
std::optional<Board> reusableBundle(const QString& bundle, const QString& boardID);
// Image files of an earlier bundle's "assets" copied into a new one's; names
// already there, ".part" files, links and unreadable files are left out.
void carryOverAssets(const QString& fromBundle, const QString& toBundle);

} // namespace zuvo
