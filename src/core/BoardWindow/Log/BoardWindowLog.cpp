/*
 * Defines the Qt logging category named "zuvo.boardwindow" for board window messages.
 */
#include "core/BoardWindow/Log/BoardWindowLog.h"

namespace zuvo {

Q_LOGGING_CATEGORY(lcBoardWindow, "zuvo.boardwindow")

} // namespace zuvo
