#pragma once
// The log category "zuvo.ui.style" of the look the windows share: fonts, colours, icons. It warns wherever a failure is
// swallowed or made good; a line names what failed and where, never a cookie,
// a token or what a board holds.
#include <QLoggingCategory>

namespace zuvo {

Q_DECLARE_LOGGING_CATEGORY(lcStyle)

} // namespace zuvo
