#include "ui/Canvas/Scene/ShapePaths.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zuvo {

namespace {

QPainterPath closedPolygon(const QPolygonF& points)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

} // namespace

QPainterPath shapePath(ShapeKind kind, const QRectF& box, double cornerRadius)
{
    const double midX = box.center().x();
    const double midY = box.center().y();
    switch (kind) {
    case ShapeKind::ellipse: {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addEllipse(box);
        return path;
    }
    case ShapeKind::triangle:
        // Apex at the middle of the top edge, base along the bottom edge.
        return closedPolygon(
            {QPointF(midX, box.top()), QPointF(box.left(), box.bottom()), QPointF(box.right(), box.bottom())});
    case ShapeKind::diamond:
        return closedPolygon({QPointF(midX, box.top()), QPointF(box.right(), midY), QPointF(midX, box.bottom()),
                              QPointF(box.left(), midY)});
    case ShapeKind::rightArrow:
        return rightArrowPath(box);
    case ShapeKind::cloud:
        return cloudPath(box);
    case ShapeKind::rectangle:
    case ShapeKind::roundedRectangle:
        break;
    }
    // Rectangles of either kind: the roundness comes only from the corner radius.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    if (cornerRadius > 0)
        path.addRoundedRect(box, cornerRadius, cornerRadius);
    else
        path.addRect(box);
    return path;
}

QPainterPath rightArrowPath(const QRectF& box)
{
    const double w = box.width();
    const double h = box.height();
    const double x0 = box.left();
    const double y0 = box.top();
    const double neck = x0 + 0.7 * w;
    return closedPolygon({
        QPointF(x0, y0 + 0.25 * h),
        QPointF(neck, y0 + 0.25 * h),
        QPointF(neck, y0),
        QPointF(box.right(), box.center().y()),
        QPointF(neck, box.bottom()),
        QPointF(neck, y0 + 0.75 * h),
        QPointF(x0, y0 + 0.75 * h),
    });
}

QPainterPath cloudPath(const QRectF& box)
{
    const double w = box.width();
    const double h = box.height();
    const double rx = 0.5 * w * 0.78;
    const double ry = 0.5 * h * 0.78;
    const double q = 0.24 * std::min(w, h);
    const QPointF centre = box.center();

    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // The first lobe at the right, then counter-clockwise on screen (upwards
    // first, which is towards smaller y here).
    for (int k = 0; k < 8; ++k) {
        const double a = k * std::numbers::pi / 4;
        const QPointF lobe(centre.x() + rx * std::cos(a), centre.y() - ry * std::sin(a));
        path.addEllipse(QRectF(lobe.x() - q, lobe.y() - q, 2 * q, 2 * q));
    }
    path.addEllipse(box.adjusted(0.15 * w, 0.15 * h, -0.15 * w, -0.15 * h));
    return path;
}

QPainterPath shapeOutline(ShapeKind kind, const QPainterPath& filled)
{
    if (kind != ShapeKind::cloud)
        return filled;
    // Merges the winding-filled ellipses into the one edge round the area they cover.
    QPainterPath edge = filled.simplified();
    edge.setFillRule(Qt::WindingFill);
    return edge;
}

} // namespace zuvo
