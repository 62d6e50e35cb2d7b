/*
 * Defines the logging category that filter rules address as zuvo.ui.import.
 */
#include "ui/Import/Log/ImportUiLog.h"

namespace zuvo {

Q_LOGGING_CATEGORY(lcImportUi, "zuvo.ui.import")

} // namespace zuvo
