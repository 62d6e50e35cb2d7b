#include "ui/Canvas/Render/ShownTextCharacters.h"

#include "core/Document/Layout/Viewport.h"
#include "ui/Canvas/Layers/ItemLayer.h"
#include "ui/Canvas/Text/FontSize.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zuvo {

namespace {

constexpr double smallestFittedSize = 6;
constexpr double frameTitlePoints = 14;
constexpr double frameTitleFullWidth = 120;

// Characters of ordinary text at `size` in lines of `width` down to `height`
// (text points), twice over, and a few more.
qsizetype characters(double width, double height, double size, bool oneLine)
{
    const double columns = std::ceil(std::max(width, 1.0) / std::max(0.2 * size, 0.5)) + 1;
    const double rows = oneLine ? 1 : std::ceil(std::max(height, 1.0) / std::max(size, 1.0)) + 1;
    const double bound = columns * rows * 2 + 64;
    if (!(bound < 1e15))
        return std::numeric_limits<qsizetype>::max(); // also for NaN
    return qsizetype(bound);
}

} // namespace

qsizetype shownTextCharacters(ItemKind kind, const ItemLayout& layout, const ResolvedStyle& style)
{
    const double scale = layout.scale > 0 ? layout.scale : 1;
    const double styleSize = sanitizedFontSize(style.fontSize, ResolvedStyle::base().fontSize);
    if (kind == ItemKind::frame) {
        // The title is 14 points on screen, and the frame's on-screen width
        // at the closest zoom in that size's text points.
        const double onScreen = std::max(layout.size.width * Viewport::maxZoom, frameTitleFullWidth);
        return characters(onScreen * styleSize / frameTitlePoints, 0, styleSize, true);
    }
    const double width = layout.size.width / scale;
    double height = layout.size.height / scale;
    if (kind == ItemKind::text)
        height += ItemLayer::textOverflowPoints;
    const double size = kind == ItemKind::sticker ? std::min(smallestFittedSize, styleSize) : styleSize;
    return characters(width, height, size, false);
}

} // namespace zuvo
