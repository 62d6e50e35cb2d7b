// The text label of an item layer: where it sits in the box, at what scale, and
// laying its text out again only when what it shows has changed.
#include "ui/Canvas/Layers/ItemLayer.h"

#include "ui/Canvas/Layers/LabelTextCache.h"
#include "ui/Canvas/Text/AttributedText.h"
#include "ui/Canvas/Text/BoundedText.h"
#include "ui/Canvas/Text/FontSize.h"
#include "ui/Canvas/Text/StickyFitCache.h"
#include "ui/Canvas/Text/StickyTextFit.h"
#include "ui/Canvas/Text/TextBars.h"
#include "ui/Canvas/Text/TextBarsLayer.h"
#include "ui/Canvas/Text/TextInsets.h"
#include "ui/Canvas/Text/TextLayer.h"
#include "ui/Canvas/Text/TextMeasurement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zuvo {

namespace {

constexpr double frameTitlePoints = 14;
constexpr double frameTitleFullWidth = 120; // narrower frames get a proportionally smaller title
constexpr double maxBackingSide = 8192;
constexpr double largestFittedSize = 64; // the sticky-note fitting's upper bound

// The characters of a frame title laid out: what a line of `width` shows of
// ordinary text at `points` (glyphs a fifth of their size wide), and more.
// A frame title of a million letters costs what its line shows.
qsizetype frameTitleCharacters(double width, double points)
{
    return qsizetype(std::min(std::ceil(width / std::max(0.2 * points, 0.5)), 1e9)) * 2 + 64;
}

// Hundredths of a point, rounded half away from zero (std::round), so that sizes
// within 1/100 point share a key.
double hundredths(double points) { return std::round(points * 100); }

// A text whose string holds this many style runs, or this many characters,
// costs its label a millisecond or so to lay out.
constexpr std::size_t costlyTextRuns = 32;
constexpr qsizetype costlyTextCharacters = 2048;

// The label's box in text points, `s` layer points each, for a layer of
// `width` by `height`: the item's box, its text's insets and the room
// they leave.
struct LabelBox {
    double width = 0;
    double height = 0;
    TextInsets inset;
    double textWidth = 0;
    double available = 0;
};

LabelBox labelBox(const ItemLayer::Content& content, bool isFrame, double width, double height, double s)
{
    LabelBox box;
    box.width = width / s;
    box.height = height / s;
    box.inset = isFrame ? TextInsets{} : textInsets(content.item.kind, content.style, Size{box.width, box.height});
    const double boxW = box.width - box.inset.left - box.inset.right;
    const double boxH = box.height - box.inset.top - box.inset.bottom;
    box.textWidth = boxW > 1 ? boxW : 1;
    box.available = boxH > 1 ? boxH : 1;
    return box;
}

} // namespace

double ItemLayer::largestFontSize(const Content& content, bool isFrame)
{
    const ResolvedStyle& style = content.style;
    const bool fitted = !isFrame && !content.isPlaceholder && content.item.kind == ItemKind::sticker;
    if (fitted && (style.autoFitsText || !std::isfinite(style.fontSize)))
        return largestFittedSize;
    // A fitted note never exceeds its own size; other text is drawn at it.
    return sanitizedFontSize(style.fontSize, ResolvedStyle::base().fontSize);
}

std::optional<double> ItemLayer::labelScale(const Content& content, double width, double height, double zoom,
                                            double backingScale, const std::optional<BoardScale>& board,
                                            double* legibleFrom)
{
    const bool isFrame = content.item.kind == ItemKind::frame;
    // A frame's title is sized on screen, where the layer is shown scaled:
    // under its full width there, it scales with the frame (the same scale
    // in the layer at any shown scale).
    const double shownBy = board && board->shown > 0 ? board->shown : 1;
    const double titleWidth = width * shownBy < frameTitleFullWidth ? width / frameTitleFullWidth : 1 / shownBy;
    const double s = isFrame ? titleWidth * frameTitlePoints / content.style.fontSize : zoom * content.layout.scale;
    if (content.text.isEmpty() || !(s > 0) || !(width > 0) || !(height > 0) || !std::isfinite(s))
        return std::nullopt;
    // Text that would be too small to read even at the largest size it can take
    // is neither laid out nor drawn; zooming in lays it out.
    const double largest = s * largestFontSize(content, isFrame) * backingScale;
    const double shown = board ? board->shown : 1;
    if (largest * shown < minimumLegiblePixels) {
        if (legibleFrom)
            *legibleFrom = minimumLegiblePixels / largest;
        return std::nullopt;
    }
    return s;
}

