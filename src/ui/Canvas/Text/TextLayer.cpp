#include "ui/Canvas/Text/TextLayer.h"

#include "ui/Canvas/Scene/SharedPaintPriming.h"
#include "ui/Canvas/Text/AttributedText.h"
#include "ui/Canvas/Text/TextLineDrawing.h"
#include "ui/Canvas/Text/TextMeasurement.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

// Lines may overrun the bounds by this much from rounding and still count as shown.
constexpr double tolerance = 0.01;
constexpr char16_t ellipsis = 0x2026;

bool isParagraphBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029;
}

bool hasCombiningMarks(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            return true;
    }
    return false;
}

} // namespace

void TextLayer::setString(const StyledText& string)
{
    givenLines_ = {};
    givenWidth_ = -1;
    if (string == string_)
        return;
    string_ = string;
    prepared_.reset();
}

void TextLayer::setString(const StyledText& string, TextLines lines, double width)
{
    setString(string);
    givenLines_ = std::move(lines);
    givenWidth_ = width;
}

void TextLayer::setWrapped(bool wrapped)
{
    if (wrapped == wrapped_)
        return;
    wrapped_ = wrapped;
    givenWidth_ = -1;
    prepared_.reset();
}

void TextLayer::setAlignmentMode(HorizontalAlignment alignment)
{
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    givenWidth_ = -1;
    prepared_.reset();
}

void TextLayer::setTruncationMode(Truncation truncation)
{
    if (truncation == truncation_)
        return;
    truncation_ = truncation;
    givenWidth_ = -1;
    prepared_.reset();
}

const TextLayer::Prepared& TextLayer::prepared() const
{
    if (!prepared_ || prepared_->size != bounds.size())
        prepared_ = std::make_unique<Prepared>(prepare());
    return *prepared_;
}

TextLayer::Prepared TextLayer::prepare() const
{
    Prepared result;
    result.size = bounds.size();
    const double width = bounds.width();
    const double height = bounds.height();
    if (string_.isEmpty() || !(width > 0) || !(height > 0))
        return result;

    // Only the lines down to the first one below the bounds are laid out: a
    // label costs what it shows, however long its text.
    const Qt::Alignment alignment = qtAlignment(alignment_);
    // The caller's lines serve when they reach below the bounds, or the
    // bounds were made to hold them (the rounding to whole points and 2 more).
    const bool given = wrapped_ && givenWidth_ == width
                       && (givenLines_.complete || givenLines_.height() > height + tolerance
                           || height <= std::ceil(givenLines_.height()) + 2 + tolerance);
    TextLines laidOut = given ? givenLines_
                              : layoutStyledLines(string_, width, wrapped_, alignment, height + tolerance);
    const int lineCount = int(laidOut.lines.size());
    int visible = 0;
    while (visible < lineCount && laidOut.lines[std::size_t(visible)].bottom() <= height + tolerance)
        ++visible;
    // A box lower than the first line still shows that line, cut by the bounds.
    visible = std::max(visible, std::min(1, lineCount));

    // A line cut at the end is laid out again on its own, in place: the
    // lines before it stay as they were laid out.
    if (truncation_ == Truncation::end) {
        for (int i = 0; i < visible; ++i) {
            LaidOutLine& line = laidOut.lines[std::size_t(i)];
            const bool moreFollows = i == visible - 1 && (visible < lineCount || !laidOut.complete);
            const bool tooWide = !wrapped_ && line.naturalWidth > width + tolerance;
            if (moreFollows || tooWide)
                line = elidedLayout(line, width, alignment);
        }
    }
    laidOut.lines.resize(std::size_t(visible));
    result.lines = std::move(laidOut.lines);
    result.inkNearLines = !hasCombiningMarks(string_.text);
    return result;
}

