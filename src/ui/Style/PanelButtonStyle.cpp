/*
 * Draws square icon-only tool buttons with one shared style, parented to the application.
 * makeButton() fills in a new button and passes it to apply(), which sets the style and the fixed
 * size. On each repaint drawComplexControl() turns the style option into a ButtonState, from which
 * background() and opacity() decide the look.
 */
#include "ui/Style/PanelButtonStyle.h"

#include "ui/Style/AppIcon.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/TextButtonStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace zuvo {

PanelButtonStyle& PanelButtonStyle::shared()
{
    static PanelButtonStyle* style = [] {
        auto* made = new PanelButtonStyle;
        made->setParent(qApp);
        return made;
    }();
    return *style;
}

QToolButton* PanelButtonStyle::makeButton(const QString& symbolName, const QString& title, const QString& helpText,
                                          QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(title);
    button->setAccessibleName(title);
    button->setToolTip(helpText);
    button->setIcon(AppIcon::icon(symbolName, paletteQColor(PaletteColor::ink), iconSize));
    apply(*button);
    return button;
}

void PanelButtonStyle::apply(QToolButton& button)
{
    // setStyle() does not take ownership, so one instance can serve all the buttons.
    button.setStyle(&shared());
    button.setToolButtonStyle(Qt::ToolButtonIconOnly);
    button.setIconSize(QSize(iconSize, iconSize));
    button.setFixedSize(side, side);
    // Without a focus policy, a click on the button leaves the keyboard focus where it was.
    button.setFocusPolicy(Qt::NoFocus);
    button.setAttribute(Qt::WA_Hover);
    button.setAutoRaise(true);
}

std::optional<QColor> PanelButtonStyle::background(const ButtonState& state)
{
    // Tested before hovering, so a checked button keeps its colour under the pointer, and also
    // when it is disabled.
    if (state.isSelected || state.isPressed)
        return paletteQColor(PaletteColor::selected);
    if (state.isHovered && state.isEnabled)
        return paletteQColor(PaletteColor::panel);
    return std::nullopt;
}

void PanelButtonStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // WA_Hover makes Qt repaint the button when the pointer enters or leaves; without it the hover
    // background could appear late or stay behind.
    if (qobject_cast<QToolButton*>(widget))
        widget->setAttribute(Qt::WA_Hover);
}

void PanelButtonStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                          const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (control != CC_ToolButton || !button) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const ButtonState state = TextButtonStyle::stateOf(*option);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Multiplied, not replaced, so a fade already set on the painter is kept: 0.5 with a disabled
    // button gives 0.2.
    painter->setOpacity(painter->opacity() * opacity(state));
    if (const auto fill = background(state)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(*fill);
        painter->drawRoundedRect(QRectF(button->rect), cornerRadius, cornerRadius);
    }
    // In a 36 pixel button center() is 17, so this starts at 17 - 8 + 1 = 10 and ends at 26. The
    // adjustment below moves the start to 9, which makes an 18 pixel square with 9 pixels free on
    // each side.
    const QRect iconRect(button->rect.center().x() - iconSize / 2 + 1, button->rect.center().y() - iconSize / 2 + 1,
                         iconSize, iconSize);
    // Normal mode even when disabled, because the painter's opacity already dims the icon.
    button->icon.paint(painter, iconRect.adjusted(-1, -1, 0, 0), Qt::AlignCenter, QIcon::Normal);
    painter->restore();
}

QSize PanelButtonStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                         const QWidget* widget) const
{
    if (type == CT_ToolButton)
        return {side, side};
    return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}

} // namespace zuvo
