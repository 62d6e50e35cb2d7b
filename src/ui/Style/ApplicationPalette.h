#pragma once
// The application's palettes, built from the named palette colours in their
// light and their dark variant. The application follows the desktop's colour
// scheme (DesktopColorScheme), live as it changes; a window may keep an
// appearance of its own (the one showing an open board keeps the light one)
// while every other window, its dialogs and menus included, follows the
// desktop. The windows paint their own content in these colours, so frames,
// menu bars, menus and dialogs take them too, and a menu's icons (drawn in
// ink) stay as readable as its text.
//
// The named colours widgets look up while they handle an event (painting, or
// building their parts) are those of the receiver's window: before each event
// the application-wide appearance of the named colours is set to that window's.
#include "core/Model/Style/PaletteColors.h"

#include <QPalette>

#include <optional>

class QWidget;

namespace zuvo {

struct ApplicationPalette {
    ApplicationPalette() = delete;

    static QPalette light();
    static QPalette dark();
    static QPalette forAppearance(Appearance appearance);

    // Shows the desktop's appearance now and follows it from now on.
    static void apply();
    // What the desktop asked for when last read.
    static Appearance desktopAppearance();
    // Reads the desktop's scheme again (a theme change, a portal signal) and
    // shows what it asks for.
    static void followDesktop();
    // Shows the appearance in every window that keeps none of its own: the
    // named colours, the application's palette, the colours widgets set for
    // themselves, and every widget repainted.
    static void show(Appearance appearance);
    // The appearance the application shows outside the windows that keep their own.
    static Appearance shownAppearance();

    // `window` (a top-level widget) keeps `appearance` whatever the desktop's,
    // or, with none, follows the application's again. The colours its widgets
    // set for themselves turn to that appearance's; the window's own palette
    // is the caller's (BoardWindowStyle sets the light one).
    static void setWindowAppearance(QWidget& window, std::optional<Appearance> appearance);
    // The appearance the widget's window shows.
    static Appearance appearanceOf(const QWidget& widget);
};

} // namespace zuvo
