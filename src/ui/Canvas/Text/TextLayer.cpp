#include "ui/Canvas/Text/TextLayer.h"

#include "ui/Canvas/Text/AttributedText.h"
#include "ui/Canvas/Text/TextMeasurement.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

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

} // namespace

void TextLayer::setString(const StyledText& string)
{
    if (string == string_)
        return;
    string_ = string;
    prepared_.reset();
}

void TextLayer::setWrapped(bool wrapped)
{
    if (wrapped == wrapped_)
        return;
    wrapped_ = wrapped;
    prepared_.reset();
}

void TextLayer::setAlignmentMode(HorizontalAlignment alignment)
{
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    prepared_.reset();
}

void TextLayer::setTruncationMode(Truncation truncation)
{
    if (truncation == truncation_)
        return;
    truncation_ = truncation;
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

    const Qt::Alignment alignment = qtAlignment(alignment_);
    auto layout = layoutStyledText(string_, width, wrapped_, alignment);
    const int lineCount = layout->lineCount();
    int visible = 0;
    while (visible < lineCount) {
        const QTextLine line = layout->lineAt(visible);
        if (line.y() + line.ascent() + line.descent() + line.leading() > height + tolerance)
            break;
        ++visible;
    }
    // A box lower than the first line still shows that line, cut by the bounds.
    visible = std::max(visible, std::min(1, lineCount));

    if (truncation_ == Truncation::end) {
        StyledText shown;
        bool cut = false;
        for (int i = 0; i < visible; ++i) {
            const QTextLine line = layout->lineAt(i);
            const qsizetype start = line.textStart();
            const qsizetype length = line.textLength();
            const bool moreFollows = i == visible - 1 && visible < lineCount;
            const bool tooWide = !wrapped_ && line.naturalTextWidth() > width + tolerance;
            if (!moreFollows && !tooWide) {
                shown.append(string_.mid(start, length));
                continue;
            }
            // Cut from the line's start to the end of its paragraph.
            qsizetype end = start;
            while (end < string_.text.size() && !isParagraphBreak(string_.text[end]))
                ++end;
            StyledText piece = elidedLine(start, end, width);
            if (i < visible - 1)
                piece.append(QStringLiteral("\n"), piece.formatAt(piece.text.size() - 1));
            shown.append(piece);
            cut = true;
        }
        if (cut) {
            layout = layoutStyledText(shown, width, wrapped_, alignment);
            visible = std::min(visible, layout->lineCount());
        }
    }
    result.layout = std::move(layout);
    result.visibleLines = visible;
    return result;
}

StyledText TextLayer::elidedLine(qsizetype start, qsizetype end, double width) const
{
    StyledText segment = string_.mid(start, end - start);
    qsizetype keep = segment.text.size();
    while (keep > 0 && segment.text[keep - 1].isSpace())
        --keep;
    const QTextCharFormat format = keep > 0 ? segment.formatAt(keep - 1) : string_.formatAt(start);
    const double available = width - QFontMetricsF(format.font(), textMetricsDevice()).horizontalAdvance(QChar(ellipsis));

    int cut = 0;
    if (available > 0 && keep > 0) {
        segment = segment.mid(0, keep);
        const auto measured = layoutStyledText(segment, maximumLineWidth, false, Qt::AlignLeft);
        const QTextLine line = measured->lineAt(0);
        cut = line.xToCursor(available, QTextLine::CursorBetweenCharacters);
        while (cut > 0 && line.cursorToX(cut) > available)
            cut = measured->previousCursorPosition(cut);
        while (cut > 0 && segment.text[cut - 1].isSpace())
            --cut;
    }
    StyledText piece = segment.mid(0, cut);
    piece.append(QString(QChar(ellipsis)), format);
    return piece;
}

void TextLayer::drawContent(QPainter& painter) const
{
    const Prepared& text = prepared();
    if (!text.layout || text.visibleLines == 0)
        return;
    painter.save();
    painter.setClipRect(bounds, Qt::IntersectClip);
    painter.setPen(Qt::black);
    for (int i = 0; i < text.visibleLines; ++i)
        text.layout->lineAt(i).draw(&painter, bounds.topLeft());
    painter.restore();
}

QStringList TextLayer::visibleLines() const
{
    const Prepared& text = prepared();
    QStringList lines;
    if (!text.layout)
        return lines;
    const QString all = text.layout->text();
    for (int i = 0; i < text.visibleLines; ++i) {
        const QTextLine line = text.layout->lineAt(i);
        QString piece = all.mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() && (piece.back().isSpace() || piece.back() == QChar(0x200B)))
            piece.chop(1);
        lines.append(piece);
    }
    return lines;
}

} // namespace zuvo
