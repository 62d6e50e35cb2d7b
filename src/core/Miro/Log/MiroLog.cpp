/*
 * Defines the logging category whose output can be filtered as "zuvo.miro".
 */
#include "core/Miro/Log/MiroLog.h"

namespace zuvo {

Q_LOGGING_CATEGORY(lcMiro, "zuvo.miro")

} // namespace zuvo
