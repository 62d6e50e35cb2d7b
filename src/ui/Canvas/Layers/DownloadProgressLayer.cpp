/*
 * Sets colours and nesting once in the constructor, so that update only has to recompute geometry.
 */
#include "ui/Canvas/Layers/DownloadProgressLayer.h"

#include "core/Model/Style/PaletteColors.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

DownloadProgressLayer::DownloadProgressLayer() : fill(std::make_shared<CanvasLayer>())
{
    backgroundColor = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.12f);
    clipToBounds = true;
    const RGBA accent = paletteColor(PaletteColor::accent);
    fill->backgroundColor = QColor::fromRgbF(float(accent.red), float(accent.green), float(accent.blue),
                                             float(accent.alpha));
    // With its origin at the left edge, the fill widens to the right while its position stays at
    // zero.
    fill->transformOrigin = QPointF(0, 0);
    addChild(fill);
}

void DownloadProgressLayer::update(double progress, double width, double height)
{
    // A container 100 wide gets a bar of 60 by 6; one 60 wide gets 36 by 3.
    const double barWidth = std::min(0.6 * width, 160.0);
    const double barHeight = width < 80 ? 3 : 6;
    bounds = QRectF(0, 0, barWidth, barHeight);
    position = QPointF(width / 2, height / 2);
    cornerRadius = barHeight / 2;

    const double fraction = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    fill->position = QPointF(0, 0);
    fill->bounds = QRectF(0, 0, fraction * barWidth, barHeight);
}

} // namespace zuvo
