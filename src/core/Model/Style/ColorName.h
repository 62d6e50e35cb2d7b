#pragma once
// Human names of colours as the board overviews show them: Miro's palette values
// (several near-identical shades share a name), else the hexadecimal value.
#include <QString>

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace zuvo {

struct RGBA;

// 0xRRGGBB -> name, for the values of Miro's palettes; built once on first use.
const std::unordered_map<std::int64_t, QString>& paletteColorNames();

// "No color" for none; the palette name of the colour (alpha ignored); otherwise
// "#RRGGBB" in upper-case hexadecimal.
QString colorName(const std::optional<RGBA>& color);

} // namespace zuvo
