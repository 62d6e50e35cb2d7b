/*
 * Paints a colour chip, with its border alone when there is no fill, either at a point of a given
 * painter or through the same routine into a transparent pixmap.
 */
#include "ui/BoardWindow/Overview/ColorSwatch.h"

#include "core/BoardWindow/Overview/ColorSwatchFill.h"
#include "ui/Style/PaletteQColor.h"

#include <QPainter>

namespace zuvo {

void ColorSwatch::paint(QPainter& painter, const QPointF& topLeft, const std::optional<RGBA>& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(topLeft, QSizeF(side, side));
    if (const auto fill = colorSwatchFill(color)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(float(fill->red), float(fill->green), float(fill->blue)));
        painter.drawRoundedRect(square, 3, 3);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(paletteQColor(PaletteColor::border), 1));
    // Half a pixel inwards on each side keeps the one-pixel pen inside the square.
    painter.drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
    painter.restore();
}

QPixmap ColorSwatch::pixmap(const std::optional<RGBA>& color, double devicePixelRatio)
{
    // At a ratio of 2 the image has 24 by 24 device pixels and still draws as 12 by 12.
    QPixmap image(int(side * devicePixelRatio), int(side * devicePixelRatio));
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QPointF(0, 0), color);
    return image;
}

} // namespace zuvo
