/*
 * Defines the canvas logging category, which logging filter rules address as "zuvo.canvas".
 */
#include "ui/Canvas/Log/CanvasLog.h"

namespace zuvo {

Q_LOGGING_CATEGORY(lcCanvas, "zuvo.canvas")

} // namespace zuvo
