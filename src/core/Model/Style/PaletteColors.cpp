#include "core/Model/Style/PaletteColors.h"

#include <atomic>

namespace zuvo {

namespace {

struct PaletteEntry {
    const char* name;
    RGBA light;
    RGBA dark;
};

constexpr RGBA rgb(int hex)
{
    return RGBA{((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, 1};
}

// In the order of PaletteColor. Text in ink and secondary ink keeps a
// contrast of at least 4.5:1 on surface, panel and selection, and the
// accent (the focus ring, white text on buttons) 3:1 and 4.5:1, in both.
const PaletteEntry palette[] = {
    {"PaletteInk", rgb(0x1F2328), rgb(0xE8EAED)},          // primary text
    {"PaletteInkSecondary", rgb(0x5B6270), rgb(0xA9B0BB)}, // secondary text
    {"PaletteSurface", rgb(0xFFFFFF), rgb(0x1C1D20)},      // window and canvas surface
    {"PalettePanel", rgb(0xF4F5F7), rgb(0x27292D)},        // sidebars and bars
    {"PaletteSelected", rgb(0xDCE7FE), rgb(0x2A3A63)},     // selected rows and tiles
    {"PaletteBorder", rgb(0xD8DBE0), rgb(0x50545C)},       // separators and outlines
    {"PaletteAccent", rgb(0x3B63F3), rgb(0x4869EF)},       // buttons, progress, focus
};

const PaletteEntry& entry(PaletteColor color) { return palette[static_cast<int>(color)]; }

// Set on the main thread before each event (the appearance of the receiver's
// window); read wherever colours are resolved.
std::atomic<Appearance>& currentAppearance()
{
    static std::atomic<Appearance> appearance = Appearance::light;
    return appearance;
}

} // namespace

RGBA paletteColor(PaletteColor color) { return paletteColor(color, currentAppearance().load()); }

RGBA paletteColor(PaletteColor color, Appearance appearance)
{
    return appearance == Appearance::dark ? entry(color).dark : entry(color).light;
}

Appearance paletteAppearance() { return currentAppearance().load(); }

void setPaletteAppearance(Appearance appearance) { currentAppearance().store(appearance); }

QString paletteColorName(PaletteColor color) { return QString::fromLatin1(entry(color).name); }

} // namespace zuvo
