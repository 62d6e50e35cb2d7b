#include "ui/Canvas/Text/StickyTextFit.h"

#include "ui/Canvas/Text/BoundedText.h"
#include "ui/Canvas/Text/FontSize.h"
#include "ui/Canvas/Text/TextMeasurement.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

constexpr double inset = 10;
constexpr int smallestSize = 6;
constexpr int largestAutoSize = 64;

double availableLength(double length, double scale)
{
    const double available = length / scale - 2 * inset;
    return available > 1 ? available : 1; // also for NaN
}

// Largest whole size in (smallestSize, bound] that fits, else smallestSize;
// smallestSize itself is never measured.
int searchFittingSize(const StickyTextFit::Content& content, int bound, double width, double height)
{
    int low = smallestSize;
    int high = bound;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (StickyTextFit::fits(content, mid, width, height))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace

bool StickyTextFit::isBreakCharacter(char16_t c)
{
    return std::find(std::begin(breakCharacters), std::end(breakCharacters), c) != std::end(breakCharacters);
}

double StickyTextFit::fitFontSize(const Content& content)
{
    const double scale = content.layout.scale > 0 ? content.layout.scale : 1;
    const double width = availableLength(content.layout.size.width, scale);
    const double height = availableLength(content.layout.size.height, scale);

    // Runs that continue hold more than the note can show at the smallest
    // size: the text fits at no size (`fits` finds its lines passing the box
    // or reaching the end of what was read), so no size is measured.
    if (content.runs.continues())
        return smallestSize;

    const double styleSize = content.style.fontSize;
    if (content.style.autoFitsText || !std::isfinite(styleSize))
        return searchFittingSize(content, largestAutoSize, width, height);

    const double size = sanitizedFontSize(styleSize, styleSize);
    if (fits(content, size, width, height))
        return size;
    const int bound = int(std::floor(size)); // 1…1000
    if (bound < smallestSize + 1)
        return smallestSize;
    return searchFittingSize(content, bound, width, height);
}

bool StickyTextFit::fits(const Content& content, double fontSize, double width, double height)
{
    // The height as measureTextHeight gives it, from lines the word check
    // reuses. Lines stop once they pass the box: the text does not fit then,
    // whatever follows, and is neither built nor laid out further.
    const BoundedText text = layoutBoundedText(content.text, content.runs, false, content.style, fontSize, width,
                                               height - 2, content.runs.continues(), ScriptFallbacks::asNeeded);
    if (text.string.isEmpty())
        return height >= 2;
    if (!text.endsWithin() || height < std::ceil(text.lines.height()) + 2)
        return false;
    return wordsFit(text.string, text.lines, width);
}

bool StickyTextFit::wordsFit(const StyledText& text, const TextLines& wrapped, double width)
{
    const QString& s = text.text;
    const auto isBreak = [&](qsizetype i) { return isBreakCharacter(s[i].unicode()); };
    qsizetype lastMeasured = -1;
    // Whether the word holding position `at` is too wide alone (each word at most once).
    const auto tooWide = [&](qsizetype at) {
        qsizetype start = at;
        while (start > 0 && !isBreak(start - 1))
            --start;
        if (start <= lastMeasured)
            return false;
        lastMeasured = start;
        qsizetype stop = at;
        while (stop < s.size() && !isBreak(stop))
            ++stop;
        return singleLineWidth(text.mid(start, stop - start)) > width;
    };
    for (const LaidOutLine& line : wrapped.lines) {
        const qsizetype begin = line.start;
        const qsizetype end = begin + line.length;
        // A line wider than the box holds a piece that cannot be broken (one
        // grapheme wider than the box): measure its words.
        if (line.naturalWidth > width) {
            for (qsizetype i = begin; i < end; ++i) {
                if (!isBreak(i) && tooWide(i))
                    return false;
            }
        }
        // A line that ends inside a word.
        if (end > 0 && end < s.size() && !isBreak(end - 1) && !isBreak(end) && tooWide(end))
            return false;
    }
    return true;
}

} // namespace zuvo
