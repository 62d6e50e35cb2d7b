#pragma once
// The named palette colours as Qt colours, for widgets that paint with them.
#include "core/Model/Style/PaletteColors.h"

#include <QColor>

namespace zuvo {

inline QColor paletteQColor(PaletteColor color)
{
    const RGBA value = paletteColor(color);
    return QColor::fromRgbF(float(value.red), float(value.green), float(value.blue), float(value.alpha));
}

} // namespace zuvo
