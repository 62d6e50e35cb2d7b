#include "ui/Canvas/Layers/ShapeLayer.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace zuvo {

namespace {

// Liang–Barsky: the part of segment a–b inside r, or false when none is.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

// A polyline (move and line elements only) reduced to what lies in `visible`.
// Qt strokes the whole length of a path whatever the clip, so a connector
// routed far beyond the view would otherwise cost its full length on every
// paint. None when the path has curves or already lies inside.
std::optional<QPainterPath> clippedPolyline(const QPainterPath& path, const QRectF& visible)
{
    if (visible.contains(path.boundingRect()))
        return std::nullopt;
    QPainterPath clipped;
    QPointF previous;
    QPointF lastEnd(qInf(), qInf());
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF point(e.x, e.y);
        if (e.isMoveTo()) {
            previous = point;
            continue;
        }
        if (!e.isLineTo())
            return std::nullopt;
        QPointF a = previous, b = point;
        previous = point;
        if (!clipSegment(a, b, visible))
            continue;
        if (a != lastEnd)
            clipped.moveTo(a);
        clipped.lineTo(b);
        lastEnd = b;
    }
    return clipped;
}

// The device's area in the painter's current coordinates, grown by `margin`.
std::optional<QRectF> visibleArea(const QPainter& painter, double margin)
{
    const QPaintDevice* device = painter.device();
    bool invertible = false;
    const QTransform toLocal = painter.worldTransform().inverted(&invertible);
    if (!device || !invertible)
        return std::nullopt;
    const QRectF area = toLocal.mapRect(QRectF(0, 0, device->width(), device->height()));
    return area.adjusted(-margin, -margin, margin, margin);
}

} // namespace

void ShapeLayer::drawContent(QPainter& painter) const
{
    if (path.isEmpty())
        return;
    QPainterPath p = path;
    p.setFillRule(Qt::WindingFill);
    if (fillColor && fillColor->alpha() > 0)
        painter.fillPath(p, *fillColor);
    if (strokeColor && lineWidth > 0 && strokeColor->alpha() > 0) {
        if (strokePath)
            p = *strokePath;
        QPen pen(*strokeColor, lineWidth, Qt::SolidLine, lineCap, lineJoin);
        if (!dashPattern.isEmpty()) {
            // Qt measures dashes in pen widths.
            QVector<qreal> dashes;
            for (double d : dashPattern)
                dashes.push_back(d / lineWidth);
            pen.setDashPattern(dashes);
        }
        if (dashPattern.isEmpty()) {
            // Keep the cut ends (and their caps) well outside the device.
            if (const auto area = visibleArea(painter, 2 * lineWidth + 2)) {
                if (auto clipped = clippedPolyline(p, *area)) {
                    painter.strokePath(*clipped, pen);
                    return;
                }
            }
        }
        painter.strokePath(p, pen);
    }
}

} // namespace zuvo
