/*
 * Defines the logging category whose output filter rules select by name.
 */
#include "ui/BoardWindow/Log/BoardWindowUiLog.h"

namespace zuvo {

Q_LOGGING_CATEGORY(lcBoardWindowUi, "zuvo.ui.boardwindow")

} // namespace zuvo
