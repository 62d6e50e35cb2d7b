/*
 * Converts a routed polyline and its style into one stroked path and one filled path. The heads
 * are worked out before the line, because a filled head shortens the points that the line is then
 * built from. Both ends share addHead, which only looks at the end of the list, so update reverses
 * the points between its two calls.
 */
#include "ui/Canvas/Layers/ConnectorLayer.h"

#include "core/Document/Connectors/Arrowhead.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

// NaN is handled first because std::clamp would let it through.
float unit(double value) { return std::isnan(value) ? 0.0f : float(std::clamp(value, 0.0, 1.0)); }

QColor lineColor(const RGBA& c) { return QColor::fromRgbF(unit(c.red), unit(c.green), unit(c.blue), unit(c.alpha)); }

QPointF qt(Point p) { return QPointF(p.x, p.y); }

// Adds the head at the end of `points` (when the style wants one there) and,
// under a filled head, shortens the line so it stops at the head's notch.
void addHead(ArrowHead kind, std::vector<Point>& points, double length, QPainterPath& linePath, QPainterPath& headsPath)
{
    if (kind == ArrowHead::none)
        return;
    const std::optional<Arrowhead> head = arrowheadGeometry(points, length);
    if (!head)
        return;
    // An open head is stroked with the line, sharing its width and caps, and leaves the points
    // untrimmed.
    if (kind == ArrowHead::open) {
        linePath.moveTo(qt(head->firstWing));
        linePath.lineTo(qt(head->tip));
        linePath.lineTo(qt(head->secondWing));
        return;
    }
    headsPath.moveTo(qt(head->tip));
    headsPath.lineTo(qt(head->firstWing));
    headsPath.lineTo(qt(head->notch));
    headsPath.lineTo(qt(head->secondWing));
    headsPath.closeSubpath();
    points = trimPolylineEnd(std::move(points), distance(head->tip, head->notch));
}

} // namespace

ConnectorLayer::ConnectorLayer() : line(std::make_shared<ShapeLayer>()), heads(std::make_shared<ShapeLayer>())
{
    line->fillColor = std::nullopt;
    line->lineCap = Qt::RoundCap;
    line->lineJoin = Qt::RoundJoin;
    addChild(line);
    addChild(heads);
}

void ConnectorLayer::update(std::vector<Point> points, const ResolvedStyle& style, double zoom,
                            std::optional<double> shown)
{
    const QColor colour = lineColor(style.lineColor);
    const double length = headLength(style.lineWidth, zoom);
    QPainterPath linePath;
    QPainterPath headsPath;

    // The start's head is computed on points already trimmed at the other end. The list stays
    // reversed afterwards, which does not change the shape of the line.
    addHead(style.endArrow, points, length, linePath, headsPath);
    // The start's head is the end head of the reversed path.
    if (points.size() >= 2)
        std::reverse(points.begin(), points.end());
    addHead(style.startArrow, points, length, linePath, headsPath);

    if (points.size() >= 2) {
        linePath.moveTo(qt(points.front()));
        for (std::size_t i = 1; i < points.size(); ++i)
            linePath.lineTo(qt(points[i]));
    }

    line->path = linePath;
    line->strokeColor = colour;
    // A width of 2 at zoom 0.1 would be 0.2 and is raised to 0.4.
    line->lineWidth = std::max(minimumLineWidth, zoom * style.lineWidth);
    line->onScreen.reset();
    // Passes on the width before that minimum is applied. The reset above keeps an earlier call's
    // value from lingering when no shown scale is given.
    if (shown)
        line->onScreen = ShapeLayer::OnScreen{zoom * style.lineWidth, minimumLineWidth, *shown};
    heads->path = headsPath;
    heads->fillColor = colour;
    heads->strokeColor = std::nullopt;
}

} // namespace zuvo
