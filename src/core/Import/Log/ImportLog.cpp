/*
 * Defines the logging category through which Qt's filter rules can select import messages.
 */
#include "core/Import/Log/ImportLog.h"

namespace zuvo {

Q_LOGGING_CATEGORY(lcImport, "zuvo.import")

} // namespace zuvo
