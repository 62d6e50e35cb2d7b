/*
 * Gives text buttons their outlined look through one style instance, made on first use and
 * parented to the application. apply() hands the button to the base class's applyTo(), and look()
 * answers for a given state through the static lookFor(), which needs no instance.
 */
#include "ui/Style/OutlinedButtonStyle.h"

#include "ui/Style/PaletteQColor.h"

#include <QApplication>

namespace zuvo {

OutlinedButtonStyle& OutlinedButtonStyle::shared()
{
    static OutlinedButtonStyle* style = [] {
        auto* made = new OutlinedButtonStyle;
        made->setParent(qApp);
        return made;
    }();
    return *style;
}

void OutlinedButtonStyle::apply(QAbstractButton& button, const QString& symbolName)
{
    shared().applyTo(button, symbolName, paletteQColor(PaletteColor::ink));
}

TextButtonLook OutlinedButtonStyle::look(const ButtonState& state) const { return lookFor(state); }

TextButtonLook OutlinedButtonStyle::lookFor(const ButtonState& state)
{
    TextButtonLook look;
    look.fill = paletteQColor(state.isPressed ? PaletteColor::selected : PaletteColor::surface);
    look.foreground = paletteQColor(PaletteColor::ink);
    look.border = paletteQColor(PaletteColor::border);
    // Disabling changes only the opacity; the fill still follows isPressed.
    look.opacity = state.isEnabled ? 1.0 : 0.4;
    return look;
}

} // namespace zuvo
