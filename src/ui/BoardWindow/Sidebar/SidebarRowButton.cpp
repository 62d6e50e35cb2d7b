#include "ui/BoardWindow/Sidebar/SidebarRowButton.h"

#include "ui/Style/PaletteQColor.h"

#include <QPainter>

namespace zuvo {

SidebarRowButton::SidebarRowButton(QPixmap icon, const QString& title, const QFont& font, bool isOpen,
                                   QWidget* parent)
    : QAbstractButton(parent)
    , icon_(std::move(icon))
    , isOpen_(isOpen)
{
    setText(title);
    setFont(font);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SidebarRowButton::sizeHint() const { return {200, 36}; }

void SidebarRowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isOpen_ || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(paletteQColor(PaletteColor::selected));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    const QRect iconFrame(8, 0, 20, height());
    if (!icon_.isNull()) {
        const QSizeF size = icon_.deviceIndependentSize();
        painter.drawPixmap(QPointF(iconFrame.center().x() - size.width() / 2 + 0.5,
                                   iconFrame.center().y() - size.height() / 2 + 0.5),
                           icon_);
    }
    painter.setFont(font());
    painter.setPen(paletteQColor(PaletteColor::ink));
    const QRect textRect(iconFrame.right() + 1 + 8, 0, width() - iconFrame.right() - 1 - 16, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetrics(font()).elidedText(text(), Qt::ElideRight, textRect.width()));
}

} // namespace zuvo
