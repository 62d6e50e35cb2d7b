#pragma once
// An icon made when it is first drawn or measured instead of when it is set:
// for icons that are costly to make and often never shown.
#include <QIcon>

#include <functional>

namespace zuvo {

// An icon that calls `make` once, on its first use, and then behaves as the
// icon `make` returned; it counts as not null before that.
QIcon deferredIcon(std::function<QIcon()> make);

} // namespace zuvo
