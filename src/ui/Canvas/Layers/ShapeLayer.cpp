#include "ui/Canvas/Layers/ShapeLayer.h"

#include <QPainter>
#include <QPen>

namespace zuvo {

void ShapeLayer::drawContent(QPainter& painter) const
{
    if (path.isEmpty())
        return;
    QPainterPath p = path;
    p.setFillRule(Qt::WindingFill);
    if (fillColor && fillColor->alpha() > 0)
        painter.fillPath(p, *fillColor);
    if (strokeColor && lineWidth > 0 && strokeColor->alpha() > 0) {
        QPen pen(*strokeColor, lineWidth, Qt::SolidLine, lineCap, lineJoin);
        if (!dashPattern.isEmpty()) {
            // Qt measures dashes in pen widths.
            QVector<qreal> dashes;
            for (double d : dashPattern)
                dashes.push_back(d / lineWidth);
            pen.setDashPattern(dashes);
        }
        painter.strokePath(p, pen);
    }
}

} // namespace zuvo
