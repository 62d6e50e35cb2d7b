#include "ui/Canvas/Layers/LayerPainter.h"

#include "ui/Canvas/Layers/ShapeLayer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

QRectF aspectRect(const QSizeF& source, const QRectF& box, bool fill)
{
    if (source.isEmpty())
        return box;
    const double sx = box.width() / source.width();
    const double sy = box.height() / source.height();
    const double s = fill ? std::max(sx, sy) : std::min(sx, sy);
    const QSizeF size(source.width() * s, source.height() * s);
    return QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                  size.height());
}

void drawContents(QPainter& painter, const CanvasLayer& layer)
{
    const QImage image = layer.contents; // a copy of its own, for a painting on each of several threads
    const QRectF unit = layer.contentsRect;
    const QRectF source(unit.x() * image.width(), unit.y() * image.height(), unit.width() * image.width(),
                        unit.height() * image.height());
    QRectF target = layer.bounds;
    switch (layer.contentsFit) {
    case CanvasLayer::ContentsFit::stretch:
        break;
    case CanvasLayer::ContentsFit::cover:
        target = aspectRect(source.size(), layer.bounds, true);
        break;
    case CanvasLayer::ContentsFit::contain:
        target = aspectRect(source.size(), layer.bounds, false);
        break;
    }
    painter.save();
    painter.setClipRect(layer.bounds, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image, source);
    painter.restore();
}

// The shadow offset, given in the parent's coordinates, turned back through
// the layer's own transform into its local coordinates.
QPointF shadowOffsetInLayer(const CanvasLayer& layer)
{
    if (layer.localTransform.isIdentity())
        return layer.shadowOffset;
    bool invertible = false;
    const QTransform inverse = layer.localTransform.inverted(&invertible);
    if (!invertible)
        return layer.shadowOffset;
    return inverse.map(layer.shadowOffset) - inverse.map(QPointF(0, 0));
}

void drawShadow(QPainter& painter, const CanvasLayer& layer)
{
    // A shadow under an item a few pixels across cannot be seen: told from
    // the shape's size, which its offset leaves as it is, before a moved
    // copy of its path is made (most layers of a board seen whole).
    const QRectF shape = layer.shadowPath ? layer.shadowPath->controlPointRect() : layer.bounds.normalized();
    const double deviceScale = std::sqrt(std::abs(painter.worldTransform().determinant()));
    if (std::max(shape.width(), shape.height()) * deviceScale < CanvasLayer::minimumShadowPixels)
        return;
    QPainterPath path;
    if (layer.shadowPath)
        path = *layer.shadowPath;
    else
        path.addRect(layer.bounds);
    if (path.isEmpty())
        return;
    path.translate(shadowOffsetInLayer(layer));
    QColor color = layer.shadowColor;
    // A soft edge from a few widening strokes of falling alpha: cheap and
    // close enough to a blurred shadow at canvas sizes. Under a device pixel
    // the edge cannot be seen, so only the offset fill is drawn.
    const double deviceRadius = layer.shadowRadius * deviceScale;
    const int steps = deviceRadius < 1 ? 0 : (layer.shadowRadius > 0.5 ? 3 : 1);
    for (int i = steps; i >= 1; --i) {
        color.setAlphaF(std::clamp(layer.shadowOpacity / steps, 0.0, 1.0));
        QPen pen(color, layer.shadowRadius * i / steps * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.strokePath(path, pen);
    }
    color.setAlphaF(std::clamp(layer.shadowOpacity, 0.0, 1.0));
    painter.fillPath(path, color);
}

} // namespace

