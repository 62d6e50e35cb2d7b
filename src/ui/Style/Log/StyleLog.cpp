/*
 * Defines the category once, so that all its users share one switch.
 */
#include "ui/Style/Log/StyleLog.h"

namespace zuvo {

Q_LOGGING_CATEGORY(lcStyle, "zuvo.ui.style")

} // namespace zuvo
