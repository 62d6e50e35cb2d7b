#include "ui/Canvas/Text/AttributedText.h"

#include "ui/Canvas/Text/CanvasFont.h"
#include "ui/Canvas/Text/FontSize.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

double unit(double component) { return std::isfinite(component) ? std::clamp(component, 0.0, 1.0) : 0.0; }

QColor opaque(const RGBA& c)
{
    return QColor::fromRgbF(float(unit(c.red)), float(unit(c.green)), float(unit(c.blue)), 1.0f);
}

QColor withAlpha(const RGBA& c)
{
    return QColor::fromRgbF(float(unit(c.red)), float(unit(c.green)), float(unit(c.blue)), float(unit(c.alpha)));
}

QTextCharFormat runFormat(const TextRun& run, const ResolvedStyle& style, double size, const QColor& baseColor)
{
    QFont font = CanvasFont::baseFont({style.fontFamily, run.bold || style.bold, run.italic || style.italic});
    font.setPointSizeF(size);
    // Unhinted outlines and advances: the canvas scales laid-out text freely.
    font.setHintingPreference(QFont::PreferNoHinting);

    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    // Only runs that have a decoration carry its property, so a reader of the
    // string can tell the format is on by its presence (a system font may
    // bring explicit "off" values along).
    format.clearProperty(QTextFormat::TextUnderlineStyle);
    format.clearProperty(QTextFormat::FontUnderline);
    format.clearProperty(QTextFormat::FontStrikeOut);
    format.clearProperty(QTextFormat::FontOverline);
    format.setForeground(QBrush(run.color ? opaque(*run.color) : baseColor));
    if (run.underline || style.underline)
        format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    if (run.strikethrough || style.strikethrough)
        format.setFontStrikeOut(true);
    if (run.background)
        format.setBackground(QBrush(withAlpha(*run.background)));
    return format;
}

} // namespace

StyledText attributedText(const QString& text, const std::vector<TextRun>& runs, bool isPlaceholder,
                          const ResolvedStyle& style, double fontSize, qsizetype characterLimit)
{
    const double size = sanitizedFontSize(fontSize, ResolvedStyle::base().fontSize);
    const QColor baseColor = isPlaceholder ? QColor::fromRgbF(0.35f, 0.35f, 0.4f, 1.0f) : opaque(style.textColor);

    StyledText styled;
    styled.alignment = qtAlignment(style.horizontal);
    styled.wordWrap = true;

    // Runs of one style share a format: a text of many runs alternating
    // between a few styles makes a few fonts.
    std::vector<std::pair<const TextRun*, QTextCharFormat>> made;
    const auto formatOf = [&](const TextRun& run) -> const QTextCharFormat& {
        for (const auto& [seen, format] : made)
            if (seen->hasSameStyle(run))
                return format;
        if (made.size() == 8)
            made.erase(made.begin());
        made.emplace_back(&run, runFormat(run, style, size, baseColor));
        return made.back().second;
    };
    const auto append = [&](const TextRun& run) {
        if (run.text.isEmpty() || styled.text.size() >= characterLimit)
            return;
        qsizetype length = std::min(run.text.size(), characterLimit - styled.text.size());
        if (length < run.text.size() && length > 0 && run.text[length - 1].isHighSurrogate())
            --length; // a character is not cut in two
        if (length == 0)
            return;
        styled.formats.append({int(styled.text.size()), int(length), formatOf(run)});
        if (length == run.text.size())
            styled.text.append(run.text);
        else
            styled.text.append(QStringView(run.text).first(length));
    };
    if (isPlaceholder || runs.empty()) {
        TextRun plain;
        plain.text = text;
        append(plain);
    } else {
        for (const TextRun& run : runs) {
            if (styled.text.size() >= characterLimit)
                break;
            append(run);
        }
    }
    return styled;
}

qsizetype attributedTextLength(const QString& text, const std::vector<TextRun>& runs, bool isPlaceholder)
{
    if (isPlaceholder || runs.empty())
        return text.size();
    qsizetype length = 0;
    for (const TextRun& run : runs)
        length += run.text.size();
    return length;
}

Qt::Alignment qtAlignment(HorizontalAlignment horizontal)
{
    switch (horizontal) {
    case HorizontalAlignment::left:
        return Qt::AlignLeft;
    case HorizontalAlignment::center:
        return Qt::AlignHCenter;
    case HorizontalAlignment::right:
        return Qt::AlignRight;
    }
    return Qt::AlignHCenter;
}

} // namespace zuvo
