#include "ui/Canvas/Layers/CanvasGridLayer.h"

#include "ui/Canvas/Layers/CanvasGridLevel.h"

#include <cmath>
#include <cstdint>

namespace zuvo {

namespace {

const QColor& gridLineColor()
{
    static const QColor color = QColor::fromRgbF(0.886f, 0.886f, 0.886f, 1.0f);
    return color;
}

// Whether a line index computed as a double can be held by a 64-bit integer.
bool fitsIndex(double index)
{
    constexpr double limit = 9.2e18; // a little below 2^63
    return std::isfinite(index) && index > -limit && index < limit;
}

} // namespace

CanvasGridLayer::CanvasGridLayer()
{
    zPosition = gridZPosition;
    for (auto& level : levels) {
        level = std::make_shared<ShapeLayer>();
        level->strokeColor = gridLineColor();
        level->lineWidth = 1;
        addSublayer(level);
    }
}

std::vector<double> CanvasGridLayer::linePositions(double minimum, double maximum, double spacing)
{
    if (!(spacing > 0) || !(minimum <= maximum))
        return {};
    const double first = std::ceil(minimum / spacing);
    const double last = std::floor(maximum / spacing);
    if (!fitsIndex(first) || !fitsIndex(last))
        return {};
    const auto firstIndex = static_cast<std::int64_t>(first);
    const auto lastIndex = static_cast<std::int64_t>(last);
    std::vector<double> positions;
    if (lastIndex < firstIndex)
        return positions;
    positions.reserve(static_cast<std::size_t>(lastIndex - firstIndex) + 1);
    for (std::int64_t i = firstIndex; i <= lastIndex; ++i)
        positions.push_back(static_cast<double>(i) * spacing);
    return positions;
}

void CanvasGridLayer::update(Point origin, double zoom, double width, double height)
{
    setFrame(QRectF(0, 0, width, height));
    const std::vector<CanvasGridLevel> gridLevels = CanvasGridLevel::levels(zoom);
    if (gridLevels.size() != levels.size())
        return;
    const double worldWidth = width / zoom;
    const double worldHeight = height / zoom;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const CanvasGridLevel& level = gridLevels[i];
        QPainterPath path;
        for (double x : linePositions(origin.x, origin.x + worldWidth, level.spacing)) {
            const double vx = (x - origin.x) * zoom;
            path.moveTo(vx, 0);
            path.lineTo(vx, height);
        }
        for (double y : linePositions(origin.y, origin.y + worldHeight, level.spacing)) {
            const double vy = (y - origin.y) * zoom;
            path.moveTo(0, vy);
            path.lineTo(width, vy);
        }
        levels[i]->setFrame(bounds);
        levels[i]->path = path;
        levels[i]->opacity = level.opacity;
    }
}

} // namespace zuvo
