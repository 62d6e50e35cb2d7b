/*
 * Puts each record into the working manifest, stamps it and saves before it tells the listener, so
 * the listener hears only of records already saved.
 */
#include "core/Backup/Run/BackupLedger.h"

namespace zuvo {

BackupLedger::BackupLedger(MiroBackupManifest manifest, QString root, Clock now, UpdateHandler onUpdate)
    : manifest_(std::move(manifest)), root_(std::move(root)), now_(std::move(now)), onUpdate_(std::move(onUpdate))
{
}

void BackupLedger::record(const MiroBackupRecord& record)
{
    manifest_.upsert(record);
    manifest_.updatedAt = now_();
    manifest_.save(root_);
    if (onUpdate_)
        onUpdate_(record);
}

} // namespace zuvo