StyledText TextLayer::elidedLine(qsizetype start, qsizetype shown, double width) const
{
    // From the line's start towards the end of its paragraph, as far as a
    // line of `width` can show: first the `shown` characters the line held
    // and about a word more, twice as many while that is not wider.
    qsizetype paragraphEnd = start;
    StyledText segment;
    TextLines measured;
    for (qsizetype window = std::clamp<qsizetype>(shown + 16, 16, 256);; window *= 2) {
        while (paragraphEnd < string_.text.size() && paragraphEnd < start + window
               && !isParagraphBreak(string_.text[paragraphEnd]))
            ++paragraphEnd;
        segment = string_.mid(start, paragraphEnd - start);
        measured = layoutStyledLines(segment, maximumLineWidth, false, Qt::AlignLeft);
        const double segmentWidth = measured.lines.empty() ? 0 : measured.lines.front().naturalWidth;
        if (segmentWidth > width || paragraphEnd >= string_.text.size() || isParagraphBreak(string_.text[paragraphEnd]))
            break;
    }
    qsizetype keep = segment.text.size();
    while (keep > 0 && segment.text[keep - 1].isSpace())
        --keep;
    const QTextCharFormat format = keep > 0 ? segment.formatAt(keep - 1) : string_.formatAt(start);
    const double available = width
                             - QFontMetricsF(format.font(), textMetricsDevice()).horizontalAdvance(QChar(ellipsis));

    int cut = 0;
    if (available > 0 && keep > 0) {
        // The segment's own layout serves unless trailing spaces are dropped.
        if (keep < segment.text.size()) {
            segment = segment.mid(0, keep);
            measured = layoutStyledLines(segment, maximumLineWidth, false, Qt::AlignLeft);
        }
        const QTextLine line = measured.lines.front().line();
        const QTextLayout& layout = *measured.lines.front().layout;
        cut = line.xToCursor(available, QTextLine::CursorBetweenCharacters);
        while (cut > 0 && line.cursorToX(cut) > available)
            cut = layout.previousCursorPosition(cut);
        while (cut > 0 && segment.text[cut - 1].isSpace())
            --cut;
    }
    StyledText piece = segment.mid(0, cut);
    piece.append(QString(QChar(ellipsis)), format);
    return piece;
}

LaidOutLine TextLayer::elidedLayout(const LaidOutLine& line, double width, Qt::Alignment alignment) const
{
    TextLines piece = layoutStyledLines(elidedLine(line.start, line.length, width), width, false, alignment);
    if (piece.lines.empty())
        return line;
    LaidOutLine elided = piece.lines.front();
    elided.y = line.y;
    elided.line().setPosition(QPointF(0, line.y));
    return elided;
}

void TextLayer::drawContent(QPainter& painter) const
{
    const Prepared& text = prepared();
    if (text.lines.empty())
        return;
    painter.save();
    painter.setClipRect(bounds, Qt::IntersectClip);
    painter.setPen(Qt::black);
    // A band of the board cache clips a tall label to a part of its lines:
    // the others, each costing its runs' fonts and glyphs, are skipped where
    // their ink cannot reach the clip.
    const QRectF clip = text.inkNearLines ? painter.clipBoundingRect() : QRectF();
    for (const LaidOutLine& line : text.lines) {
        const double top = bounds.top() + line.y;
        if (!clip.isEmpty() && (top + 2 * line.height < clip.top() || top - line.height > clip.bottom()))
            continue;
        drawTextLine(painter, *line.layout, line.index, bounds.topLeft());
    }
    painter.restore();
}

void TextLayer::primeSharedParts(SharedPaintPriming& priming) const
{
    CanvasLayer::primeSharedParts(priming);
    priming.prepare([this] { layOut(); });
}

QStringList TextLayer::visibleLines() const
{
    const Prepared& text = prepared();
    QStringList lines;
    for (const LaidOutLine& line : text.lines) {
        QString piece = line.layout->text().mid(line.start - line.offset, line.length);
        while (!piece.isEmpty() && (piece.back().isSpace() || piece.back() == QChar(0x200B)))
            piece.chop(1);
        lines.append(piece);
    }
    return lines;
}

} // namespace zuvo
