#include "ui/Canvas/Text/TextMeasurement.h"

#include "ui/Canvas/Text/TextLayoutStats.h"

#include <QImage>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zuvo {

namespace {

constexpr char16_t lineSeparator = 0x2028;
constexpr char16_t zeroWidthSpace = 0x200B;
constexpr double defaultTabStop = 28;
constexpr qsizetype windowLines = 8;

// QTextLayout breaks lines only at U+2028; the canvas's text uses line feeds
// (and carriage returns and U+2029 from pasted text). The replacement keeps
// every index, so the formats stay valid: the line feed of a CR LF pair
// becomes a zero-width space so that the pair breaks once. `from` and
// `length` pick a window of the text.
QString layoutString(const QString& text, qsizetype from, qsizetype length)
{
    QString out = text.mid(from, length);
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        if (c == u'\n' && from + i > 0 && text[from + i - 1] == u'\r')
            out[i] = QChar(zeroWidthSpace);
        else if (c == u'\n' || c == u'\r' || c == 0x2029)
            out[i] = QChar(lineSeparator);
    }
    return out;
}

bool isParagraphBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == lineSeparator || c == 0x2029; }

double safeWidth(double width)
{
    if (!(width > 0))
        return 0;
    return std::min(width, maximumLineWidth);
}

// Characters a window holds at first: several lines of `width` text points
// of ordinary text in the font at `position` (few glyphs are narrower than a
// fifth of their size). A window too short for a line is grown; a longer one
// makes fewer layouts, but costs every line that breaks a long word more.
qsizetype firstWindow(const StyledText& text, qsizetype position, double width)
{
    const double size = text.formatAt(position).font().pointSizeF();
    const double narrowest = size > 0 ? std::max(0.2 * size, 0.5) : 0.5;
    return qsizetype(std::min(std::ceil(width / narrowest), 1e9)) * windowLines + 16;
}

// A layout of the window [from, from + length) of the string, not yet laid out.
std::shared_ptr<QTextLayout> windowLayout(const StyledText& text, qsizetype from, qsizetype length, bool wrap,
                                          Qt::Alignment alignment)
{
    const StyledText window = text.mid(from, length);
    const QFont base = window.formats.isEmpty() ? QFont() : window.formats.first().format.font();
    auto layout = std::make_shared<QTextLayout>(layoutString(text.text, from, length), base, textMetricsDevice());
    QTextOption option(alignment);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTabStopDistance(defaultTabStop);
    layout->setTextOption(option);
    layout->setFormats(window.formats);
    layout->setCacheEnabled(true);
    return layout;
}

// Where the line after an unwrapped line cut at `from` starts: past the end of its paragraph.
qsizetype nextParagraph(const QString& text, qsizetype from)
{
    qsizetype i = from;
    while (i < text.size() && !isParagraphBreak(text[i].unicode()))
        ++i;
    if (i < text.size() && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
        ++i;
    return std::min(i + 1, text.size());
}

// The lines that one window gives, from `y` down, and where the text goes on
// after them; `needsLarger` when the window's first line may go on past the
// window, so that it has to be laid out from a larger one.
struct WindowLines {
    std::vector<LaidOutLine> lines;
    qsizetype next = 0;
    bool needsLarger = false;
};

WindowLines layOutWindow(const StyledText& text, qsizetype from, qsizetype length, double width, bool wrap,
                         Qt::Alignment alignment, double y, double heightLimit, std::uint64_t& laid)
{
    WindowLines result;
    result.next = from;
    const bool reachesEnd = from + length >= text.text.size();
    auto layout = windowLayout(text, from, length, wrap, alignment);
    TextLayoutStats::recordCharacters(std::uint64_t(length));
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        ++laid;
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        const qsizetype end = line.textStart() + line.textLength();
        LaidOutLine laidOut{layout,
                            line.lineNumber(),
                            from,
                            from + line.textStart(),
                            line.textLength(),
                            y,
                            line.ascent() + line.descent() + line.leading(),
                            line.naturalTextWidth(),
                            false};
        // A line that ends with the window may go on past it, unless its
        // paragraph ends there too. Every line before it is as it would be in
        // a layout of the whole text: its break was found inside the window.
        const bool endsParagraph = end > 0 && isParagraphBreak(text.text[from + end - 1].unicode());
        if (!reachesEnd && end >= length && !endsParagraph) {
            if (!result.lines.empty())
                break;
            if (wrap || laidOut.naturalWidth <= width) {
                result.needsLarger = true;
                break;
            }
            laidOut.cut = true; // already wider than the width: the rest is not shown
            result.lines.push_back(laidOut);
            result.next = nextParagraph(text.text, from + end);
            break;
        }
        result.lines.push_back(laidOut);
        result.next = from + end;
        y = laidOut.bottom();
        if (y > heightLimit)
            break;
    }
    layout->endLayout();
    return result;
}

} // namespace

QPaintDevice* textMetricsDevice()
{
    // One per thread: text is measured on the canvas's worker threads too.
    thread_local QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(72 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

TextLines layoutStyledLines(const StyledText& text, double width, bool wrap, Qt::Alignment alignment,
                            double heightLimit)
{
    TextLines result;
    if (text.isEmpty())
        return result;
    TextLayoutStats::recordLayout();
    const double lineWidth = safeWidth(width);
    const qsizetype size = text.text.size();
    std::uint64_t laid = 0;
    qsizetype position = 0;
    while (position < size) {
        const double y = result.height();
        if (!result.lines.empty() && y > heightLimit) {
            result.complete = false;
            break;
        }
        qsizetype window = firstWindow(text, position, lineWidth);
        WindowLines got;
        do {
            got = layOutWindow(text, position, std::min(window, size - position), lineWidth, wrap, alignment, y,
                               heightLimit, laid);
            window *= 2;
        } while (got.needsLarger);
        if (got.lines.empty())
            break;
        position = got.next;
        result.lines.insert(result.lines.end(), std::make_move_iterator(got.lines.begin()),
                            std::make_move_iterator(got.lines.end()));
    }
    TextLayoutStats::recordLines(laid);
    return result;
}

double wrappedTextHeight(const StyledText& text, double width)
{
    return layoutStyledLines(text, width, true, text.alignment).height();
}

double wrappedTextHeightWithin(const StyledText& text, double width, double heightLimit)
{
    return layoutStyledLines(text, width, true, text.alignment, heightLimit).height();
}

double measureTextHeight(const StyledText& text, double width, double heightLimit)
{
    // The lines are laid out until their own height passes the limit less
    // the 2 points added after rounding.
    return std::ceil(wrappedTextHeightWithin(text, width, heightLimit - 2)) + 2;
}

double singleLineWidth(const StyledText& text)
{
    double widest = 0;
    for (const LaidOutLine& line : layoutStyledLines(text, maximumLineWidth, false, Qt::AlignLeft).lines)
        widest = std::max(widest, line.naturalWidth);
    return widest;
}

} // namespace zuvo
