/*
 * Fills the stored bars in one colour, shifted to where the bounds lie.
 */
#include "ui/Canvas/Text/TextBarsLayer.h"

#include <QPainter>

namespace zuvo {

void TextBarsLayer::drawContent(QPainter& painter) const
{
    if (bars.empty())
        return;
    painter.save();
    // A box lower than one line can still hold a bar reaching past it.
    painter.setClipRect(bounds, Qt::IntersectClip);
    for (const QRectF& bar : bars)
        painter.fillRect(bar.translated(bounds.topLeft()), color);
    painter.restore();
}

} // namespace zuvo
