#pragma once
// Line breaking and measuring of styled strings. The canvas lays text out in
// text points (board units at zoom 1, one point per unit) and scales the
// result when drawing, so a layout does not depend on the zoom. Every routine
// here that breaks lines counts one layout in TextLayoutStats.
#include "ui/Canvas/Text/StyledText.h"

#include <QTextLayout>

#include <limits>
#include <memory>
#include <vector>

class QPaintDevice;

namespace zuvo {

// A paint device of 72 dots per inch: fonts sized in points measure in text
// points on it. Layouts and text documents of the canvas use it; nothing
// paints on it.
QPaintDevice* textMetricsDevice();

// The widest line the canvas lays out; wider requests are cut to it.
inline constexpr double maximumLineWidth = 1e7;

// One line of a string laid out by `layoutStyledLines`: line `index` of
// `layout`, which holds a window of the string starting at `offset`.
struct LaidOutLine {
    std::shared_ptr<QTextLayout> layout;
    int index = 0;
    qsizetype offset = 0; // of the window in the string
    qsizetype start = 0;  // of the line in the string
    qsizetype length = 0; // characters of the string on the line
    double y = 0;         // of its top, from the top of the first line
    double height = 0;    // ascent, descent and leading
    double naturalWidth = 0;
    // An unwrapped line wider than the width whose end was not laid out: the
    // rest of its paragraph is not part of it, and the next line starts at
    // the next paragraph.
    bool cut = false;

    QTextLine line() const { return layout->lineAt(index); }
    double bottom() const { return y + height; }
};

// The lines of a string from the top, as far as they were laid out.
struct TextLines {
    std::vector<LaidOutLine> lines;
    // No text follows the last line (also when there are no lines).
    bool complete = true;
    // The bottom of the last line (0 for none).
    double height() const { return lines.empty() ? 0 : lines.back().bottom(); }
};

// The string broken into lines of `width`: at word boundaries (inside a word
// only when the word alone is too wide) when `wrap`, otherwise only at line
// feeds. Lines are stacked from y = 0, each as tall as its ascent, descent and
// leading, and aligned within `width`. Lines are laid out from the top until
// one ends below `heightLimit` (that one is kept) or the text ends; an
// unwrapped line is laid out only until it is wider than `width` (then it is
// `cut`). An empty string gives no lines.
//
// Each line is laid out from a window of the text a little longer than
// what the width can show, grown while a line fills it: what a string costs is
// what its laid-out lines hold, and breaking one long word over many lines
// stays linear (a Qt line with no break opportunity scans the whole rest of
// its text, which makes wrapping such a word at once quadratic).
TextLines layoutStyledLines(const StyledText& text, double width, bool wrap, Qt::Alignment alignment,
                            double heightLimit = std::numeric_limits<double>::infinity());

// The height of the string wrapped at `width`, unrounded.
double wrappedTextHeight(const StyledText& text, double width);

// The height of the string wrapped at `width` when it is at most
// `heightLimit`; otherwise some height above it (the lines past the limit are
// not laid out).
double wrappedTextHeightWithin(const StyledText& text, double width, double heightLimit);

// The height the canvas gives a wrapped string: `wrappedTextHeight` rounded
// up, plus 2 points so that rounding never cuts the last line. With a limit:
// that height when it is at most `heightLimit`, else some height above it.
double measureTextHeight(const StyledText& text, double width,
                         double heightLimit = std::numeric_limits<double>::infinity());

// The width of the string on one line (the widest line when it holds line feeds).
double singleLineWidth(const StyledText& text);

} // namespace zuvo
