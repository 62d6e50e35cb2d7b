// The board cache: the board without its decorations as one device-pixel
// image, drawn again only where a render pass changed something. Each pass
// records where every drawn layer stands and what it covers (its trace), in
// view points measured from the world's origin, so that a pan leaves traces
// alone. The image wraps around its edges, so a pan by whole device pixels
// moves only where the view starts in it, and only the strips it uncovers are
// drawn; drawing the image out reads its two or four pieces. A layer whose
// place or drawing changed, appeared or left marks what it covered before and
// after as dirty; the next paint draws the layers that meet the dirty area,
// clipped to it, over the background.
#include "ui/Canvas/BoardCanvasView.h"

#include "ui/Canvas/CanvasColors.h"
#include "ui/Canvas/Layers/LayerPainter.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>

namespace zuvo {

namespace {

// Past this many dirty rectangles in one pass the whole view is drawn.
constexpr std::size_t manyDirtyRects = 8192;
// Dirty rectangles are drawn as the tiles of this many device pixels they
// touch, so that many small changes clip as a few large rectangles.
constexpr int dirtyTile = 32;

// A pan moves the image only by whole device pixels; anything else (within
// what antialiasing can show) is drawn again.
constexpr double wholePixelTolerance = 1e-4;

// A part of the view that lies in one piece of the wrapped cache image: its
// device pixels in the view, and the shift from those to the image's.
struct CachePiece {
    QRect view;
    QPoint shift;
};

// The up to four pieces of a cache of `size` whose view pixel (0, 0) lies at `offset`.
std::vector<CachePiece> cachePieces(QSize size, QPoint offset)
{
    const auto spans = [](int length, int wrap) {
        // (first view pixel, length, shift) of the parts before and after the image's edge.
        std::vector<std::array<int, 3>> parts{{0, length - wrap, wrap}};
        if (wrap > 0)
            parts.push_back({length - wrap, wrap, wrap - length});
        return parts;
    };
    std::vector<CachePiece> pieces;
    for (const auto& row : spans(size.height(), offset.y()))
        for (const auto& column : spans(size.width(), offset.x()))
            pieces.push_back({QRect(column[0], row[0], column[1], row[1]), QPoint(column[2], row[2])});
    return pieces;
}

int wrapped(int value, int length) { return ((value % length) + length) % length; }

bool nearWhole(double value) { return std::abs(value - std::round(value)) < wholePixelTolerance; }

} // namespace

bool BoardCanvasView::LayerPlace::sameAs(const LayerPlace& other) const
{
    constexpr double rounding = 1e-6;
    return std::abs(position.x() - other.position.x()) < rounding
        && std::abs(position.y() - other.position.y()) < rounding && bounds == other.bounds && z == other.z
        && transform == other.transform && contentsScale == other.contentsScale;
}

bool BoardCanvasView::isDecoration(const CanvasLayer* layer) const
{
    return layer == findLayer_.get() || layer == currentFindLayer_.get() || layer == selectionLayer_.get()
        || layer == guideLayer_.get() || layer == attachLayer_.get() || layer == marqueeLayer_.get();
}

void BoardCanvasView::traceLayer(std::int64_t id, const CanvasLayer& layer, bool drawingChanged, Point anchor)
{
    const QPointF shift(anchor.x, anchor.y);
    const LayerPlace place{layer.position + shift, layer.bounds, layer.zPosition, layer.affineTransform,
                           layer.contentsScale};
    const auto found = traces_.find(id);
    if (found != traces_.end() && !drawingChanged && found->second.layer == &layer && found->second.place.sameAs(place))
        return;
    const QRectF extent = drawnExtent(layer).translated(shift);
    if (found != traces_.end()) {
        markDirty(found->second.extent);
        extents_.erase(found->second.layer);
    }
    markDirty(extent);
    traces_[id] = LayerTrace{place, extent, &layer};
    extents_[&layer] = extent;
}

void BoardCanvasView::endTrace(const VisibleIDs& ids)
{
    if (traces_.size() == ids.size())
        return; // every trace was made or checked in this pass
    for (auto it = traces_.begin(); it != traces_.end();) {
        if (std::binary_search(ids.begin(), ids.end(), it->first)) {
            ++it;
            continue;
        }
        markDirty(it->second.extent);
        extents_.erase(it->second.layer);
        it = traces_.erase(it);
    }
}

void BoardCanvasView::markDirty(const QRectF& anchored)
{
    if (cache_.whole || anchored.isEmpty())
        return;
    if (cache_.dirty.size() >= manyDirtyRects) {
        invalidateCache();
        return;
    }
    cache_.dirty.push_back(anchored);
}

void BoardCanvasView::invalidateCache()
{
    cache_.whole = true;
    cache_.dirty.clear();
}

qint64 BoardCanvasView::cacheBytes() const { return cache_.image.sizeInBytes(); }

void BoardCanvasView::bringCacheUpToDate(double devicePixelRatio)
{
    lastCachePaint_ = CachePaint{};
    const QSize pixels(int(std::ceil(width() * devicePixelRatio)), int(std::ceil(height() * devicePixelRatio)));
    if (cache_.image.size() != pixels) {
        cache_.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        cache_.offset = QPoint();
        cache_.whole = true;
    }
    const double zoom = viewport_.zoom;
    if (cache_.devicePixelRatio != devicePixelRatio || cache_.zoom != zoom)
        cache_.whole = true;

    QRegion region;
    const QRect all(QPoint(0, 0), pixels);

    if (!cache_.whole && !(cache_.origin == viewport_.origin)) {
        const double dx = (cache_.origin.x - viewport_.origin.x) * zoom * devicePixelRatio;
        const double dy = (cache_.origin.y - viewport_.origin.y) * zoom * devicePixelRatio;
        const int sx = int(std::lround(dx));
        const int sy = int(std::lround(dy));
        if (nearWhole(dx) && nearWhole(dy) && std::abs(sx) < pixels.width() && std::abs(sy) < pixels.height()) {
            // The pixels stay; the view's start in the wrapped image moves against the pan.
            cache_.offset = QPoint(wrapped(cache_.offset.x() - sx, pixels.width()),
                                   wrapped(cache_.offset.y() - sy, pixels.height()));
            // The strips the move uncovered.
            region += QRegion(all) - QRegion(all.translated(sx, sy));
        } else {
            cache_.whole = true;
        }
    }
    if (cache_.whole) {
        cache_.offset = QPoint(); // one piece: each layer is drawn once
        region = QRegion(all);
    } else if (!cache_.dirty.empty()) {
        region += dirtyTiles(pixels, devicePixelRatio);
    }
    if (!region.isEmpty())
        paintIntoCache(region, devicePixelRatio);
    lastCachePaint_.whole = cache_.whole;
    cache_.devicePixelRatio = devicePixelRatio;
    cache_.zoom = zoom;
    cache_.origin = viewport_.origin;
    cache_.whole = false;
    cache_.dirty.clear();
}

QRegion BoardCanvasView::dirtyTiles(QSize pixels, double devicePixelRatio) const
{
    const int columns = (pixels.width() + dirtyTile - 1) / dirtyTile;
    const int rows = (pixels.height() + dirtyTile - 1) / dirtyTile;
    std::vector<bool> tiles(std::size_t(columns) * std::size_t(rows), false);
    const double zoom = viewport_.zoom;
    const QPointF anchor(viewport_.origin.x * zoom, viewport_.origin.y * zoom);
    const QRect all(QPoint(0, 0), pixels);
    for (const QRectF& dirty : cache_.dirty) {
        const QRectF view = dirty.translated(-anchor);
        const QRect device = QRectF(view.x() * devicePixelRatio, view.y() * devicePixelRatio,
                                    view.width() * devicePixelRatio, view.height() * devicePixelRatio)
                                 .toAlignedRect()
                                 .adjusted(-1, -1, 1, 1)
            & all;
        if (device.isEmpty())
            continue;
        for (int row = device.top() / dirtyTile; row <= device.bottom() / dirtyTile; ++row)
            for (int column = device.left() / dirtyTile; column <= device.right() / dirtyTile; ++column)
                tiles[std::size_t(row) * std::size_t(columns) + std::size_t(column)] = true;
    }
    // Runs of dirty tiles along each row, as one rectangle each.
    QRegion region;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns;) {
            if (!tiles[std::size_t(row) * std::size_t(columns) + std::size_t(column)]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && tiles[std::size_t(row) * std::size_t(columns) + std::size_t(column)])
                ++column;
            region += QRect(first * dirtyTile, row * dirtyTile, (column - first) * dirtyTile, dirtyTile) & all;
        }
    }
    return region;
}

