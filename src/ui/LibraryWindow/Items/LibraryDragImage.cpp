#include "ui/LibraryWindow/Items/LibraryDragImage.h"

#include "ui/LibraryWindow/Items/BoardIconView.h"
#include "ui/LibraryWindow/Items/LibraryItemPainting.h"
#include "ui/LibraryWindow/LibraryWindowPalette.h"
#include "ui/Style/Typography.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace zuvo {

QPixmap LibraryDragImage::make(const QUuid& id, const QString& title, int count, qreal devicePixelRatio)
{
    const QString text = count > 1 ? QStringLiteral("%1 boards").arg(count) : title;
    const QFont& font = Typography::body().font;
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    const int width = std::min(maximumWidth, 8 + 20 + 8 + textWidth + 12);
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
    paintElidedText(painter, QRect(8 + 20 + 8, 0, width - (8 + 20 + 8) - 12, height), text, font,
                    libraryColor(PaletteColor::ink));
    return pixmap;
}

} // namespace zuvo
