/*
 * Non-finite sizes are replaced before clamping because std::clamp lets NaN through; a non-finite
 * fallback gives 14.
 */
#include "ui/Canvas/Text/FontSize.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

double sanitizedFontSize(double size, double fallback)
{
    if (!std::isfinite(size))
        size = std::isfinite(fallback) ? fallback : 14;
    return std::clamp(size, minimumFontSize, maximumFontSize);
}

} // namespace zuvo