void BoardCanvasView::paintIntoCache(const QRegion& deviceRegion, double devicePixelRatio)
{
    lastCachePaint_.rects.assign(deviceRegion.begin(), deviceRegion.end());
    for (const CachePiece& piece : cachePieces(cache_.image.size(), cache_.offset))
        if (const QRegion part = deviceRegion & piece.view; !part.isEmpty())
            paintCachePiece(part, piece.shift, devicePixelRatio);
}

void BoardCanvasView::paintCachePiece(const QRegion& deviceRegion, QPoint shift, double devicePixelRatio)
{
    QPainter painter(&cache_.image);
    painter.setClipRegion(deviceRegion.translated(shift));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(deviceRegion.boundingRect().translated(shift), CanvasColors::background());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.translate(shift);
    painter.scale(devicePixelRatio, devicePixelRatio);
    painter.setRenderHint(QPainter::Antialiasing);

    // Only the layers that meet the area, in view points.
    const double zoom = viewport_.zoom;
    const QPointF anchor(viewport_.origin.x * zoom, viewport_.origin.y * zoom);
    std::vector<QRectF> area;
    for (const QRect& rect : deviceRegion)
        area.emplace_back(rect.x() / devicePixelRatio, rect.y() / devicePixelRatio, rect.width() / devicePixelRatio,
                          rect.height() / devicePixelRatio);
    const auto meets = [&](const QRectF& extent) {
        return std::any_of(area.begin(), area.end(), [&](const QRectF& r) { return r.intersects(extent); });
    };

    painter.setTransform(root_->transformToSuperlayer(), true);
    if (root_->masksToBounds)
        painter.setClipRect(root_->bounds, Qt::IntersectClip);
    for (const CanvasLayer* layer : sublayersInDrawingOrder(*root_)) {
        if (isDecoration(layer))
            continue;
        if (const auto extent = extents_.find(layer); extent != extents_.end())
            if (!meets(extent->second.translated(-anchor)))
                continue;
        paintLayer(painter, *layer);
        ++lastCachePaint_.layers;
    }
}

