/*
 * Names a backed-up board's bundle by the capture importer's rule, adding nothing of its own.
 */
#include "core/Backup/BackupBundleName.h"

#include "core/Import/CaptureImporter.h"

namespace zuvo {

QString backupBundleFolderName(const QString& title, const QString& boardID)
{
    return CaptureImporter::bundleFolderName(title, boardID);
}

} // namespace zuvo
