/*
 * Gives buttons the filled look through one shared style object, made on first use and owned by
 * the application. apply() hands the button to that object, whose look() works out the colours
 * from the button's state.
 */
#include "ui/Style/FilledButtonStyle.h"

#include "ui/Style/PaletteQColor.h"

#include <QApplication>

namespace zuvo {

FilledButtonStyle& FilledButtonStyle::shared()
{
    static FilledButtonStyle* style = [] {
        auto* made = new FilledButtonStyle;
        made->setParent(qApp);
        return made;
    }();
    return *style;
}

void FilledButtonStyle::apply(QAbstractButton& button, const QString& symbolName)
{
    shared().applyTo(button, symbolName, paletteQColor(PaletteColor::surface));
}

TextButtonLook FilledButtonStyle::look(const ButtonState& state) const { return lookFor(state); }

TextButtonLook FilledButtonStyle::lookFor(const ButtonState& state)
{
    TextButtonLook look;
    look.fill = paletteQColor(PaletteColor::ink);
    look.foreground = paletteQColor(PaletteColor::surface);
    // Disabled wins over pressed: a button that is both gets 0.4, not 0.75.
    look.opacity = !state.isEnabled ? 0.4 : state.isPressed ? 0.75 : 1.0;
    return look;
}

} // namespace zuvo
