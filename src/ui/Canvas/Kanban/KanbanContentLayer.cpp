/*
 * Keeps a kanban board as a bitmap and repaints it only when needed. An update lays the widget
 * out, fits the layer's transform to the size on screen and, if the layout or scale changed
 * enough, marks the bitmap stale without drawing. The drawing happens later, in `prepare` or at
 * the first paint, where `display` renders the layout into a new image. Painting then stretches
 * that image over the layout's rectangle. The colour and font helpers serve the vector drawing.
 */
#include "ui/Canvas/Kanban/KanbanContentLayer.h"

#include "core/Model/Geometry/IntegerGeometry.h"
#include "ui/Canvas/Scene/SharedPaintPriming.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace zuvo {

namespace {

constexpr double kMaxBitmapSide = 8192;
constexpr double kKeepAbove = 0.7;  // the bitmap is kept while the wanted scale
constexpr double kKeepBelow = 1.25; // stays within this band of the drawn scale

// Non-finite sizes (never expected) draw nothing rather than poisoning the transform.
double finiteOrZero(double value) { return std::isfinite(value) ? value : 0; }

} // namespace

KanbanContentLayer::KanbanContentLayer()
{
    transformOrigin = QPointF(0, 0);
    position = QPointF(0, 0);
}

void KanbanContentLayer::update(const KanbanContent& widget, double width, double height, double backingScale)
{
    KanbanLayout next = KanbanLayout::make(widget);
    const double c = next.size.width;
    const double d = next.size.height;
    // Written as a negation so that a NaN size is turned away too; the layer then keeps its
    // previous layout, transform and bitmap.
    if (!(c > 0) || !(d > 0))
        return;
    const double sx = finiteOrZero(width / c);
    const double sy = finiteOrZero(height / d);
    bounds = QRectF(0, 0, c, d);
    position = QPointF(0, 0);
    localTransform = QTransform::fromScale(sx, sy);

    // The smaller factor sets the resolution. A 400 by 200 layout shown at 200 by 100 with a
    // backing scale of 2 has factors of 0.5 and wants a scale of 1.
    double wanted = finiteOrZero(backingScale * std::min(sx, sy));
    wanted = std::max(wanted, 0.0);
    // Caps the longer side at the bitmap limit: a layout 10000 points wide is drawn at 0.8192 at
    // most.
    const double scale = std::min(kMaxBitmapSide / std::max(c, d), wanted);

    // With a bitmap drawn at 1, a wanted 1.2 keeps it and 1.3 asks for a new one. The new
    // transform is already set by then, so a kept bitmap is simply stretched further. A drawn
    // scale of 0 never counts as a match.
    if (layout_ && *layout_ == next && drawnScale_ != 0 && scale <= kKeepBelow * drawnScale_
        && kKeepAbove * drawnScale_ <= scale)
        return;
    layout_ = std::move(next);
    pixelRatio = scale;
    drawnScale_ = scale;
    needsDisplay_ = true;
}

void KanbanContentLayer::prepare() const
{
    if (layout_ && needsDisplay_)
        display();
}

void KanbanContentLayer::primeSharedParts(SharedPaintPriming& priming) const
{
    CanvasLayer::primeSharedParts(priming);
    priming.prepare([this] { prepare(); });
}

void KanbanContentLayer::drawContent(QPainter& painter) const
{
    if (!layout_)
        return;
    prepare();
    // QImage shares its pixels between copies, so this costs a reference count, not a bitmap.
    const QImage bitmap = bitmap_; // a copy of its own, for a painting on each of several threads
    if (bitmap.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, layout_->size.width, layout_->size.height), bitmap);
    painter.restore();
}

void KanbanContentLayer::display() const
{
    needsDisplay_ = false;
    // Dropped before the early returns below, so a layer with no size shows nothing instead of its
    // old picture.
    bitmap_ = QImage();
    const double c = layout_->size.width;
    const double d = layout_->size.height;
    const double s = drawnScale_;
    if (!(s > 0))
        return; // an item of no size on screen has nothing to show
    // The small subtraction absorbs rounding noise: 100 points at 1.1 comes out just above 110 and
    // would otherwise take 111 pixels.
    const int w = std::clamp(clampedInt(std::ceil(c * s - 1e-6)), 1, int(kMaxBitmapSide));
    const int h = std::clamp(clampedInt(std::ceil(d * s - 1e-6)), 1, int(kMaxBitmapSide));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return; // out of memory: nothing is drawn, the next redraw tries again
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is moved into the member.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // Rounding up made the image slightly larger than the scaled layout, so each axis gets its
        // own factor and the board reaches the last pixel.
        painter.scale(w / c, h / d);
        draw(painter);
    }
    bitmap_ = std::move(image);
    ++displayCount_;
}

QColor KanbanContentLayer::sRGBColor(int red, int green, int blue)
{
    return QColor::fromRgbF(red / 255.0, green / 255.0, blue / 255.0, 1.0);
}

KanbanContentLayer::ColorPair KanbanContentLayer::columnColors(std::int64_t index)
{
    static const std::array<ColorPair, 6> palette{{
        {sRGBColor(217, 217, 217), sRGBColor(61, 61, 61)},  // grey
        {sRGBColor(175, 203, 248), sRGBColor(30, 76, 154)}, // blue
        {sRGBColor(142, 224, 160), sRGBColor(21, 96, 43)},  // green
        {sRGBColor(255, 224, 138), sRGBColor(107, 79, 0)},  // yellow
        {sRGBColor(245, 181, 200), sRGBColor(122, 29, 61)}, // pink
        {sRGBColor(214, 201, 245), sRGBColor(74, 47, 143)}, // purple
    }};
    // The remainder of a negative index is negative in C++, hence the second step: -1 gives 5, the
    // last entry.
    const std::int64_t slot = ((index % 6) + 6) % 6;
    return palette[static_cast<std::size_t>(slot)];
}

KanbanContentLayer::ColorPair KanbanContentLayer::pillColors(const KanbanLayout::Pill& pill)
{
    using Case = KanbanLayout::PillKind::Case;
    const ColorPair neutral{sRGBColor(241, 242, 244), sRGBColor(61, 61, 61)};
    switch (pill.kind.kind) {
    case Case::description:
        return {sRGBColor(241, 242, 244), sRGBColor(92, 96, 104)};
    case Case::date:
        return neutral;
    case Case::tag:
        return {sRGBColor(26, 26, 26), sRGBColor(255, 255, 255)};
    case Case::team:
        return {sRGBColor(221, 214, 250), sRGBColor(61, 45, 143)};
    case Case::priority: {
        const QString level = pill.kind.priorityText.toLower();
        if (level == QLatin1String("high"))
            return {sRGBColor(245, 181, 181), sRGBColor(122, 29, 29)};
        if (level == QLatin1String("medium"))
            return {sRGBColor(255, 233, 138), sRGBColor(107, 90, 0)};
        if (level == QLatin1String("low"))
            return {sRGBColor(185, 212, 250), sRGBColor(30, 76, 154)};
        // Any other priority text, an empty one included, looks like a date pill.
        return neutral;
    }
    }
    return neutral;
}

QFont KanbanContentLayer::textFont(int pixelSize, QFont::Weight weight)
{
    // The interface font; a weight the family lacks is matched by the nearest face.
    QFont result = QGuiApplication::font();
    result.setPixelSize(pixelSize); // layout points are the painter's units
    result.setWeight(weight);
    result.setHintingPreference(QFont::PreferNoHinting); // same shapes at every scale
    return result;
}

} // namespace zuvo
