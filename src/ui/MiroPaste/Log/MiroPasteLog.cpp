/*
 * Defines the logging category for Miro paste messages, named zuvo.ui.miropaste.
 */
#include "ui/MiroPaste/Log/MiroPasteLog.h"

namespace zuvo {

Q_LOGGING_CATEGORY(lcMiroPaste, "zuvo.ui.miropaste")

} // namespace zuvo
