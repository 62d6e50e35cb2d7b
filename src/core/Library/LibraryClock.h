#pragma once
// The library's clock. Dates are kept to the millisecond, so every date the
// clock gives reads back from the store equal to what was written.
#include <QDateTime>

#include <functional>

namespace zuvo {

using LibraryClock = std::function<QDateTime()>;

// The current time in UTC, at millisecond resolution.
QDateTime defaultNow();

} // namespace zuvo
