/*
 * Defines the logging category behind `lcDocument`.
 */
#include "core/Document/Log/DocumentLog.h"

namespace zuvo {

// Qt's logging filter rules match this string, not the C++ name.
Q_LOGGING_CATEGORY(lcDocument, "zuvo.document")

} // namespace zuvo
