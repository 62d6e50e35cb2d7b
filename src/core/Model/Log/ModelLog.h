#pragma once
// The log category "zuvo.model" of the model and its files. It warns wherever a failure
// is swallowed or made good (a clean-up that failed after an error, a file set
// aside); a line names what failed and where, never a cookie, a token or what
// a board holds.
#include <QLoggingCategory>

namespace zuvo {

Q_DECLARE_LOGGING_CATEGORY(lcModel)

} // namespace zuvo
