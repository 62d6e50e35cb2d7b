/*
 * Defines the category under whose name, "zuvo.backup", Qt's logging rules can filter messages.
 */
#include "core/Backup/Log/BackupLog.h"

namespace zuvo {

Q_LOGGING_CATEGORY(lcBackup, "zuvo.backup")

} // namespace zuvo
