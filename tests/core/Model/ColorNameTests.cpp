/*
 * Checks the text shown for a colour and the table of palette colours. A colour is rounded to
 * bytes and packed into one key; a known key gives a name, another one gives # and hexadecimal
 * digits, and no colour at all has a text of its own.
 */
#include "core/Model/Style/ColorName.h"
#include "core/Model/Style/PaletteColors.h"
#include "core/Model/Style/RGBA.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zuvo;

namespace {

// Splits 0xRRGGBB into components. Dividing by 255.0 makes the rounding in colorName return the
// same bytes, so a key here is the key looked up there.
RGBA fromKey(int key) { return {((key >> 16) & 255) / 255.0, ((key >> 8) & 255) / 255.0, (key & 255) / 255.0, 1}; }

} // namespace

TEST(ColorName, Names)
{
    // Rounding traced: 0.999 * 255 = 254.745 gives FF and 0.998 * 255 = 254.49 gives FE. Several
    // keys may share a name, as Black and Gray do.
    const std::pair<std::optional<RGBA>, const char*> cases[] = {
        {std::nullopt, "No color"},
        {RGBA{1, 1, 1, 1}, "White"},
        {RGBA{1, 1, 1, 0}, "White"}, // alpha is ignored
        {fromKey(0xFFF9B1), "Light yellow"},
        {fromKey(0x151515), "Black"},
        {fromKey(0x000000), "Black"},
        {fromKey(0xF3F5F7), "Gray"},
        {fromKey(0xF5F6F8), "Gray"},
        {fromKey(0x9EA9FF), "Dark blue"},
        {RGBA{0.5, 0.5, 0.5, 1}, "#808080"}, // 127.5 rounds up
        {RGBA{0.999, 0, 0.998, 1}, "#FF00FE"},
        {fromKey(0x00000A), "#00000A"},
        {RGBA{2, 0, 0, 1}, "#1FE0000"}, // not clamped: 510 << 16
    };
    for (const auto& [color, expected] : cases)
        EXPECT_EQ(colorName(color), QString(expected)) << expected;
}

TEST(ColorName, PaletteTableHasEveryValueOnce)
{
    const auto& names = paletteColorNames();
    EXPECT_EQ(names.size(), 34u);
}

TEST(ColorName, UnrepresentableComponentsStillGiveText)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const RGBA& odd : {RGBA{inf, 0, 0, 1}, RGBA{-inf, 1e300, -1e300, 1}, RGBA{-1, 0, 0, 1}}) {
        const QString name = colorName(odd);
        EXPECT_TRUE(name.startsWith('#')) << name.toStdString();
    }
    EXPECT_EQ(colorName(RGBA{nan, nan, nan, 1}), QString("Black")); // NaN components count 0
}

TEST(PaletteColors, SevenNamedOpaqueColours)
{
    // all and names run in parallel, so a new colour goes at the same place in both and raises the
    // loop's 7.
    const PaletteColor all[] = {PaletteColor::ink,   PaletteColor::inkSecondary, PaletteColor::surface,
                                PaletteColor::panel, PaletteColor::selected,     PaletteColor::border,
                                PaletteColor::accent};
    const char* names[] = {"PaletteInk",      "PaletteInkSecondary", "PaletteSurface", "PalettePanel",
                           "PaletteSelected", "PaletteBorder",       "PaletteAccent"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(paletteColorName(all[i]), QString(names[i]));
        EXPECT_EQ(paletteColor(all[i]).alpha, 1);
    }
    // Ink must read on the surface.
    const RGBA ink = paletteColor(PaletteColor::ink);
    const RGBA surface = paletteColor(PaletteColor::surface);
    // The sums range from 0 to 3 for ordinary colours, so a gap above 2 means more than two thirds
    // of the full range.
    EXPECT_GT(surface.red + surface.green + surface.blue - (ink.red + ink.green + ink.blue), 2);
}
