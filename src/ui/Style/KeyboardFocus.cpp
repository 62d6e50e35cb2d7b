#include "ui/Style/KeyboardFocus.h"

#include "ui/Style/PaletteQColor.h"

#include <QKeyEvent>
#include <QPainter>

namespace zuvo {

void paintFocusRing(QPainter& painter, const QRectF& bounds, double radius)
{
    constexpr double width = 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(paletteQColor(PaletteColor::accent), width));
    painter.setBrush(Qt::NoBrush);
    const double inset = width / 2;
    painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    painter.restore();
}

bool isReturnPress(const QKeyEvent& event)
{
    return event.type() == QEvent::KeyPress && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        && !event.isAutoRepeat();
}

} // namespace zuvo
