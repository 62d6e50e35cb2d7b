/*
 * Reduces an angle to one turn, answers quarter turns from constants and leaves other angles to
 * the library functions.
 */
#include "core/Document/Layout/Rotation.h"

#include <cmath>
#include <numbers>

namespace zuvo::detail {

RotationTerms rotationTermsOfTurn(double degrees)
{
    if (!std::isfinite(degrees))
        return {std::nan(""), std::nan("")};
    // fmod is exact, so whole quarter turns are recognised exactly.
    double reduced = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its argument: −90 stays −90, becomes 270 here and gives (0, −1).
    if (reduced < 0)
        reduced += 360.0;
    if (reduced == 0)
        return {1, 0};
    if (reduced == 90)
        return {0, 1};
    if (reduced == 180)
        return {-1, 0};
    if (reduced == 270)
        return {0, -1};
    const double radians = reduced * std::numbers::pi / 180.0;
    return {std::cos(radians), std::sin(radians)};
}

} // namespace zuvo::detail
