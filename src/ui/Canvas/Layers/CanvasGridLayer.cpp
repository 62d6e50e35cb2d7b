/*
 * Turns the visible part of the world into grid lines at update and paints them later as
 * pixel-aligned rectangles. For both levels, update maps the world multiples of the spacing to
 * view points and stores them twice: as a path in the level's shape layer and as bare coordinates
 * in lines_. drawContent reads the coordinates, not the path, together with the level's opacity,
 * colour and width. One index names the same level in levels, lines_ and the result of
 * CanvasGridLevel::levels, so their order must agree.
 */
#include "ui/Canvas/Layers/CanvasGridLayer.h"

#include "ui/Canvas/Scene/CanvasColors.h"
#include "ui/Canvas/Layers/CanvasGridLevel.h"

#include <QPainter>

#include <algorithm>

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
    // Converting a double outside the 64-bit range to an integer is undefined, so this has to be
    // tested before the cast.
    constexpr double limit = 9.2e18; // a little below 2^63
    return std::isfinite(index) && index > -limit && index < limit;
}

// At scale 2 a width of 1 gives 2 pixels; at 0.3 it rounds to 0 and is raised to 1. The absolute
// value lets a mirrored axis, with its negative scale, keep its width.
int deviceLineWidth(double points, double scale)
{
    const double pixels = std::round(points * std::abs(scale));
    return std::isfinite(pixels) ? std::clamp(int(pixels), 1, 64) : 1;
}

} // namespace

CanvasGridLayer::CanvasGridLayer()
{
    zValue = gridZPosition;
    // Both layers exist from here on; update and drawContent dereference them without a null
    // check.
    for (auto& level : levels) {
        level = std::make_shared<ShapeLayer>();
        level->strokeColor = gridLineColor();
        level->lineWidth = 1;
        addChild(level);
    }
}

std::vector<double> CanvasGridLayer::linePositions(double minimum, double maximum, double spacing)
{
    // Written as negated comparisons so that NaN arguments are rejected too.
    if (!(spacing > 0) || !(minimum <= maximum))
        return {};
    // For -50 to 200 at spacing 80 the indices run from 0 to 2, giving 0, 80 and 160.
    const double first = std::ceil(minimum / spacing);
    const double last = std::floor(maximum / spacing);
    if (!fitsIndex(first) || !fitsIndex(last))
        return {};
    const auto firstIndex = static_cast<std::int64_t>(first);
    const auto lastIndex = static_cast<std::int64_t>(last);
    std::vector<double> positions;
    // A range between two multiples holds no line: 10 to 70 at spacing 80 gives first 1 and last
    // 0.
    if (lastIndex < firstIndex)
        return positions;
    positions.reserve(static_cast<std::size_t>(lastIndex - firstIndex) + 1);
    // Multiplying the index, rather than adding the spacing repeatedly, keeps rounding errors from
    // building up along the range.
    for (std::int64_t i = firstIndex; i <= lastIndex; ++i)
        positions.push_back(static_cast<double>(i) * spacing);
    return positions;
}

void CanvasGridLayer::update(Point origin, double zoom, double width, double height)
{
    setFrame(QRectF(0, 0, width, height));
    const std::vector<CanvasGridLevel> gridLevels = CanvasGridLevel::levels(zoom);
    // An unusable zoom yields no levels, and leaving here also keeps it out of the divisions
    // below. The frame has already changed, while lines_ keeps its old coordinates.
    if (gridLevels.size() != levels.size())
        return;
    const double worldWidth = width / zoom;
    const double worldHeight = height / zoom;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const CanvasGridLevel& level = gridLevels[i];
        QPainterPath path;
        Lines& lines = lines_[i];
        lines.xs.clear();
        lines.ys.clear();
        for (double x : linePositions(origin.x, origin.x + worldWidth, level.spacing)) {
            // With origin 10 and zoom 2, the world line at 80 lands at view point 140.
            const double vx = (x - origin.x) * zoom;
            path.moveTo(vx, 0);
            path.lineTo(vx, height);
            lines.xs.push_back(vx);
        }
        for (double y : linePositions(origin.y, origin.y + worldHeight, level.spacing)) {
            const double vy = (y - origin.y) * zoom;
            path.moveTo(0, vy);
            path.lineTo(width, vy);
            lines.ys.push_back(vy);
        }
        levels[i]->setFrame(bounds);
        levels[i]->path = path;
        levels[i]->opacity = level.opacity;
    }
}

void CanvasGridLayer::drawContent(QPainter& painter) const
{
    const QTransform toDevice = painter.worldTransform();
    if (toDevice.type() > QTransform::TxScale)
        return; // the grid is never turned
    // The clip's bounding rectangle is in the painter's logical coordinates, so it is mapped to
    // device pixels while the painter's transform is still in place.
    const QRectF area = toDevice.mapRect(bounds);
    QRectF clip = area;
    if (painter.hasClipping())
        clip &= toDevice.mapRect(painter.clipBoundingRect());
    if (clip.isEmpty())
        return;
    const QColor ground = CanvasColors::background();
    const auto over = [](const QColor& under, const QColor& line, double alpha) {
        // Linear mix: 1.0 under 0.886 at alpha 0.5 gives 0.943.
        const auto mix = [&](float a, float b) { return float(a + (b - a) * alpha); };
        return QColor::fromRgbF(mix(under.redF(), line.redF()), mix(under.greenF(), line.greenF()),
                                mix(under.blueF(), line.blueF()), 1.0f);
    };
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Rounded outwards, so that pixels the clip covers only in part are painted too.
    const int top = int(std::floor(clip.top()));
    const int bottom = int(std::ceil(clip.bottom()));
    const int left = int(std::floor(clip.left()));
    const int right = int(std::ceil(clip.right()));
    // A line computed a hair below a whole pixel (from a panned origin) still
    // takes that pixel.
    constexpr double pixelRounding = 1e-7;
    QColor under = ground;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const ShapeLayer& level = *levels[i];
        const double alpha = std::clamp(level.opacity * painter.opacity(), 0.0, 1.0);
        // A skipped level leaves the colour underneath unchanged, so the next one is mixed with
        // whatever was really painted before it.
        if (level.hidden || !level.strokeColor || alpha <= 0)
            continue;
        // Coarse lines lie on fine ones: their colour is laid over the fine colour.
        const QColor colour = over(under, *level.strokeColor, alpha * level.strokeColor->alphaF());
        // The line width is in view points: as many whole device pixels as
        // the screen's scale gives it (two at 2x), never less than one.
        const int columns = deviceLineWidth(level.lineWidth, toDevice.m11());
        const int rows = deviceLineWidth(level.lineWidth, toDevice.m22());
        for (const double x : lines_[i].xs) {
            const int px = int(std::floor(toDevice.map(QPointF(x, 0)).x() + pixelRounding));
            // The line fills columns px up to but not including px + columns, hence the strict
            // comparisons at both edges.
            if (px + columns > left && px < right)
                painter.fillRect(QRect(px, top, columns, bottom - top), colour);
        }
        for (const double y : lines_[i].ys) {
            const int py = int(std::floor(toDevice.map(QPointF(0, y)).y() + pixelRounding));
            if (py + rows > top && py < bottom)
                painter.fillRect(QRect(left, py, right - left, rows), colour);
        }
        // The coarse spacing is four times the fine one, so the pixels below a coarse line already
        // have this colour.
        under = colour;
    }
    painter.restore();
}

} // namespace zuvo
