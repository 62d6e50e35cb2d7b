#pragma once
// The application's palettes, built from the named palette colours in their
// light and their dark variant. The application follows the desktop's colour
// scheme (DesktopColorScheme), live as it changes, except while a window
// shows an open board, which keeps the light appearance. The windows paint
// their own content in these colours, so frames, menu bars, menus and dialogs
// take them too, and a menu's icons (drawn in ink) stay as readable as its text.
#include "core/Model/Style/PaletteColors.h"

#include <QPalette>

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
    // While at least one hold is taken, the application shows the light
    // appearance (once it follows the desktop).
    static void holdLight();
    static void releaseLight();
    // Reads the desktop's scheme again (a theme change, a portal signal) and
    // shows what it asks for, unless a hold keeps the light appearance.
    static void followDesktop();
    // Shows the appearance: the named colours, the application's palette,
    // the colours widgets set for themselves, and every widget repainted.
    static void show(Appearance appearance);
};

} // namespace zuvo
