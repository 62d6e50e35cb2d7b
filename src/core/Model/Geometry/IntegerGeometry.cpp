/*
 * Brings the four edges of a rectangle into range before Qt rounds it, so that position and size
 * both follow from edges that fit.
 */
#include "core/Model/Geometry/IntegerGeometry.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

double held(double value)
{
    constexpr double limit = integerGeometryLimit;
    // A NaN would pass through std::clamp unchanged, so it is tested first.
    return std::isnan(value) ? 0 : std::clamp(value, -limit, limit);
}

QRectF heldEdges(const QRectF& rect)
{
    return QRectF(QPointF(held(rect.left()), held(rect.top())), QPointF(held(rect.right()), held(rect.bottom())));
}

} // namespace

int clampedInt(double value) { return int(held(value)); }

QRect clampedRect(const QRectF& rect) { return heldEdges(rect).toRect(); }

QRect clampedAlignedRect(const QRectF& rect) { return heldEdges(rect).toAlignedRect(); }

} // namespace zuvo
