/*
 * Limits zoom values and derives the zoom and origin that centre a rectangle in a view.
 */
#include "core/Document/Layout/Viewport.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

double Viewport::clampedZoom(double zoom)
{
    // Comparisons with NaN are false, so clamp would let it through.
    if (std::isnan(zoom))
        return 1;
    return std::clamp(zoom, minZoom, maxZoom);
}

Viewport Viewport::fit(const Rect& rect, Size viewSize, double padding)
{
    const Rect r = rect.isNull() ? Rect(0, 0, 0, 0) : rect.standardized();
    if (!(r.size.width > 0) || !(r.size.height > 0) || !(viewSize.width > 0) || !(viewSize.height > 0) || !r.isFinite()
        || !std::isfinite(viewSize.width) || !std::isfinite(viewSize.height))
        return {};
    // Padding wider than the view still leaves one point: 100 − 2 × 60 becomes 1.
    const double availableWidth = std::max(1.0, viewSize.width - 2 * padding);
    const double availableHeight = std::max(1.0, viewSize.height - 2 * padding);
    const double zoom = clampedZoom(std::min(availableWidth / r.size.width, availableHeight / r.size.height));
    // A 200 × 100 rectangle at (0, 0) in a 500 × 500 view with padding 50 gets zoom 2 and origin
    // (−25, −75).
    const Viewport result{{r.midX() - viewSize.width / (2 * zoom), r.midY() - viewSize.height / (2 * zoom)}, zoom};
    // A rectangle at the very edge of the number range has no finite centre.
    if (!result.origin.isFinite())
        return {};
    return result;
}

} // namespace zuvo
