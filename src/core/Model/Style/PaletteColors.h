#pragma once
// The application's seven interface colours (ink, surfaces, selection, border,
// accent), shared by the windows, sheets and the canvas's progress bar.
#include "core/Model/Style/RGBA.h"

#include <QString>

namespace zuvo {

enum class PaletteColor { ink, inkSecondary, surface, panel, selected, border, accent };

// The colour's value (light appearance).
RGBA paletteColor(PaletteColor color);
// The colour's catalogue name: "PaletteInk", "PaletteInkSecondary", ...
QString paletteColorName(PaletteColor color);

} // namespace zuvo
