/*
 * Takes over the drawing, sizing and Return key of a push button. applyTo installs the one object
 * both as the button's style and as its event filter; Qt then calls polish, sizeFromContents and
 * drawControl on it. Each paint reads the state from the option and asks the subclass's look() for
 * colours, so no button state is kept here. Other elements and sizes go to the proxied style.
 */
#include "ui/Style/TextButtonStyle.h"

#include "ui/Style/AppIcon.h"
#include "ui/Style/KeyboardFocus.h"
#include "ui/Style/Typography.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace zuvo {

TextButtonStyle::TextButtonStyle() = default;

ButtonState TextButtonStyle::stateOf(const QStyleOption& option)
{
    ButtonState state;
    state.isEnabled = option.state.testFlag(QStyle::State_Enabled);
    state.isPressed = option.state.testFlag(QStyle::State_Sunken);
    state.isHovered = option.state.testFlag(QStyle::State_MouseOver);
    // Qt sets State_On for a checked button, so a button that is not checkable is not selected.
    state.isSelected = option.state.testFlag(QStyle::State_On);
    return state;
}

void TextButtonStyle::polish(QWidget* widget)
{
    // The base style goes first, so that the font and cursor set below stand over its own.
    QProxyStyle::polish(widget);
    if (qobject_cast<QAbstractButton*>(widget)) {
        // Without hover tracking Qt would not repaint the button as the pointer enters and leaves.
        widget->setAttribute(Qt::WA_Hover);
        widget->setFont(Typography::bodySemibold().font);
        widget->setCursor(Qt::PointingHandCursor);
    }
}

void TextButtonStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || !button) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QFont font = widget ? widget->font() : Typography::bodySemibold().font;
    paintTextButton(*painter, button->rect, button->text, button->icon, font, look(stateOf(*option)));
    if (option->state.testFlag(State_HasFocus))
        paintFocusRing(*painter, QRectF(button->rect), textButtonRadius);
}

QSize TextButtonStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                        const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (type != CT_PushButton || !button)
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    const QFont font = widget ? widget->font() : Typography::bodySemibold().font;
    // contentsSize is ignored and the label measured afresh: 80 pixels of text with an icon give
    // 80 + 22 + 32 = 134 by 34.
    return textButtonSize(button->text, !button->icon.isNull(), font);
}

bool TextButtonStyle::eventFilter(QObject* watched, QEvent* event)
{
    // Return and Enter press a focused button outside dialogs too, where a
    // push button would leave them to its window.
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button && event->type() == QEvent::KeyPress && isReturnPress(*static_cast<QKeyEvent*>(event))) {
        // A disabled button is not clicked, but the key is still consumed and does not reach its
        // window.
        if (button->isEnabled())
            button->click();
        return true;
    }
    return QProxyStyle::eventFilter(watched, event);
}

void TextButtonStyle::applyTo(QAbstractButton& button, const QString& symbolName, const QColor& foreground)
{
    // setStyle takes no ownership, so the style has to be kept alive elsewhere while the button
    // uses it.
    button.setStyle(this);
    button.setFont(Typography::bodySemibold().font);
    button.setAttribute(Qt::WA_Hover);
    button.setFixedHeight(textButtonHeight);
    // Tab reaches the button and a click leaves the focus where it was, as
    // for the other controls that show the accent ring.
    button.setFocusPolicy(Qt::TabFocus);
    button.installEventFilter(this);
    if (!symbolName.isEmpty())
        button.setIcon(AppIcon::icon(symbolName, foreground, textButtonIconSize));
}

} // namespace zuvo
