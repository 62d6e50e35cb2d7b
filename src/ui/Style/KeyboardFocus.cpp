#include "ui/Style/KeyboardFocus.h"

#include "ui/Style/PaletteQColor.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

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
    // A line of the surface colour inside the ring keeps it plain on a
    // control filled with the accent colour itself ("Share").
    constexpr double line = 1.5;
    const double inner = width + line / 2;
    painter.setPen(QPen(paletteQColor(PaletteColor::surface), line));
    painter.drawRoundedRect(bounds.adjusted(inner, inner, -inner, -inner), std::max(0.0, radius - inner),
                            std::max(0.0, radius - inner));
    painter.restore();
}

bool isReturnPress(const QKeyEvent& event)
{
    return event.type() == QEvent::KeyPress && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
           && !event.isAutoRepeat();
}

} // namespace zuvo
