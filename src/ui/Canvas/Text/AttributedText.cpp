#include "ui/Canvas/Text/AttributedText.h"

#include "ui/Canvas/Text/CanvasFont.h"
#include "ui/Canvas/Text/FontSize.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <cmath>
#include <span>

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

CanvasFont::Key fontKey(const TextRun& run, const ResolvedStyle& style)
{
    return {style.fontFamily, run.bold || style.bold, run.italic || style.italic};
}

QTextCharFormat runFormat(const TextRun& run, const ResolvedStyle& style, double size, const QColor& baseColor,
                          bool fallbacks)
{
    QTextCharFormat format;
    format.setFont(runFont(fontKey(run, style), size, fallbacks), QTextCharFormat::FontPropertiesSpecifiedOnly);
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

// Printable ASCII and line feeds: characters a face that has every printable
// ASCII character draws without a fallback (a line feed is laid out as a line
// separator, which never takes one).
bool isPlainASCII(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x20 && u < 0x7F) || u == u'\n';
    });
}

// Whether the first `characterLimit` characters of the runs need no script
// fallback: plain ASCII, in faces that have all of it.
bool needsNoFallback(std::span<const TextRun> runs, const ResolvedStyle& style, qsizetype characterLimit)
{
    std::vector<CanvasFont::Key> checked;
    qsizetype taken = 0;
    for (const TextRun& run : runs) {
        if (taken >= characterLimit)
            break;
        const qsizetype length = std::min(run.text.size(), characterLimit - taken);
        taken += length;
        if (length == 0)
            continue;
        if (!isPlainASCII(QStringView(run.text).first(length)))
            return false;
        const CanvasFont::Key key = fontKey(run, style);
        if (std::find(checked.begin(), checked.end(), key) != checked.end())
            continue;
        if (!CanvasFont::primaryCoversASCII(key))
            return false;
        checked.push_back(key);
    }
    return true;
}

} // namespace

StyledText attributedText(const QString& text, const std::vector<TextRun>& runs, bool isPlaceholder,
                          const ResolvedStyle& style, double fontSize, qsizetype characterLimit,
                          ScriptFallbacks fallbacks)
{
    const double size = sanitizedFontSize(fontSize, ResolvedStyle::base().fontSize);
    const QColor baseColor = isPlaceholder ? QColor::fromRgbF(0.35f, 0.35f, 0.4f, 1.0f) : opaque(style.textColor);

    StyledText styled;
    styled.alignment = qtAlignment(style.horizontal);
    styled.wordWrap = true;

    TextRun plain;
    const bool plainText = isPlaceholder || runs.empty();
    if (plainText)
        plain.text = text;
    const std::span<const TextRun> taken = plainText ? std::span<const TextRun>(&plain, 1) : std::span(runs);
    const bool withFallbacks = fallbacks == ScriptFallbacks::always || !needsNoFallback(taken, style, characterLimit);

    // Runs of one style share a format: a text of many runs alternating
    // between a few styles makes a few fonts.
    std::vector<std::pair<const TextRun*, QTextCharFormat>> made;
    const auto formatOf = [&](const TextRun& run) -> const QTextCharFormat& {
        for (const auto& [seen, format] : made)
            if (seen->hasSameStyle(run))
                return format;
        if (made.size() == 8)
            made.erase(made.begin());
        made.emplace_back(&run, runFormat(run, style, size, baseColor, withFallbacks));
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
    if (plainText) {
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

QFont runFont(const CanvasFont::Key& key, double size, bool fallbacks)
{
    QFont font = fallbacks ? CanvasFont::baseFont(key) : CanvasFont::primaryFont(key);
    font.setPointSizeF(size);
    // Unhinted outlines and advances: the canvas scales laid-out text freely.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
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
