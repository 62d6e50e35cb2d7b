#pragma once
// The application's seven interface colours (ink, surfaces, selection, border,
// accent), shared by the windows, sheets and the canvas's progress bar.
#include "core/Model/Style/RGBA.h"

#include <QString>

namespace zuvo {

enum class PaletteColor { ink, inkSecondary, surface, panel, selected, border, accent };
inline constexpr PaletteColor allPaletteColors[] = {
    PaletteColor::ink,      PaletteColor::inkSecondary, PaletteColor::surface, PaletteColor::panel,
    PaletteColor::selected, PaletteColor::border,       PaletteColor::accent};

// Each colour has a variant for light and one for dark surroundings.
enum class Appearance { light, dark };

// The colour's value in the appearance the application shows now.
RGBA paletteColor(PaletteColor color);
// The colour's value in the given appearance.
RGBA paletteColor(PaletteColor color, Appearance appearance);
// The appearance the colours are resolved in now (light until told
// otherwise): set on the main thread by the application's palette, before
// each event to the appearance of the receiver's window.
Appearance paletteAppearance();
void setPaletteAppearance(Appearance appearance);
// The colour's catalogue name: "PaletteInk", "PaletteInkSecondary", ...
QString paletteColorName(PaletteColor color);

} // namespace zuvo