void paintLayer(QPainter& painter, const CanvasLayer& layer)
{
    if (layer.hidden || layer.opacity <= 0)
        return;
    // Only a clip needs the painter's whole state saved (every drawContent
    // leaves the painter as it found it): the transform and opacity are put
    // back by hand, far cheaper over the thousands of small layers of a board.
    const bool clips = layer.clipToBounds;
    const QTransform outer = painter.worldTransform();
    const double outerOpacity = painter.opacity();
    if (clips)
        painter.save();
    painter.setTransform(layer.transformToParent(), true);
    if (layer.opacity != 1)
        painter.setOpacity(outerOpacity * layer.opacity);

    if (layer.shadowOpacity > 0)
        drawShadow(painter, layer);

    if (clips) {
        QPainterPath clip;
        if (layer.cornerRadius > 0)
            clip.addRoundedRect(layer.bounds, layer.cornerRadius, layer.cornerRadius);
        else
            clip.addRect(layer.bounds);
        painter.setClipPath(clip, Qt::IntersectClip);
    }
    if (layer.backgroundColor) {
        if (layer.cornerRadius > 0) {
            QPainterPath bg;
            bg.addRoundedRect(layer.bounds, layer.cornerRadius, layer.cornerRadius);
            painter.fillPath(bg, *layer.backgroundColor);
        } else {
            painter.fillRect(layer.bounds, *layer.backgroundColor);
        }
    }
    if (!layer.contents.isNull())
        drawContents(painter, layer);
    layer.drawContent(painter);
    if (!layer.drawsOwnChildren()) {
        const auto& subs = layer.children();
        const auto byZ = [](const auto& a, const auto& b) { return a->zValue < b->zValue; };
        if (std::is_sorted(subs.begin(), subs.end(), byZ)) {
            for (const auto& sub : subs)
                paintLayer(painter, *sub);
        } else {
            for (const CanvasLayer* sub : childrenInDrawingOrder(layer))
                paintLayer(painter, *sub);
        }
    }
    if (clips) {
        painter.restore();
        return;
    }
    painter.setTransform(outer);
    if (layer.opacity != 1)
        painter.setOpacity(outerOpacity);
}

std::vector<const CanvasLayer*> childrenInDrawingOrder(const CanvasLayer& layer)
{
    std::vector<const CanvasLayer*> order;
    order.reserve(layer.children().size());
    for (const auto& sub : layer.children())
        order.push_back(sub.get());
    const auto byZ = [](const CanvasLayer* a, const CanvasLayer* b) { return a->zValue < b->zValue; };
    if (!std::is_sorted(order.begin(), order.end(), byZ))
        std::stable_sort(order.begin(), order.end(), byZ);
    return order;
}

void paintLayerTree(QPainter& painter, const CanvasLayer& root) { paintLayer(painter, root); }

QRectF drawnExtent(const CanvasLayer& layer)
{
    if (layer.hidden || layer.opacity <= 0)
        return {};
    QRectF local;
    const auto* shape = dynamic_cast<const ShapeLayer*>(&layer);
    if (shape) {
        // A stroke reaches half its width beyond the path, a miter join further.
        const double reach = shape->lineWidth * 2 + 1;
        if (!shape->path.isEmpty())
            local = shape->path.controlPointRect().adjusted(-reach, -reach, reach, reach);
        if (shape->strokePath && !shape->strokePath->isEmpty())
            local |= shape->strokePath->controlPointRect().adjusted(-reach, -reach, reach, reach);
    }
    if (layer.drawsContent() || layer.backgroundColor || !layer.contents.isNull()) {
        // Text may be drawn a little off its box (a caption's baseline shift).
        const double margin = 2 + 0.1 * std::max(layer.bounds.width(), layer.bounds.height());
        local |= layer.bounds.adjusted(-margin, -margin, margin, margin);
    }
    if (layer.shadowOpacity > 0) {
        const QRectF shadow = layer.shadowPath ? layer.shadowPath->controlPointRect() : layer.bounds;
        const double blur = 2 * std::abs(layer.shadowRadius) + 1;
        const double offset = std::hypot(layer.shadowOffset.x(), layer.shadowOffset.y());
        local |= shadow.adjusted(-blur - offset, -blur - offset, blur + offset, blur + offset);
    }
    for (const auto& sub : layer.children())
        if (const QRectF extent = drawnExtent(*sub); !extent.isEmpty())
            local |= extent;
    if (layer.clipToBounds)
        local &= layer.bounds.adjusted(-1, -1, 1, 1);
    if (local.isEmpty())
        return {};
    return layer.transformToParent().mapRect(local);
}

LayerMeasures measureLayer(const CanvasLayer& layer) { return {drawnExtent(layer), layer.flatPaint()}; }

} // namespace zuvo
