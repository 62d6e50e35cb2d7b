/*
 * Defines the Qt logging category that filter rules address as zuvo.importsheet.
 */
#include "core/ImportSheet/Log/ImportSheetLog.h"

namespace zuvo {

Q_LOGGING_CATEGORY(lcImportSheet, "zuvo.importsheet")

} // namespace zuvo
