#pragma once
// The range of world coordinates derived geometry may hold. Anything beyond it
// (or not finite) is left out, so that sums and differences of derived values
// (unions, midpoints, route corners) can never overflow to infinity.
#include "core/Model/Geometry/Point.h"

#include <cmath>

namespace zuvo {

inline constexpr double worldLimit = 1e306;

inline bool isWithinWorld(double value) { return std::abs(value) <= worldLimit; }
inline bool isWithinWorld(Point p) { return isWithinWorld(p.x) && isWithinWorld(p.y); }

} // namespace zuvo
