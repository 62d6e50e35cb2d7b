/*
 * Defines the logging category that filter rules address as "zuvo.librarywindow".
 */
#include "core/LibraryWindow/Log/LibraryWindowLog.h"

namespace zuvo {

Q_LOGGING_CATEGORY(lcLibraryWindow, "zuvo.librarywindow")

} // namespace zuvo
