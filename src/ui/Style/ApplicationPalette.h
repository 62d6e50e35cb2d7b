#pragma once
// The application's light palette, built from the named palette colours. The
// whole application uses it, whatever the desktop theme: the windows paint
// their own content in these colours, so frames, menu bars, menus and dialogs
// take them too, and a menu's icons (drawn in ink) stay as readable as its text.
#include <QPalette>

namespace zuvo {

struct ApplicationPalette {
    ApplicationPalette() = delete;

    static QPalette light();
    // Makes the light palette the application's (and every window's) palette.
    static void apply();
};

} // namespace zuvo
