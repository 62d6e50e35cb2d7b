#pragma once
// The log category "zuvo.ui.backup" of the backup window. It warns wherever a failure is
// swallowed or made good; a line names what failed and where, never a cookie,
// a token or what a board holds.
#include <QLoggingCategory>

namespace zuvo {

Q_DECLARE_LOGGING_CATEGORY(lcBackupUi)

} // namespace zuvo
