/*
 * Estimates a text's lines from character counts and font metrics, without laying it out. The
 * metrics are taken first and then passed to the bar builder, which walks the paragraphs until the
 * text or the box's lines run out. Bars are placed from the box's own top left corner.
 */
#include "ui/Canvas/Text/TextBars.h"

#include "ui/Canvas/Text/AttributedText.h"
#include "ui/Canvas/Text/TextMeasurement.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace zuvo {

TextBarMetrics textBarMetrics(const ResolvedStyle& style, double points)
{
    const QFontMetricsF metrics(runFont({style.fontFamily, style.bold, style.italic}, points, false),
                                textMetricsDevice());
    return {metrics.lineSpacing(), metrics.ascent(), metrics.xHeight(), metrics.averageCharWidth()};
}

TextBars textBars(const QString& text, const TextBarMetrics& metrics, double width, double height,
                  HorizontalAlignment alignment)
{
    TextBars result;
    // Written as negated comparisons so that NaN is turned away too.
    if (!(metrics.lineSpacing > 0) || !(width > 0) || !(metrics.averageAdvance > 0) || text.isEmpty())
        return result;
    const double barHeight = std::clamp(metrics.xHeight, 0.0, metrics.lineSpacing);
    // With spacing 12, ascent 9 and x-height 5 the bar runs from 4 to 9, ending on the baseline.
    const double barTop = std::clamp(metrics.ascent - barHeight, 0.0, metrics.lineSpacing - barHeight);
    // The box shows at least one line, cut by its bottom when lower.
    const int lineCount = std::max(1, int(std::min(std::floor(height / metrics.lineSpacing + 1e-9), 1e6)));
    const auto addLine = [&](double length) {
        const double barWidth = std::min(length, width);
        double left = 0;
        if (alignment == HorizontalAlignment::center)
            left = (width - barWidth) / 2;
        else if (alignment == HorizontalAlignment::right)
            left = width - barWidth;
        result.bars.emplace_back(left, result.lines * metrics.lineSpacing + barTop, barWidth, barHeight);
        ++result.lines;
    };
    qsizetype start = 0;
    // `<=` lets a text ending in a line feed count its last, empty paragraph.
    while (start <= text.size() && result.lines < lineCount) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        double left = double(end - start) * metrics.averageAdvance;
        if (!(left > 0))
            ++result.lines; // an empty paragraph is an empty line
        // 25 characters of advance 4 in a width of 40 leave 100, 60, then 20: bars of 40, 40 and
        // 20.
        for (; left > 0 && result.lines < lineCount; left -= width)
            addLine(left);
        start = end + 1;
    }
    return result;
}

} // namespace zuvo
