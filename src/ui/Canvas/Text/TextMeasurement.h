#pragma once
// Line breaking and measuring of styled strings. The canvas lays text out in
// text points (board units at zoom 1, one point per unit) and scales the
// result when drawing, so a layout does not depend on the zoom. Every routine
// here that breaks lines counts one layout in TextLayoutStats.
#include "ui/Canvas/Text/StyledText.h"

#include <QTextLayout>

#include <memory>

class QPaintDevice;

namespace zuvo {

// A paint device of 72 dots per inch: fonts sized in points measure in text
// points on it. Layouts and text documents of the canvas use it; nothing
// paints on it.
QPaintDevice* textMetricsDevice();

// The widest line the canvas lays out; wider requests are cut to it.
inline constexpr double maximumLineWidth = 1e7;

// The string broken into lines of `width`: at word boundaries (inside a word
// only when the word alone is too wide) when `wrap`, otherwise only at line
// feeds. Lines are stacked from y = 0, each as tall as its ascent, descent and
// leading, and aligned within `width`. An empty string gives no lines.
std::unique_ptr<QTextLayout> layoutStyledText(const StyledText& text, double width, bool wrap,
                                              Qt::Alignment alignment);

// The bottom of the last line of a layout made by `layoutStyledText` (0 for none).
double laidOutHeight(const QTextLayout& layout);

// The height of the string wrapped at `width`, unrounded.
double wrappedTextHeight(const StyledText& text, double width);

// The height the canvas gives a wrapped string: `wrappedTextHeight` rounded
// up, plus 2 points so that rounding never cuts the last line.
double measureTextHeight(const StyledText& text, double width);

// The width of the string on one line (the widest line when it holds line feeds).
double singleLineWidth(const StyledText& text);

} // namespace zuvo
