#include "ui/App/Log/AppLog.h"

namespace zuvo {

Q_LOGGING_CATEGORY(lcApp, "zuvo.app")

} // namespace zuvo
