/*
 * Paints rounded shapes and elided lines of text with the caller's painter, and tests points
 * against a rounded shape. paintTitleAndSubtitle lays out two lines and draws both through
 * paintElidedText, which leaves its font and colour set on the painter.
 */
#include "ui/LibraryWindow/Painting/LibraryItemPainting.h"

#include "ui/LibraryWindow/Painting/LibraryWindowPalette.h"
#include "ui/Style/ShownTextPrefix.h"
#include "ui/Style/Typography.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace zuvo {

void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QColor& color)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, color);
}

void strokeRoundedRectInside(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double width)
{
    // A pen paints half its width on each side of the path, so the path moves in by that half.
    // With width 2 and radius 8 the path lies 1 inside with radius 7, and the stroke covers the
    // outer 2 pixels.
    const double inset = width / 2;
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    painter.save();
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

// Measures from the pixel's centre to the nearest corner centre. In a 32 x 32 rectangle at 0, 0
// with radius 8, pixel (0, 0) gives 7.5² + 7.5² = 112.5, above 64 and outside; pixel (3, 3) gives
// 40.5 and is inside.
bool roundedRectContains(const QRect& rect, double radius, const QPoint& point)
{
    if (!rect.contains(point))
        return false;
    // Only the four corner squares can fall outside the shape.
    const QPointF p = QPointF(point) + QPointF(0.5, 0.5);
    // QRectF::right() is left plus width, while QRect::right() is one less, so the float form
    // keeps the right and bottom corners symmetric with the others.
    const QRectF r(rect);
    const double cx = p.x() < r.left() + radius    ? r.left() + radius
                      : p.x() > r.right() - radius ? r.right() - radius
                                                   : p.x();
    const double cy = p.y() < r.top() + radius      ? r.top() + radius
                      : p.y() > r.bottom() - radius ? r.bottom() - radius
                                                    : p.y();
    const double dx = p.x() - cx, dy = p.y() - cy;
    return dx * dx + dy * dy <= radius * radius;
}

void paintElidedText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, const QColor& color)
{
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(color);
    // drawText with a plain string never interprets markup.
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(shownTextPrefix(text, metrics, rect.width()), Qt::ElideRight, rect.width()));
}

void paintTitleAndSubtitle(QPainter& painter, const QRect& rect, const QString& title, const QString& subtitle,
                           const QString& shorter)
{
    const QFont& titleFont = Typography::headline().font;
    const QFont& subtitleFont = Typography::caption().font;
    const int titleHeight = QFontMetrics(titleFont).height();
    const int subtitleHeight = QFontMetrics(subtitleFont).height();
    // In a height of 48 with lines of 18 and 14, the title starts 7 down and the subtitle 27 down.
    const int top = rect.top() + (rect.height() - titleHeight - 2 - subtitleHeight) / 2;
    paintElidedText(painter, QRect(rect.left(), top, rect.width(), titleHeight), title, titleFont,
                    libraryColor(PaletteColor::ink));
    // Measured in the font it is drawn with. The shorter text is elided too if even that is too
    // wide.
    const bool fits = shorter.isEmpty() || QFontMetrics(subtitleFont).horizontalAdvance(subtitle) <= rect.width();
    paintElidedText(painter, QRect(rect.left(), top + titleHeight + 2, rect.width(), subtitleHeight),
                    fits ? subtitle : shorter, subtitleFont, libraryColor(PaletteColor::inkSecondary));
}

} // namespace zuvo
