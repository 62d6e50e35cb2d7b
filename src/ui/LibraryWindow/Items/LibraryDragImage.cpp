#include "ui/LibraryWindow/Items/LibraryDragImage.h"

#include "ui/LibraryWindow/Items/BoardIconView.h"
#include "ui/LibraryWindow/Painting/LibraryItemPainting.h"
#include "ui/LibraryWindow/Painting/LibraryWindowPalette.h"
#include "ui/Style/ShownTextPrefix.h"
#include "ui/Style/Typography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

// The plate's insets: the icon's column on the leading side, a margin after the text.
constexpr int kTextLeft = 8 + 20 + 8;
constexpr int kTextRight = 12;
constexpr int kWidestText = LibraryDragImage::maximumWidth - kTextLeft - kTextRight;

const QFont& plateFont() { return Typography::body().font; }

// The text's width in whole pixels, rounded up: the rounded advance of
// QFontMetrics can be a fraction short, and a text given that width is cut.
int wholeWidth(const QString& text)
{
    return static_cast<int>(std::ceil(QFontMetricsF(plateFont()).horizontalAdvance(text)));
}

} // namespace

QString LibraryDragImage::shownText(const QString& title, int count)
{
    const QString text = count > 1 ? QStringLiteral("%1 boards").arg(count)
                                   : shownTextPrefix(title, QFontMetrics(plateFont()), kWidestText);
    if (wholeWidth(text) <= kWidestText)
        return text;
    return QFontMetricsF(plateFont()).elidedText(text, Qt::ElideRight, kWidestText);
}

QPixmap LibraryDragImage::make(const QUuid& id, const QString& title, int count, qreal devicePixelRatio)
{
    const QString text = shownText(title, count);
    const bool cut = text.endsWith(QChar(0x2026)) && text != title;
    const int width = cut ? maximumWidth : std::min(maximumWidth, kTextLeft + wholeWidth(text) + kTextRight);
    QPixmap pixmap(QSize(width, height) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect plate(0, 0, width, height);
    QColor surface = libraryColor(PaletteColor::surface);
    surface.setAlphaF(0.92);
    fillRoundedRect(painter, plate, 8, surface);
    strokeRoundedRectInside(painter, plate, 8, libraryColor(PaletteColor::border), 1);
    BoardIconView::paint(painter, QRect(8, 0, 20, height), id, false, 16);
    // The text is already cut to fit; drawn as it is, a plain string never reads as markup.
    painter.setFont(plateFont());
    painter.setPen(libraryColor(PaletteColor::ink));
    painter.drawText(QRect(kTextLeft, 0, width - kTextLeft, height),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    return pixmap;
}

} // namespace zuvo
