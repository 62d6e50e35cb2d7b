#pragma once
// The named palette colours as Qt colours, for widgets that paint with them.
#include "core/Model/Style/PaletteColors.h"

#include <QColor>

namespace zuvo {

inline QColor paletteQColor(PaletteColor color, Appearance appearance)
{
    const RGBA value = paletteColor(color, appearance);
    return QColor::fromRgbF(float(value.red), float(value.green), float(value.blue), float(value.alpha));
}

// In the appearance the application shows now.
inline QColor paletteQColor(PaletteColor color) { return paletteQColor(color, paletteAppearance()); }

} // namespace zuvo
