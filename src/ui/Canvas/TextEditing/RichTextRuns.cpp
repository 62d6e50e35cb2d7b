/*
 * Rebuilds a text run from an editor character format. Each style flag is set where the format has
 * it and the item's style does not; then both colours are worked out and a link is added. The
 * colour helpers read a brush as sRGB and prefer the exact value kept in the format over the drawn
 * one.
 */
#include "ui/Canvas/TextEditing/RichTextRuns.h"

#include "ui/Canvas/TextEditing/EditorText.h"

#include <QBrush>
#include <QColor>

#include <cmath>

namespace zuvo {

namespace {

// The colour of a brush in sRGB, none without a colour.
std::optional<QColor> brushColor(const QTextCharFormat& format, int property)
{
    if (!format.hasProperty(property))
        return std::nullopt;
    const QBrush brush = format.brushProperty(property);
    if (brush.style() == Qt::NoBrush || !brush.color().isValid())
        return std::nullopt;
    const QColor rgb = brush.color().toRgb();
    if (!rgb.isValid())
        return std::nullopt;
    return rgb;
}

RGBA rgba(const QColor& color) { return {color.redF(), color.greenF(), color.blueF(), color.alphaF()}; }

// The margin lies between two and three 8-bit colour steps: 2/255 is 0.0078 and counts as equal,
// 3/255 is 0.0118 and does not.
bool nearlyEqual(double a, double b) { return std::abs(a - b) <= 0.01; }

std::optional<RGBA> runColor(const QTextCharFormat& format, const ResolvedStyle& style)
{
    const std::optional<QColor> drawn = brushColor(format, QTextFormat::ForegroundBrush);
    if (!drawn)
        return std::nullopt;
    // A colour the run was loaded with comes back exactly as stored.
    if (auto exact = exactColor(format, exactForegroundProperty, *drawn))
        return exact;
    const RGBA color = rgba(*drawn);
    const RGBA& own = style.textColor;
    if (nearlyEqual(color.red, own.red) && nearlyEqual(color.green, own.green) && nearlyEqual(color.blue, own.blue))
        return std::nullopt;
    return color;
}

// Unlike the text colour, a background is not compared with the item's style.
std::optional<RGBA> runBackground(const QTextCharFormat& format)
{
    const std::optional<QColor> drawn = brushColor(format, QTextFormat::BackgroundBrush);
    if (!drawn)
        return std::nullopt;
    if (auto exact = exactColor(format, exactBackgroundProperty, *drawn))
        return exact;
    return rgba(*drawn);
}

bool isUnderlined(const QTextCharFormat& format)
{
    // An underline style, when present, decides alone: NoUnderline wins even over a set
    // FontUnderline flag.
    if (format.hasProperty(QTextFormat::TextUnderlineStyle))
        return format.intProperty(QTextFormat::TextUnderlineStyle) != QTextCharFormat::NoUnderline;
    return format.boolProperty(QTextFormat::FontUnderline);
}

} // namespace

void richTextRuns(const QTextCharFormat& format, const QString& text, const ResolvedStyle& style,
                  std::vector<TextRun>& runs)
{
    TextRun run;
    run.text = text;
    // Weights above 500 count as bold, so 600 does and Medium itself does not.
    run.bold = format.fontWeight() > QFont::Medium && !style.bold;
    run.italic = format.fontItalic() && !style.italic;
    run.underline = isUnderlined(format) && !style.underline;
    run.strikethrough = format.fontStrikeOut() && !style.strikethrough;
    run.color = runColor(format, style);
    run.background = runBackground(format);
    if (format.hasProperty(QTextFormat::AnchorHref)) {
        run.link = format.anchorHref();
        // A link is underlined even when the item's style already underlines.
        run.underline = true;
    }
    runs.push_back(std::move(run));
}

} // namespace zuvo
