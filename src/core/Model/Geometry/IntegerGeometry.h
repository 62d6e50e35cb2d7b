#pragma once
// Where doubles derived from the board become Qt's integer geometry (QPoint,
// QSize, QRect, pixel and piece counts). An item may lie at 1e308 or be
// 1e-320 wide, and converting a double outside int's range is undefined, as
// is overflowing the int sums Qt makes of a rectangle (its right edge is
// x + width - 1, a global position adds the window's). Every such number is
// therefore held within ±integerGeometryLimit, far beyond any screen and far
// from int's ends, and a NaN counts as 0.
#include <QRect>
#include <QRectF>

namespace zuvo {

inline constexpr int integerGeometryLimit = 1 << 28;

// The value held within the limit, cut towards zero as int() cuts it.
// Round, floor or ceil first where that is what the caller needs.
int clampedInt(double value);

// QRectF::toRect() and QRectF::toAlignedRect() of the rectangle whose every
// edge is held within the limit.
QRect clampedRect(const QRectF& rect);
QRect clampedAlignedRect(const QRectF& rect);

} // namespace zuvo
