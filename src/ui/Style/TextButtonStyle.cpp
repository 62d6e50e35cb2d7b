#include "ui/Style/TextButtonStyle.h"

#include "ui/Style/SystemImage.h"
#include "ui/Style/Typography.h"

#include <QAbstractButton>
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
    state.isSelected = option.state.testFlag(QStyle::State_On);
    return state;
}

void TextButtonStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QAbstractButton*>(widget)) {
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
}

QSize TextButtonStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                        const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (type != CT_PushButton || !button)
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    const QFont font = widget ? widget->font() : Typography::bodySemibold().font;
    return textButtonSize(button->text, !button->icon.isNull(), font);
}

void TextButtonStyle::applyTo(QAbstractButton& button, const QString& symbolName, const QColor& foreground)
{
    button.setStyle(this);
    button.setFont(Typography::bodySemibold().font);
    button.setAttribute(Qt::WA_Hover);
    button.setFixedHeight(textButtonHeight);
    if (!symbolName.isEmpty())
        button.setIcon(SystemImage::icon(symbolName, foreground, textButtonIconSize));
}

} // namespace zuvo
