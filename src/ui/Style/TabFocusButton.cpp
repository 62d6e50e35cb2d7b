#include "ui/Style/TabFocusButton.h"

#include "ui/Style/PaletteQColor.h"

#include <QKeyEvent>
#include <QPainter>

namespace zuvo {

TabFocusButton::TabFocusButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

void TabFocusButton::keyPressEvent(QKeyEvent* event)
{
    // Space presses as for any button; Return and Enter press too, once per
    // press of the key.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TabFocusButton::paintFocusRing(QPainter& painter) const
{
    if (!hasFocus())
        return;
    constexpr double width = 2;
    constexpr double radius = 8;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(paletteQColor(PaletteColor::accent), width));
    painter.setBrush(Qt::NoBrush);
    // Inside the bounds: the stroke's outer edge follows the rounded rectangle.
    const double inset = width / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    painter.restore();
}

TabFocusButtonAccessible::TabFocusButtonAccessible(TabFocusButton* button)
    : QAccessibleWidget(button, QAccessible::Button)
{
}

QStringList TabFocusButtonAccessible::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void TabFocusButtonAccessible::doAction(const QString& name)
{
    if (name == pressAction())
        static_cast<TabFocusButton*>(widget())->click();
    else
        QAccessibleWidget::doAction(name);
}

} // namespace zuvo
