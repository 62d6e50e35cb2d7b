/*
 * Sends Return, Enter and a screen reader's press action through click(), so they reach the same
 * clicked signal as the mouse, and leaves the other keys and actions to the base classes.
 */
#include "ui/Style/TabFocusButton.h"

#include "ui/Style/KeyboardFocus.h"

#include <QKeyEvent>

namespace zuvo {

TabFocusButton::TabFocusButton(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::TabFocus); }

void TabFocusButton::keyPressEvent(QKeyEvent* event)
{
    // Space presses as for any button; Return and Enter press too, once per
    // press of the key.
    if (isReturnPress(*event)) {
        click();
        event->accept();
        return;
    }
    // Space is handled here: the base class presses on key down and clicks on key up.
    QAbstractButton::keyPressEvent(event);
}

void TabFocusButton::paintFocusRing(QPainter& painter) const
{
    if (hasFocus())
        zuvo::paintFocusRing(painter, QRectF(rect()));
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
    // The cast holds because the constructor takes only a TabFocusButton.
    if (name == pressAction())
        static_cast<TabFocusButton*>(widget())->click();
    else
        QAccessibleWidget::doAction(name);
}

} // namespace zuvo