void BoardCanvasView::drawCache(QPainter& painter) const
{
    for (const CachePiece& piece : cachePieces(cache_.image.size(), cache_.offset))
        painter.drawImage(piece.view.topLeft(), cache_.image, piece.view.translated(piece.shift));
}

void BoardCanvasView::paintDecorations(QPainter& painter) const
{
    painter.save();
    painter.setTransform(root_->transformToSuperlayer(), true);
    if (root_->masksToBounds)
        painter.setClipRect(root_->bounds, Qt::IntersectClip);
    // Above every item, in the order they were added to the root (they share one z).
    for (const auto* layer : {findLayer_.get(), currentFindLayer_.get(), guideLayer_.get(), attachLayer_.get(),
                              selectionLayer_.get(), marqueeLayer_.get()})
        paintLayer(painter, *layer);
    painter.restore();
}

QImage BoardCanvasView::drawFrame(double devicePixelRatio, bool direct)
{
    if (!direct) {
        bringCacheUpToDate(devicePixelRatio);
        QImage frame = cache_.offset.isNull() ? cache_.image.copy() : QImage(cache_.image.size(), cache_.image.format());
        QPainter painter(&frame);
        if (!cache_.offset.isNull()) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            drawCache(painter);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        painter.scale(devicePixelRatio, devicePixelRatio);
        painter.setRenderHint(QPainter::Antialiasing);
        paintDecorations(painter);
        return frame;
    }
    const QSize pixels(int(std::ceil(width() * devicePixelRatio)), int(std::ceil(height() * devicePixelRatio)));
    QImage frame(pixels, QImage::Format_ARGB32_Premultiplied);
    frame.fill(CanvasColors::background());
    QPainter painter(&frame);
    painter.scale(devicePixelRatio, devicePixelRatio);
    painter.setRenderHint(QPainter::Antialiasing);
    paintLayerTree(painter, *root_);
    return frame;
}

} // namespace zuvo
