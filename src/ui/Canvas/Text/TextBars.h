#pragma once
// Text too small to read, drawn as the bars of its lines: where each line of
// a text would lie in a box, estimated from its characters and its font's
// average advance rather than laid out, so that a text of thousands of
// style runs costs its box a few rectangles. Each bar covers the band of a
// line between its baseline and the height of its lower-case letters, where
// the ink of the glyphs mostly falls.
#include "core/Model/Items/ResolvedStyle.h"
#include "core/Model/Style/StyleEnums.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace zuvo {

// What the bars take from a font, in text points.
struct TextBarMetrics {
    double lineSpacing = 0;
    double ascent = 0;
    double xHeight = 0;
    double averageAdvance = 0;
};

// The metrics of the style's font at `points`, as its text is laid out in.
TextBarMetrics textBarMetrics(const ResolvedStyle& style, double points);

// The lines of a text as bars, and how many lines they take (an empty line
// has no bar).
struct TextBars {
    std::vector<QRectF> bars;
    int lines = 0;
    double height(const TextBarMetrics& metrics) const { return lines * metrics.lineSpacing; }
};

// The bars of `text` in a box `width` wide, from its top down to `height`:
// each paragraph wraps at the width, and its last line is as long as what
// is left of it. Lines are aligned as `alignment` has it; no line is below
// the box, and at least one shows where there is text.
TextBars textBars(const QString& text, const TextBarMetrics& metrics, double width, double height,
                  HorizontalAlignment alignment);

} // namespace zuvo
