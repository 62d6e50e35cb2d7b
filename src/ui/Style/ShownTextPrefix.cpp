#include "ui/Style/ShownTextPrefix.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

QString shownTextPrefix(const QString& text, const QFontMetrics& metrics, int width, int lines)
{
    // Few glyphs are narrower than a sixth of the line height.
    const double narrowest = std::max(1.0, metrics.height() / 6.0);
    const double perLine = std::ceil(std::max(width, 1) / narrowest) + 1;
    const double limit = std::min(perLine * (std::max(lines, 1) + 1) + 64, 1e9);
    qsizetype keep = qsizetype(limit);
    if (keep >= text.size())
        return text;
    if (text[keep].isLowSurrogate())
        ++keep; // a character is not cut in two
    return text.left(keep);
}

} // namespace zuvo