void ItemLayer::layoutLabel(const Content& content, double width, double height, double zoom, double backingScale,
                            std::optional<BoardScale> board)
{
    const ResolvedStyle& style = content.style;
    const bool isFrame = content.item.kind == ItemKind::frame;
    legibleFrom_ = std::numeric_limits<double>::infinity();
    labelShownFrom_ = 0;
    hideTextBars();
    frameWidth_ = isFrame ? width : 0;
    titleShown_ = board ? board->shown : 1;
    const std::optional<double> scale = labelScale(content, width, height, zoom, backingScale, board, &legibleFrom_);
    if (!scale) {
        label->hidden = true;
        return;
    }
    const double s = *scale;
    label->hidden = false;

    const LabelBox box = labelBox(content, isFrame, width, height, s);
    const double boxHeight = box.height;
    const TextInsets& inset = box.inset;
    const double textWidth = box.textWidth;
    const double available = box.available;

    // A sticky note's text fitted far below its largest size can be as
    // illegible: it is neither laid out nor drawn either.
    TextKey key = textKeyOf(content, textWidth, boxHeight);
    const bool laidOut = textKey && *textKey == key;
    const double points = laidOut ? textPoints : fontPoints(content, isFrame);
    const double shown = board ? board->shown : 1;
    if (s * points * backingScale * shown < minimumLegiblePixels) {
        legibleFrom_ = minimumLegiblePixels / (s * points * backingScale);
        label->hidden = true;
        return;
    }
    // Shown scaled down by a zoom out, it hides once too small to read.
    if (board)
        labelShownFrom_ = minimumLegiblePixels / (s * points * backingScale);
    const bool overflows = isFrame || content.item.kind == ItemKind::text;
    const double heightLimit = overflows ? available + textOverflowPoints : available;
    // Costly text too small to read shows the bars of its lines until a zoom
    // makes it legible: its thousands of style runs laid out and drawn would
    // make a smudge of a few pixels, at the cost of a board's open.
    const bool barred = !isFrame && textIsCostly(content)
                        && s * points * backingScale * shown < costlyTextLegiblePixels;
    double shownHeight = textHeight;
    if (barred) {
        legibleFrom_ = costlyTextLegiblePixels / (s * points * backingScale);
        shownHeight = showTextBars(content, textWidth, points, heightLimit);
    } else if (!laidOut) {
        // Text is measured only as far as it can be shown: the box, or a text
        // item's box and the overflow below it.
        updateText(content, isFrame, std::move(key), textWidth, points, heightLimit);
        shownHeight = textHeight;
    }

    const double t = overflows ? shownHeight : std::min(available, shownHeight);

    // The top of the label in text points from the box's top edge. A frame's
    // title rests on the frame's upper edge, outside the frame.
    double top = 0;
    if (isFrame) {
        top = -t;
    } else {
        switch (style.vertical) {
        case VerticalAlignment::top:
            top = inset.top;
            break;
        case VerticalAlignment::middle:
            top = boxHeight - inset.bottom - (available - t) * 0.5 - t;
            break;
        case VerticalAlignment::bottom:
            top = boxHeight - inset.bottom - t;
            break;
        }
    }

    if (barred) {
        label->hidden = true;
        placeTextBars(QRectF(0, 0, textWidth, t), QPointF(inset.left * s, top * s), s);
        return;
    }
    label->bounds = QRectF(0, 0, textWidth, t);
    label->position = QPointF(inset.left * s, top * s);
    label->localTransform = QTransform::fromScale(s, s);

    double m = backingScale * s;
    if (s * textPoints < 8) // text under 8 points on screen: the next power of two
        m = std::exp2(std::ceil(std::log2(m)));
    label->pixelRatio = std::min(maxBackingSide / std::max(textWidth, t), m);
    label->layOut();
}

bool ItemLayer::titleKeepsItsScaleAt(double shown) const
{
    // Under its full width on screen a frame's title scales with it; from
    // there on it keeps its size on screen, so its scale in the layer changes.
    if (!(frameWidth_ > 0))
        return true;
    const bool wasFull = frameWidth_ * titleShown_ >= frameTitleFullWidth;
    const bool full = frameWidth_ * shown >= frameTitleFullWidth;
    return full == wasFull && (!full || shown == titleShown_);
}

bool ItemLayer::fitsSticker(const Content& content, bool isFrame)
{
    return !isFrame && content.item.kind == ItemKind::sticker && !content.isPlaceholder;
}

double ItemLayer::fontPoints(const Content& content, bool isFrame) const
{
    if (!fitsSticker(content, isFrame))
        return content.style.fontSize;
    const StickyTextFit::Content fitted{content.layout, content.style, content.text, content.runs};
    // The pass stored every fit its labels need before laying them out on
    // its worker threads: the cache is only read here.
    if (stickyFits)
        if (const std::optional<double> known = stickyFits->known(content.item.id, fitted))
            return *known;
    return StickyTextFit::fitFontSize(fitted);
}

bool ItemLayer::needsStickyFit(const Content& content, double width, double height, double zoom, double backingScale,
                               std::optional<BoardScale> board) const
{
    if (!stickyFits || !fitsSticker(content, content.item.kind == ItemKind::frame)
        || !labelScale(content, width, height, zoom, backingScale, board))
        return false;
    const StickyTextFit::Content fitted{content.layout, content.style, content.text, content.runs};
    return !stickyFits->holds(content.item.id, fitted);
}

