#include "ui/Canvas/Text/BoundedText.h"

#include "ui/Canvas/Text/AttributedText.h"
#include "ui/Canvas/Text/FontSize.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

// Characters that lines of `width` down to `height` hold, about, in
// ordinary text of `size` points (glyphs two fifths of their size wide, lines
// as tall as the size), and a few more. Most text needs fewer; narrower
// glyphs or shorter lines make the string grow, at the cost of one more
// layout. Each run of the string is built and handed to a layout, so a
// generous first string costs a text of many short runs most.
qsizetype firstLimit(double size, double width, double height)
{
    const double columns = std::ceil(std::max(width, 1.0) / std::max(0.4 * size, 0.5)) + 1;
    const double rows = std::ceil(std::max(height, 1.0) / std::max(size, 1.0)) + 1;
    return qsizetype(std::min(columns * rows, 1e9)) + 64;
}

} // namespace

BoundedText layoutBoundedText(const QString& text, const std::vector<TextRun>& runs, bool isPlaceholder,
                              const ResolvedStyle& style, double fontSize, double width, double heightLimit,
                              bool runsContinue, ScriptFallbacks fallbacks)
{
    const qsizetype total = attributedTextLength(text, runs, isPlaceholder);
    const bool continues = runsContinue && !isPlaceholder;
    const double size = sanitizedFontSize(fontSize, ResolvedStyle::base().fontSize);
    BoundedText result;
    for (qsizetype limit = firstLimit(size, width, heightLimit);; limit = limit > total / 2 ? total : limit * 2) {
        result.string = attributedText(text, runs, isPlaceholder, style, fontSize, limit, fallbacks);
        const bool taken = result.string.text.size() >= total;
        result.whole = taken && !continues;
        result.lines = layoutStyledLines(result.string, width, true, result.string.alignment, heightLimit);
        if (taken && continues)
            result.lines.complete = false; // the text goes on past what was read of it
        // Lines that stop before the string's end are those of the whole text;
        // lines that reach it may go on in the characters not taken.
        if (taken || !result.lines.complete)
            return result;
    }
}

} // namespace zuvo
