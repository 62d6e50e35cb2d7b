#include "ui/Canvas/Layers/CanvasGridLevel.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

// Lines fade in from 16 points apart on screen and are fully shown from 48.
double levelOpacity(double screenSpacing) { return std::clamp((screenSpacing - 16) / 32, 0.0, 1.0); }

} // namespace

std::vector<CanvasGridLevel> CanvasGridLevel::levels(double zoom)
{
    if (!(zoom > 0) || !std::isfinite(zoom))
        return {};
    // The largest k with 4^k <= 0.2 / zoom.
    const double k = std::floor(std::log(16 / (80 * zoom)) / std::log(4.0));
    const double fine = 80 * std::exp2(2 * (k + 1));
    if (!std::isfinite(fine) || !(fine > 0))
        return {};
    const double coarse = 4 * fine;
    return {{fine, levelOpacity(zoom * fine)}, {coarse, levelOpacity(zoom * coarse)}};
}

} // namespace zuvo
