#include "ui/Style/ApplicationPalette.h"

#include "ui/Style/PaletteQColor.h"

#include <QApplication>

namespace zuvo {

QPalette ApplicationPalette::light()
{
    const QColor ink = paletteQColor(PaletteColor::ink);
    const QColor secondary = paletteQColor(PaletteColor::inkSecondary);
    const QColor surface = paletteQColor(PaletteColor::surface);
    const QColor panel = paletteQColor(PaletteColor::panel);
    const QColor selected = paletteQColor(PaletteColor::selected);
    const QColor border = paletteQColor(PaletteColor::border);
    const QColor accent = paletteQColor(PaletteColor::accent);
    // Derived from the light colours alone, so no role keeps a dark theme's value.
    QPalette palette(panel, surface);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, surface);
        palette.setColor(group, QPalette::WindowText, disabled ? secondary : ink);
        palette.setColor(group, QPalette::Base, surface);
        palette.setColor(group, QPalette::AlternateBase, panel);
        palette.setColor(group, QPalette::Text, disabled ? secondary : ink);
        palette.setColor(group, QPalette::PlaceholderText, secondary);
        palette.setColor(group, QPalette::Button, panel);
        palette.setColor(group, QPalette::ButtonText, disabled ? secondary : ink);
        palette.setColor(group, QPalette::BrightText, surface);
        palette.setColor(group, QPalette::Highlight, selected);
        palette.setColor(group, QPalette::HighlightedText, ink);
        palette.setColor(group, QPalette::ToolTipBase, surface);
        palette.setColor(group, QPalette::ToolTipText, ink);
        palette.setColor(group, QPalette::Light, surface);
        palette.setColor(group, QPalette::Midlight, panel);
        palette.setColor(group, QPalette::Mid, border);
        palette.setColor(group, QPalette::Dark, secondary);
        palette.setColor(group, QPalette::Shadow, ink);
        palette.setColor(group, QPalette::Link, accent);
        palette.setColor(group, QPalette::LinkVisited, accent);
    }
    return palette;
}

void ApplicationPalette::apply()
{
    QApplication::setPalette(light());
}

} // namespace zuvo
