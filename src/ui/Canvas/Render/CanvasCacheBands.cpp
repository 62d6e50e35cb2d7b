/*
 * Divides a repaint's bounding rows into adjoining full-width bands, as many as its size supports.
 */
#include "ui/Canvas/Render/CanvasCacheBands.h"

#include "ui/Canvas/Scene/QtInternals.h"

#include <algorithm>

namespace zuvo {

std::vector<QRect> CanvasCacheBands::split(const QRect& bounds, qint64 pixels, int count)
{
    // Bands share layers, safely only with the help of Qt's internals.
    if (!QtInternals::usable())
        count = 1;
    // Divisions round down: 200 rows allow 3 bands, fewer than 64 give 0, caught below.
    count = int(std::min<qint64>({count, bounds.height() / leastRows, pixels / leastPixels}));
    if (count <= 1)
        return {bounds};
    std::vector<QRect> bands;
    bands.reserve(std::size_t(count));
    for (int b = 0; b < count; ++b) {
        // Each band ends where the next starts: 200 rows in 3 split at 66 and 133.
        const int top = bounds.top() + bounds.height() * b / count;
        const int bottom = bounds.top() + bounds.height() * (b + 1) / count;
        bands.emplace_back(bounds.left(), top, bounds.width(), bottom - top);
    }
    return bands;
}

} // namespace zuvo
