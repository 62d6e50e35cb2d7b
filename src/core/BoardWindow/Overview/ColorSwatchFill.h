#pragma once
// The fill of a colour swatch in the overviews: the colour at full opacity (its
// alpha is not shown), or none for a clear swatch.
#include "core/Model/Style/RGBA.h"

#include <optional>

namespace zuvo {

inline std::optional<RGBA> colorSwatchFill(const std::optional<RGBA>& color)
{
    if (!color)
        return std::nullopt;
    return RGBA{color->red, color->green, color->blue, 1};
}

} // namespace zuvo
