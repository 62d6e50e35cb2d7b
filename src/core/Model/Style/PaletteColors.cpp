#include "core/Model/Style/PaletteColors.h"

namespace zuvo {

namespace {

struct PaletteEntry {
    const char* name;
    RGBA value;
};

constexpr RGBA rgb(int hex)
{
    return RGBA{((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, 1};
}

// Light-appearance values, in the order of PaletteColor.
const PaletteEntry palette[] = {
    {"PaletteInk", rgb(0x1F2328)},          // primary text
    {"PaletteInkSecondary", rgb(0x6B7280)}, // secondary text
    {"PaletteSurface", rgb(0xFFFFFF)},      // window and canvas surface
    {"PalettePanel", rgb(0xF4F5F7)},        // sidebars and bars
    {"PaletteSelected", rgb(0xDCE7FE)},     // selected rows and tiles
    {"PaletteBorder", rgb(0xD8DBE0)},       // separators and outlines
    {"PaletteAccent", rgb(0x3B63F3)},       // buttons, progress, focus
};

const PaletteEntry& entry(PaletteColor color)
{
    return palette[static_cast<int>(color)];
}

} // namespace

RGBA paletteColor(PaletteColor color)
{
    return entry(color).value;
}

QString paletteColorName(PaletteColor color)
{
    return QString::fromLatin1(entry(color).name);
}

} // namespace zuvo
