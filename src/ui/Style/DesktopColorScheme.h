#pragma once
// Whether the desktop asks for dark or light windows. Qt 6.4 has no colour
// scheme of its own to ask, so the answer comes from what the desktop tells:
// the freedesktop portal's "org.freedesktop.appearance" "color-scheme"
// setting (GNOME, KDE and others), a GTK_THEME that names a dark variant
// ("Adwaita:dark"), and else the palette the platform theme gives the
// application (dark when its window colour is darker than its text).
#include "core/Model/Style/PaletteColors.h"

#include <QPalette>
#include <QString>

#include <optional>

namespace zuvo {

struct DesktopColorScheme {
    // The portal's value: 0 no preference, 1 prefers dark, 2 prefers light.
    std::optional<uint> portalColorScheme;
    QString gtkTheme;
    std::optional<QPalette> themePalette;

    // The strongest of the three that has an answer; light when none has.
    Appearance appearance() const;

    // The portal (asked briefly; no bus or no portal gives none), the
    // environment, and the platform theme's palette as it is now.
    static DesktopColorScheme read();
    // The platform theme's own palette, whatever the application set since.
    static QPalette themePaletteNow();
    // The portal's setting, or none where no portal answers within a moment.
    static std::optional<uint> readPortalColorScheme();
    // Whether the session has a message bus to ask. Without one, asking would
    // make the bus library launch one of its own for the display.
    static bool hasSessionBus();
};

} // namespace zuvo
