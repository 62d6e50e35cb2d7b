/*
 * Defines the logging category declared in the header, once for the program.
 */
#include "core/Model/Log/ModelLog.h"

namespace zuvo {

Q_LOGGING_CATEGORY(lcModel, "zuvo.model")

} // namespace zuvo
