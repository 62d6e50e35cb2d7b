#include "ui/Canvas/Text/TextMeasurement.h"

#include "ui/Canvas/Text/TextLayoutStats.h"

#include <QImage>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

constexpr char16_t lineSeparator = 0x2028;
constexpr char16_t zeroWidthSpace = 0x200B;
constexpr double defaultTabStop = 28;

// QTextLayout breaks lines only at U+2028; the canvas's text uses line feeds
// (and carriage returns and U+2029 from pasted text). The replacement keeps
// every index, so the formats stay valid: the line feed of a CR LF pair
// becomes a zero-width space so that the pair breaks once.
QString layoutString(const QString& text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        if (c == u'\n' && i > 0 && text[i - 1] == u'\r')
            out[i] = QChar(zeroWidthSpace);
        else if (c == u'\n' || c == u'\r' || c == 0x2029)
            out[i] = QChar(lineSeparator);
    }
    return out;
}

double safeWidth(double width)
{
    if (!(width > 0))
        return 0;
    return std::min(width, maximumLineWidth);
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

std::unique_ptr<QTextLayout> layoutStyledText(const StyledText& text, double width, bool wrap,
                                              Qt::Alignment alignment)
{
    TextLayoutStats::recordLayout();
    const QFont base = text.formats.isEmpty() ? QFont() : text.formats.first().format.font();
    auto layout = std::make_unique<QTextLayout>(layoutString(text.text), base, textMetricsDevice());
    QTextOption option(alignment);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTabStopDistance(defaultTabStop);
    layout->setTextOption(option);
    layout->setFormats(text.formats);
    layout->setCacheEnabled(true);
    if (text.isEmpty())
        return layout;

    const double lineWidth = safeWidth(width);
    double y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.ascent() + line.descent() + line.leading();
    }
    layout->endLayout();
    return layout;
}

double laidOutHeight(const QTextLayout& layout)
{
    const int count = layout.lineCount();
    if (count == 0)
        return 0;
    const QTextLine last = layout.lineAt(count - 1);
    return last.y() + last.ascent() + last.descent() + last.leading();
}

double wrappedTextHeight(const StyledText& text, double width)
{
    if (text.isEmpty())
        return 0;
    return laidOutHeight(*layoutStyledText(text, width, true, text.alignment));
}

double measureTextHeight(const StyledText& text, double width)
{
    return std::ceil(wrappedTextHeight(text, width)) + 2;
}

double singleLineWidth(const StyledText& text)
{
    if (text.isEmpty())
        return 0;
    const auto layout = layoutStyledText(text, maximumLineWidth, false, Qt::AlignLeft);
    double widest = 0;
    for (int i = 0; i < layout->lineCount(); ++i)
        widest = std::max(widest, layout->lineAt(i).naturalTextWidth());
    return widest;
}

} // namespace zuvo
