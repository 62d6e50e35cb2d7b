/*
 * Builds, sizes and places the label that shows a connector's caption. Showing one turns the text
 * into a styled string at the zoom, measures it only when that string has changed, and derives the
 * label's bounds, margins and position from the result. Long text is cut before measuring, so
 * measuring and drawing work on the same shortened string. Label and editor sizes scale from the
 * same font size as the text.
 */
#include "ui/Canvas/ConnectorCaptions.h"

#include "ui/Canvas/Layers/ConnectorLayer.h"
#include "ui/Canvas/Text/CanvasFont.h"
#include "ui/Canvas/Text/TextMeasurement.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zuvo {

CaptionLayer::CaptionLayer()
{
    setAlignmentMode(HorizontalAlignment::center);
    setWrapped(false);
    backgroundColor = QColor::fromRgbF(1, 1, 1, float(ConnectorCaptions::labelBackgroundAlpha));
}

void CaptionLayer::drawContent(QPainter& painter) const
{
    // The shift moves only the text down, and restoring keeps it from leaking into later drawing.
    painter.save();
    painter.translate(0, textTop);
    TextLayer::drawContent(painter);
    painter.restore();
}

QFont ConnectorCaptions::baseFont()
{
    const CanvasFont::Key key{std::nullopt, false, false};
    if (const std::optional<QFont> cached = CanvasFont::cached(key))
        return *cached;
    std::optional<QFont> font = CanvasFont::resolve(QStringLiteral("Noto Sans"), 0);
    if (!font) {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font->setPointSizeF(CanvasFont::baseSize);
        font->setWeight(QFont::Normal);
        font->setItalic(false);
    }
    // Fallbacks go in before storing, so a cache hit returns a font that already has them.
    font = CanvasFont::withScriptFallbacks(*font);
    CanvasFont::store(key, *font);
    return *font;
}

QFont ConnectorCaptions::font(double zoom)
{
    QFont font = baseFont();
    const double size = fontPoints * zoom;
    // A zero, negative or non-finite size is not a valid point size, so the base size stays.
    if (std::isfinite(size) && size > 0)
        font.setPointSizeF(size);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

StyledText ConnectorCaptions::string(const QString& text, double zoom)
{
    QTextCharFormat format;
    format.setFont(font(zoom), QTextCharFormat::FontPropertiesSpecifiedOnly);
    format.setForeground(QBrush(Qt::black));
    StyledText string;
    string.alignment = Qt::AlignHCenter;
    string.wordWrap = false;
    if (text.size() <= shownCharacters) {
        string.append(text, format);
        return string;
    }
    qsizetype keep = shownCharacters;
    // The first dropped unit is checked: if it is a low surrogate, its high half is the last one
    // kept, so 999 units stay instead of 1000.
    if (text[keep].isLowSurrogate())
        --keep; // a character is not cut in two
    string.append(text.left(keep) + QChar(0x2026), format);
    return string;
}

QSizeF ConnectorCaptions::measure(const StyledText& string)
{
    return {singleLineWidth(string), wrappedTextHeight(string, maximumLineWidth)};
}

QSizeF ConnectorCaptions::labelSize(QSizeF textSize, double zoom)
{
    // At zoom 1, text of 50.2 by 14.5 gives 51 + 8 = 59 by 15 + 4 = 19.
    const double p = marginPoints * zoom;
    return {std::ceil(textSize.width()) + 2 * p, std::ceil(textSize.height()) + p};
}

double ConnectorCaptions::editorWidth(double zoom) { return std::max(editorMinimumWidth, fontPoints * zoom * 10); }

double ConnectorCaptions::editorHeight(double usedHeight, double zoom)
{
    // The floor keeps an empty editor one line high: at zoom 1, 14.4 + 4 = 18.4.
    return std::max(usedHeight, fontPoints * zoom * 1.2) + 4;
}

CaptionLayer* ConnectorCaptions::label(const ConnectorLayer& layer)
{
    for (const auto& child : layer.children())
        if (auto* caption = dynamic_cast<CaptionLayer*>(child.get()))
            return caption;
    return nullptr;
}

CaptionLayer& ConnectorCaptions::showLabel(ConnectorLayer& layer, const QString& text, QPointF point, double zoom,
                                           double backingScale)
{
    CaptionLayer* caption = label(layer);
    if (!caption) {
        auto made = std::make_shared<CaptionLayer>();
        // Taken before the move, which leaves `made` empty.
        caption = made.get();
        layer.addChild(std::move(made));
    }
    const double p = marginPoints * zoom;
    const StyledText shown = string(text, zoom);
    if (!caption->textSize || !(caption->string() == shown)) {
        caption->setString(shown);
        caption->textSize = measure(shown); // laying text out is kept to changes of the caption or zoom
    }
    caption->pixelRatio = backingScale;
    caption->bounds = QRectF(QPointF(0, 0), labelSize(*caption->textSize, zoom));
    caption->cornerRadius = p;
    // The label's height adds one margin in total, so half above the text leaves half below.
    caption->textTop = p / 2;
    // With the origin in the middle, `position` names the label's centre, not its corner.
    caption->transformOrigin = QPointF(0.5, 0.5);
    // The connector layer may sit anywhere: place the label's centre at the
    // point in the layer's own coordinates.
    caption->position = layer.transformToParent().inverted().map(point);
    return *caption;
}

void ConnectorCaptions::removeLabel(ConnectorLayer& layer)
{
    if (CaptionLayer* caption = label(layer))
        caption->removeFromParent();
}

} // namespace zuvo
