/*
 * Gives each backup status its stored text and reads that text back. Reading runs through
 * rawValue, so both directions share one set of words; the match is exact, so "Done" gives none.
 */
#include "core/Backup/Manifest/MiroBackupStatus.h"

namespace zuvo {

QString rawValue(MiroBackupStatus status)
{
    switch (status) {
    case MiroBackupStatus::pending:
        return QStringLiteral("pending");
    case MiroBackupStatus::done:
        return QStringLiteral("done");
    case MiroBackupStatus::incomplete:
        return QStringLiteral("incomplete");
    case MiroBackupStatus::failed:
        return QStringLiteral("failed");
    }
    return {};
}

std::optional<MiroBackupStatus> miroBackupStatus(const QString& raw)
{
    // A status missing from this list would be written but never read back.
    for (MiroBackupStatus status :
         {MiroBackupStatus::pending, MiroBackupStatus::done, MiroBackupStatus::incomplete, MiroBackupStatus::failed})
        if (rawValue(status) == raw)
            return status;
    return std::nullopt;
}

} // namespace zuvo
