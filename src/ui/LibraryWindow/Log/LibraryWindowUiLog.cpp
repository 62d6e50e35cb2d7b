/*
 * Defines the UI logging category, which logging rules address as zuvo.ui.librarywindow.
 */
#include "ui/LibraryWindow/Log/LibraryWindowUiLog.h"

namespace zuvo {

Q_LOGGING_CATEGORY(lcLibraryWindowUi, "zuvo.ui.librarywindow")

} // namespace zuvo
