#pragma once
// The log category "zuvo.ui.miro" of the embedded Miro web views. It warns wherever a failure is
// swallowed or made good; a line names what failed and where, never a cookie,
// a token or what a board holds.
#include <QLoggingCategory>

namespace zuvo {

Q_DECLARE_LOGGING_CATEGORY(lcMiroUi)

} // namespace zuvo
