#pragma once
// Font sizes that come from board data ("fs", table cell styles) before they
// reach font creation: Qt refuses sizes of 0 and below, and absurd sizes make
// text layout allocate glyph caches the size of the sizes.
namespace zuvo {

inline constexpr double minimumFontSize = 1;
inline constexpr double maximumFontSize = 1000;

// `size` clamped to minimumFontSize…maximumFontSize; a size that is not finite
// counts as absent and gives `fallback` (itself clamped).
double sanitizedFontSize(double size, double fallback);

} // namespace zuvo
