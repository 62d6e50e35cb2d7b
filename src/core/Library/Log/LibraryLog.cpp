/*
 * Defines the logging category lcLibrary, whose messages carry the name zuvo.library.
 */
#include "core/Library/Log/LibraryLog.h"

namespace zuvo {

Q_LOGGING_CATEGORY(lcLibrary, "zuvo.library")

} // namespace zuvo