double ItemLayer::measureStickyFit(const Content& content)
{
    return StickyTextFit::fitFontSize({content.layout, content.style, content.text, content.runs});
}

void ItemLayer::storeStickyFit(const Content& content, double fontSize)
{
    if (stickyFits)
        stickyFits->store(content.item.id, {content.layout, content.style, content.text, content.runs}, fontSize);
}

double ItemLayer::showTextBars(const Content& content, double width, double points, double heightLimit)
{
    if (!textBars) {
        textBars = std::make_shared<TextBarsLayer>();
        textBars->transformOrigin = QPointF(0, 0);
        addChild(textBars);
    }
    const TextBarMetrics metrics = textBarMetrics(content.style, points);
    const TextBars bars = zuvo::textBars(content.text, metrics, width, heightLimit, content.style.horizontal);
    textBars->bars = bars.bars;
    // Glyphs this small cover about a third of their lines' band.
    QColor ink = colorOf(content.style.textColor);
    ink.setAlphaF(0.35f * ink.alphaF());
    textBars->color = ink;
    barred_ = true;
    return std::ceil(bars.height(metrics)) + 2; // as the laid-out text's height is rounded
}

void ItemLayer::placeTextBars(const QRectF& bounds, const QPointF& position, double scale)
{
    textBars->bounds = bounds;
    textBars->position = position;
    textBars->localTransform = QTransform::fromScale(scale, scale);
    textBars->hidden = false;
}

void ItemLayer::hideTextBars()
{
    barred_ = false;
    if (textBars)
        textBars->hidden = true;
}

bool ItemLayer::waitsToBeLegible() const { return label->hidden && std::isfinite(legibleFrom_); }

bool ItemLayer::textIsCostly(const Content& content)
{
    return content.runs.size() >= costlyTextRuns || content.text.size() >= costlyTextCharacters;
}

std::optional<ItemLayer::NoteText> ItemLayer::noteText(const Content& content)
{
    // As laid out at zoom 1: a layer at any other (a power of two) has its
    // box scaled exactly, so that its box in text points is the same.
    const double width = content.layout.size.width;
    const double height = content.layout.size.height;
    const std::optional<double> scale = labelScale(content, width, height, 1, 1, std::nullopt);
    if (!fitsSticker(content, false) || !scale)
        return std::nullopt;
    const LabelBox box = labelBox(content, false, width, height, *scale);
    return NoteText{textKeyOf(content, box.textWidth, box.height), box.textWidth, box.available};
}

BoundedText ItemLayer::layOutText(const Content& content, double points, double textWidth, double heightLimit)
{
    // The string goes on past the lines that the label can show, so that
    // the label cuts its last line where the text goes on.
    return layoutBoundedText(content.text, content.runs, content.isPlaceholder, content.style, points, textWidth,
                             heightLimit, content.runs.continues(), ScriptFallbacks::asNeeded);
}

const BoundedText* ItemLayer::textLaidOutAhead(const Content& content, const TextKey& key, double textWidth,
                                               double points, double heightLimit) const
{
    const LabelTextCache::Entry* ahead = labelTexts ? labelTexts->find(content.item.id) : nullptr;
    if (!ahead || ahead->points != points || ahead->width != textWidth || ahead->heightLimit != heightLimit
        || !(ahead->key == key))
        return nullptr;
    return &ahead->text;
}

ItemLayer::TextKey ItemLayer::textKeyOf(const Content& content, double textWidth, double boxHeight)
{
    const bool plain = content.isPlaceholder || content.runs.empty();
    TextKey key;
    if (plain) {
        TextRun run;
        run.text = content.text;
        key.runs = {std::move(run)};
    } else {
        key.runs = content.runs;
    }
    key.style = content.style;
    key.width = hundredths(textWidth);
    key.height = hundredths(boxHeight);
    key.isPlaceholder = content.isPlaceholder;
    return key;
}

void ItemLayer::updateText(const Content& content, bool isFrame, TextKey key, double textWidth, double points,
                           double heightLimit)
{
    textKey = std::move(key);

    const ResolvedStyle& style = content.style;
    textPoints = points;

    label->setWrapped(!isFrame); // frame titles stay on one line, cut at the end
    if (isFrame) {
        // One line: the characters its width can show and a few more, so
        // that the layer knows to cut it.
        label->setString(attributedText(content.text, content.runs, content.isPlaceholder, style, points,
                                        frameTitleCharacters(textWidth, points), ScriptFallbacks::asNeeded));
        label->setAlignmentMode(HorizontalAlignment::left);
        textHeight = style.fontSize * 1.6;
        return;
    }
    const BoundedText* ahead = textLaidOutAhead(content, *textKey, textWidth, points, heightLimit);
    BoundedText text = ahead ? *ahead : layOutText(content, points, textWidth, heightLimit);
    label->setAlignmentMode(style.horizontal);
    label->setString(text.string, text.lines, textWidth);
    textHeight = std::ceil(text.lines.height()) + 2; // as measureTextHeight gives it
}

} // namespace zuvo
