/*
 * Passes title and board id to the capture importer, so its naming rule stays in one place.
 */
#include "core/Backup/Folders/BackupBundleName.h"

#include "core/Import/Capture/CaptureImporter.h"

namespace zuvo {

QString backupBundleFolderName(const QString& title, const QString& boardID)
{
    return CaptureImporter::bundleFolderName(title, boardID);
}

} // namespace zuvo
