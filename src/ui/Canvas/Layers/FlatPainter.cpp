/*
 * Decides for one record at a time whether its flat box can stand in for the layer, and fills it
 * if so. Transforms are computed from the parent's, captured at construction, so the painter
 * itself is switched only once per run of boxes. After paint returns false the painter may still
 * be at device coordinates, so resume has to come before the layer is painted.
 */
#include "ui/Canvas/Layers/FlatPainter.h"

#include "ui/Canvas/Layers/ShapeLayer.h"

#include <QPainter>

#include <cmath>

namespace zuvo {

FlatPainter::FlatPainter(QPainter& painter) : painter_(painter), parent_(painter.worldTransform()) {}

FlatPainter::~FlatPainter() { resume(); }

bool FlatPainter::paint(const FlatPaint& flat)
{
    // The transforms painting would set, combined as QPainter combines them.
    std::array<QTransform, FlatPaint::maxLinks + 1> under;
    // Entry i is the transform after i links, which is how the records' levels index it.
    under[0] = parent_;
    for (int i = 0; i < flat.linkCount; ++i)
        under[std::size_t(i + 1)] = flat.links[std::size_t(i)].transform() * under[std::size_t(i)];
    // The device scale as ShapeLayer and LayerPainter take it.
    const auto scaleAt = [&](int level) { return std::sqrt(std::abs(under[std::size_t(level)].determinant())); };
    for (int i = 0; i < flat.testCount; ++i) {
        const FlatPaint::Test& test = flat.tests[std::size_t(i)];
        // Size 10 at scale 0.05 measures 0.5 and passes a limit of 1; the negation makes NaN fail.
        if (!(test.size * scaleAt(test.level) < test.limit))
            return false;
    }
    if (flat.line) {
        const double width = flat.line->drawnWidth();
        if (width > 0 && !(width * scaleAt(flat.line->level) < 1))
            return false;
    }
    if (!flat.box)
        return true;
    const QTransform& transform = under[std::size_t(flat.linkCount)];
    if (transform.type() > QTransform::TxScale)
        return false;
    const QRect pixels = ShapeLayer::wholePixels(transform.mapRect(*flat.box));
    // A box covering no whole pixel counts as painted.
    if (pixels.isEmpty())
        return true;
    if (!atDevice_) {
        painter_.setWorldTransform(QTransform());
        atDevice_ = true;
    }
    painter_.fillRect(pixels, flat.color);
    return true;
}

void FlatPainter::resume()
{
    if (!atDevice_)
        return;
    painter_.setWorldTransform(parent_);
    atDevice_ = false;
}

} // namespace zuvo
