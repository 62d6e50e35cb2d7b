/*
 * Measures and draws a text button from one set of constants, rounding the text's advance up in
 * both places, so a button given its own textButtonSize shows its whole label.
 */
#include "ui/Style/TextButtonPainting.h"

#include "ui/Style/ShownTextPrefix.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace zuvo {

void paintTextButton(QPainter& painter, const QRect& rect, const QString& text, const QIcon& icon, const QFont& font,
                     const TextButtonLook& look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplied, so that an opacity the caller has set still counts: 0.5 under a look of 0.5
    // gives 0.25.
    painter.setOpacity(painter.opacity() * look.opacity);
    // Half a pixel in on each side keeps the 1-pixel border inside rect and on whole pixels; its
    // radius shrinks by the same half.
    const QRectF shape = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.fill);
    painter.drawRoundedRect(QRectF(rect), textButtonRadius, textButtonRadius);
    if (look.border) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(*look.border, 1));
        painter.drawRoundedRect(shape, textButtonRadius - 0.5, textButtonRadius - 0.5);
    }

    const QRect content = rect.adjusted(textButtonPadding, 0, -textButtonPadding, 0);
    const QFontMetricsF metrics(font);
    // 16 + 6 = 22 pixels before a label, 16 for an icon alone.
    const int iconWidth = icon.isNull() ? 0 : textButtonIconSize + (text.isEmpty() ? 0 : textButtonIconSpacing);
    const int room = std::max(0, content.width() - iconWidth);
    const QString shown = metrics.elidedText(shownTextPrefix(text, QFontMetrics(font), room), Qt::ElideRight, room);
    const int width = iconWidth + int(std::ceil(metrics.horizontalAdvance(shown)));
    // Centres icon and label as one group: in 100 pixels of content a group of 60 starts 20 in. A
    // group wider than the content starts at the left padding.
    int x = content.left() + std::max(0, (content.width() - width) / 2);
    if (!icon.isNull()) {
        const QRect iconRect(x, rect.center().y() - textButtonIconSize / 2, textButtonIconSize, textButtonIconSize);
        icon.paint(&painter, iconRect, Qt::AlignCenter, QIcon::Normal);
        x += iconWidth;
    }
    painter.setFont(font);
    painter.setPen(look.foreground);
    // QRect::right() is left + width - 1, hence the + 1.
    painter.drawText(QRect(x, rect.top(), content.right() - x + 1, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

QSize textButtonSize(const QString& text, bool hasIcon, const QFont& font)
{
    // Text advances are fractional; a width rounded down would elide the
    // label's last letter at the button's own size.
    int width = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
    if (hasIcon)
        width += textButtonIconSize + (text.isEmpty() ? 0 : textButtonIconSpacing);
    return {width + 2 * textButtonPadding, textButtonHeight};
}

} // namespace zuvo
