/*
 * Defines the logging category that code including the header writes to.
 */
#include "ui/Miro/Log/MiroUiLog.h"

namespace zuvo {

Q_LOGGING_CATEGORY(lcMiroUi, "zuvo.ui.miro")

} // namespace zuvo
