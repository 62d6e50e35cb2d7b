/*
 * Defines the category object that the header only declares.
 */
#include "ui/Backup/Log/BackupUiLog.h"

namespace zuvo {

Q_LOGGING_CATEGORY(lcBackupUi, "zuvo.ui.backup")

} // namespace zuvo
