// The board cache: the board without its decorations as one device-pixel
// image, drawn again only where a render pass changed something. Each pass
// records where every drawn layer stands and what it covers (its trace), in
// the board layer's points, so that a pan leaves traces alone. The image is a
// run of rows that slides through a larger buffer, so a pan by whole device
// pixels moves only where the run starts, and only the strips it uncovers are
// drawn; drawing it out is one plain blit. A layer whose place or drawing
// changed, appeared or left marks what it covered before and after as dirty;
// the next paint draws the layers that meet the dirty area, clipped to it,
// over the background. What pictures arriving and fading in change waits
// while the view pans: each frame of the pan draws only as much of it as a
// small budget allows, so that the pan keeps its pace while hundreds of
// pictures come in, and the frames after it draw the rest (a few at once,
// many over a few frames). A series of zoom steps that pauses before it
// settles has the whole repaint at its zoom painted in the meantime, beside
// the main thread and into a picture of its own: the frames of the pause
// show the cache as it was, scaled, and the settle takes the picture, with
// what changed during the pause drawn over it; the next step cancels it.
#include "ui/Canvas/Render/CanvasCachePainter.h"

#include "ui/Canvas/Images/BoardImageCache.h"
#include "ui/Canvas/Layers/FlatPainter.h"
#include "ui/Canvas/Render/CanvasCacheBands.h"
#include "ui/Canvas/Render/CanvasPaintThread.h"
#include "ui/Canvas/Scene/CanvasColors.h"
#include "ui/Canvas/Layers/ConnectorLayer.h"
#include "ui/Canvas/Layers/LayerPainter.h"
#include "ui/Canvas/Scene/SharedPaintPriming.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

#include "core/Model/Geometry/IntegerGeometry.h"

#include <QPainter>
#include <QRegion>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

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

bool nearWhole(double value) { return std::abs(value - std::round(value)) < wholePixelTolerance; }

// The tiles of the cache (`pixels` device pixels) that a rectangle of the
// board layer's points meets, one pixel around it included for antialiasing.
QRect tilesMeeting(const QRectF& anchored, const QTransform& toView, QSize pixels, double devicePixelRatio)
{
    const QRectF view = toView.mapRect(anchored);
    const QRect all(QPoint(0, 0), pixels);
    const QRect device = clampedAlignedRect(QRectF(view.x() * devicePixelRatio, view.y() * devicePixelRatio,
                                                   view.width() * devicePixelRatio, view.height() * devicePixelRatio))
                             .adjusted(-1, -1, 1, 1)
                         & all;
    if (device.isEmpty())
        return {};
    const QPoint first(device.left() / dirtyTile * dirtyTile, device.top() / dirtyTile * dirtyTile);
    const QPoint end((device.right() / dirtyTile + 1) * dirtyTile, (device.bottom() / dirtyTile + 1) * dirtyTile);
    return QRect(first, end - QPoint(1, 1)) & all;
}

// A connector's line is marked dirty in pieces of about this many board
// points, once its extent is larger than a few of them: a long diagonal's
// extent spans most of the view though it draws along a thin band, and a pan
// that brings it into view or takes it out (where its box meets the view but
// its line does not) would draw that whole extent again. A line seen from
// close up gets longer pieces, at most `mostLinePieces` of them.
constexpr double linePiece = 48;
constexpr int mostLinePieces = 256;

void addLinePieces(const ShapeLayer& line, const QTransform& toBoard, std::vector<QRectF>& pieces)
{
    const double reach = line.lineWidth * 2 + 1; // as the extent reaches
    const auto add = [&](const QRectF& local) {
        pieces.push_back(toBoard.mapRect(local.adjusted(-reach, -reach, reach, reach)));
    };
    const double piece = std::max(linePiece, line.path.length() / mostLinePieces);
    QPointF from;
    for (int i = 0; i < line.path.elementCount(); ++i) {
        const QPainterPath::Element element = line.path.elementAt(i);
        const QPointF to(element.x, element.y);
        if (element.isLineTo()) {
            const int count = std::max(1, clampedInt(std::ceil(QLineF(from, to).length() / piece)));
            for (int k = 0; k < count; ++k)
                add(QRectF(from + (to - from) * (double(k) / count), from + (to - from) * (double(k + 1) / count))
                        .normalized());
        } else if (element.isCurveTo() && i + 2 < line.path.elementCount()) {
            QRectF curve = QRectF(from, to).normalized();
            for (int k = 1; k <= 2; ++k)
                curve |= QRectF(line.path.elementAt(i + k).x, line.path.elementAt(i + k).y, 0, 0);
            add(curve);
            const QPainterPath::Element end = line.path.elementAt(i + 2);
            i += 2;
            from = QPointF(end.x, end.y);
            continue;
        } else if (element.isMoveTo()) {
            add(QRectF(to, to)); // a cap, or a lone point
        }
        from = to;
    }
}

// The places a connector drawn across a large `extent` covers, in the board
// layer's points: its line in pieces and its other parts (heads, caption)
// whole. None where the extent itself serves, or for a layer drawn otherwise.
std::vector<QRectF> connectorPieces(const CanvasLayer& layer, const QRectF& extent)
{
    const auto* connector = dynamic_cast<const ConnectorLayer*>(&layer);
    if (!connector || extent.width() * extent.height() < 16 * linePiece * linePiece)
        return {};
    const ShapeLayer& line = *connector->line;
    if (connector->clipToBounds || connector->drawsContent() || connector->backgroundColor
        || !connector->contents.isNull() || connector->shadowOpacity > 0 || line.strokePath || line.drawsContent()
        || line.backgroundColor || !line.contents.isNull() || !line.children().empty() || line.shadowOpacity > 0
        || line.clipToBounds)
        return {};
    const QTransform toBoard = connector->transformToParent();
    std::vector<QRectF> pieces;
    for (const auto& sub : connector->children()) {
        if (sub.get() == &line) {
            if (!line.hidden && line.opacity > 0)
                addLinePieces(line, line.transformToParent() * toBoard, pieces);
        } else if (const QRectF part = drawnExtent(*sub); !part.isEmpty()) {
            pieces.push_back(toBoard.mapRect(part));
        }
    }
    return pieces;
}

// A pan's few strips are drawn one at a time, each clipped to a plain
// rectangle, which the rasterizer clips far faster than a region; the many
// tiles of an edit are drawn in one go.
constexpr std::size_t fewRects = 4;

// The raster engine hands a fill of more than about a hundred spans (an
// antialiased shape a few dozen device pixels tall, within the clip) to Qt's
// shared pool and waits for it, unless it paints on one of that pool's
// threads. For the shapes and notes of a board the hand-over costs more than
// the fill; for a large picture drawn scaled the pool's threads share real
// work. Handing the painting to the painting thread costs a hand-over of its
// own, so an area goes there where a layer is drawn this tall in it, unless
// it holds a picture drawn this large.
constexpr double tallFillPixels = 64;
constexpr double largePicturePixels = 256 * 256;

bool paintsOnPaintingThread(const CanvasCachePainter::CacheLayers& layers, const std::vector<QRectF>& area,
                            double pixelsPerPoint)
{
    std::vector<QRectF> parts = area;
    if (parts.size() > fewRects) {
        QRectF bounds;
        for (const QRectF& part : area)
            bounds |= part;
        parts = {bounds};
    }
    bool tall = false;
    for (const QRectF& part : parts) {
        for (const auto& [layer, extent, flat] : layers) {
            const QRectF drawn = extent & part;
            const double height = drawn.height() * pixelsPerPoint;
            if (!layer->contents.isNull() && height * drawn.width() * pixelsPerPoint >= largePicturePixels)
                return false;
            tall = tall || height >= tallFillPixels;
        }
    }
    return tall;
}

} // namespace

CanvasCachePainter::CanvasCachePainter(const CanvasLayer& root, const CanvasLayer& board, const CanvasLayer& grid,
                                       BoardImageCache& pictures, std::function<void()> requestFrame, QObject& context)
    : root_(root), board_(board), grid_(grid), pictures_(pictures), requestFrame_(std::move(requestFrame)),
      context_(context)
{
}

void CanvasCachePainter::traceLayer(std::int64_t id, const CanvasLayer& layer, bool drawingChanged,
                                    const LayerMeasures* measured)
{
    waitForAhead();
    // The board layer's own coordinates are those of the traces.
    const LayerPlace place{layer.position, layer.bounds, layer.zValue, layer.localTransform, layer.pixelRatio};
    const LayerTrace* found = traces_.find(id);
    if (found && !drawingChanged && found->layer == &layer && found->place.sameAs(place))
        return;
    LayerMeasures measures = measured ? *measured : measureLayer(layer);
    const QRectF extent = measures.extent;
    ++extentMeasures_;
    if (found)
        markTraced(id, found->extent);
    std::vector<QRectF> pieces = connectorPieces(layer, extent);
    if (pieces.empty()) {
        tracePieces_.erase(id);
        markDirty(extent);
    } else {
        for (const QRectF& piece : pieces)
            markDirty(piece);
        tracePieces_[id] = std::move(pieces);
    }
    traces_.put(LayerTrace{id, place, extent, &layer, false, std::move(measures.flat)});
}

void CanvasCachePainter::endTrace(const std::vector<std::int64_t>& gone)
{
    waitForAhead();
    traces_.erase(gone, [this](const LayerTrace& trace) { markTraced(trace.id, trace.extent); });
    for (const std::int64_t id : gone)
        tracePieces_.erase(id);
}

void CanvasCachePainter::clearTraces()
{
    dropAhead(); // it painted what they traced
    traces_.clear();
    tracePieces_.clear();
}

void CanvasCachePainter::markTraced(std::int64_t id, const QRectF& extent)
{
    const auto pieces = tracePieces_.find(id);
    if (pieces == tracePieces_.end()) {
        markDirty(extent);
        return;
    }
    for (const QRectF& piece : pieces->second)
        markDirty(piece);
}

void CanvasCachePainter::markDirty(const QRectF& anchored)
{
    if (anchored.isEmpty())
        return;
    // A repaint painted ahead shows the layers as they stood when it began.
    if (aheadPicture_ && !addDamage(aheadDirty_, aheadDeferred_, anchored))
        dropAhead();
    if (cache_.whole)
        return;
    if (!addDamage(cache_.dirty, cache_.deferred, anchored))
        invalidate();
}

bool CanvasCachePainter::addDamage(std::vector<QRectF>& dirty, std::vector<QRectF>& deferred,
                                   const QRectF& anchored) const
{
    std::vector<QRectF>& list = deferDamage ? deferred : dirty;
    // A fading picture marks its place on every step of the fade: once
    // waiting is enough, and it keeps its turn.
    if (deferDamage && std::find(list.begin(), list.end(), anchored) != list.end())
        return true;
    if (list.size() >= manyDirtyRects)
        return false;
    list.push_back(anchored);
    return true;
}

void CanvasCachePainter::invalidate()
{
    dropAhead();
    cache_.whole = true;
    cache_.dirty.clear();
    cache_.deferred.clear();
}

bool CanvasCachePainter::panning() const
{
    return lastPan_.isValid() && lastPan_.elapsed() < CanvasCachePaint::panQuietMilliseconds;
}

qint64 CanvasCachePainter::bytes() const { return qint64(cache_.pixels.size() * sizeof(quint32)); }

void CanvasCachePainter::bringUpToDate(const Viewport& viewport, QSize viewSize, double devicePixelRatio, int panBudget,
                                       int idleBudget)
{
    lastPaint_ = CanvasCachePaint{};
    const QSize pixels(int(std::ceil(viewSize.width() * devicePixelRatio)),
                       int(std::ceil(viewSize.height() * devicePixelRatio)));
    if (cache_.size != pixels) {
        cache_.reset(pixels);
        pictures_.setBackingBytes(bytes()); // the pictures share the budget with it
    }
    const bool tookAhead = takeAhead(viewport, pixels, devicePixelRatio);
    const double zoom = viewport.zoom;
    if (cache_.zoom == zoom && !(cache_.origin == viewport.origin))
        lastPan_.start();
    const bool pans = panning();
    if (cache_.devicePixelRatio != devicePixelRatio || cache_.zoom != zoom)
        cache_.whole = true;

    QRegion region;
    const QRect all(QPoint(0, 0), pixels);

    if (!cache_.whole && !(cache_.origin == viewport.origin)) {
        const double dx = (cache_.origin.x - viewport.origin.x) * zoom * devicePixelRatio;
        const double dy = (cache_.origin.y - viewport.origin.y) * zoom * devicePixelRatio;
        const int sx = clampedInt(std::round(dx));
        const int sy = clampedInt(std::round(dy));
        if (nearWhole(dx) && nearWhole(dy) && std::abs(sx) < pixels.width() && std::abs(sy) < pixels.height()
            && cache_.pan(QPoint(sx, sy))) {
            // The strips the move uncovered.
            region += QRegion(all) - QRegion(all.translated(sx, sy));
        } else {
            cache_.whole = true;
        }
    }
    if (cache_.whole) {
        region = QRegion(all);
        cache_.deferred.clear();
    } else {
        if (!pans && cache_.deferred.size() <= CanvasCachePaint::fewDeferredPlaces) {
            cache_.dirty.insert(cache_.dirty.end(), cache_.deferred.begin(), cache_.deferred.end());
            cache_.deferred.clear();
        }
        if (!cache_.dirty.empty())
            region += dirtyTiles(pixels, devicePixelRatio);
    }
    if (!region.isEmpty())
        paintIntoCache(region, devicePixelRatio);
    if (!cache_.deferred.empty())
        repairDeferred(pixels, devicePixelRatio, pans ? panBudget : idleBudget);
    lastPaint_.whole = cache_.whole || tookAhead;
    cache_.devicePixelRatio = devicePixelRatio;
    cache_.zoom = zoom;
    cache_.origin = viewport.origin;
    cache_.whole = false;
    cache_.dirty.clear();
}

QRegion CanvasCachePainter::dirtyTiles(QSize pixels, double devicePixelRatio) const
{
    const int columns = (pixels.width() + dirtyTile - 1) / dirtyTile;
    const int rows = (pixels.height() + dirtyTile - 1) / dirtyTile;
    std::vector<bool> tiles(std::size_t(columns) * std::size_t(rows), false);
    const QTransform toView = board_.transformToParent();
    const QRect all(QPoint(0, 0), pixels);
    for (const QRectF& dirty : cache_.dirty) {
        const QRect device = tilesMeeting(dirty, toView, pixels, devicePixelRatio);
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

void CanvasCachePainter::repairDeferred(QSize pixels, double devicePixelRatio, int budgetMicroseconds)
{
    QElapsedTimer spent;
    spent.start();
    const qint64 budget = qint64(budgetMicroseconds) * 1000;
    const QTransform toView = board_.transformToParent();
    std::size_t next = 0;
    for (; next < cache_.deferred.size(); ++next) {
        if (lastPaint_.deferred > 0 && spent.nsecsElapsed() >= budget)
            break;
        const QRect tiles = tilesMeeting(cache_.deferred[next], toView, pixels, devicePixelRatio);
        if (tiles.isEmpty())
            continue; // out of view: the strip that brings it back draws it
        paintIntoCache(QRegion(tiles), devicePixelRatio);
        ++lastPaint_.deferred;
    }
    cache_.deferred.erase(cache_.deferred.begin(), cache_.deferred.begin() + std::ptrdiff_t(next));
}

void CanvasCachePainter::queueRepairFrame()
{
    if (repairFrameQueued_)
        return;
    repairFrameQueued_ = true;
    QTimer::singleShot(0, &context_, [this] {
        repairFrameQueued_ = false;
        requestFrame_();
    });
}

void CanvasCachePainter::paintAhead(const Viewport& viewport, QSize viewSize, double devicePixelRatio)
{
    dropAhead();
    const QSize pixels(int(std::ceil(viewSize.width() * devicePixelRatio)),
                       int(std::ceil(viewSize.height() * devicePixelRatio)));
    auto picture = std::make_unique<AheadPicture>(
        AheadPicture{QImage(pixels, QImage::Format_RGB32), viewport, devicePixelRatio, {}});
    if (picture->pixels.isNull())
        return;
    aheadPicture_ = std::move(picture);
    // Handed to the work with the layers and the traces until it has ended.
    ahead_.start([this, picture = aheadPicture_.get()] {
        // Read by this work's painting threads alone: the flag is gone
        // from the cache painter when it ends, however it ends.
        cancelled_ = &ahead_.cancelFlag();
        const std::unique_ptr<const std::atomic<bool>*, void (*)(const std::atomic<bool>**)> reset(
            &cancelled_, [](const std::atomic<bool>** flag) { *flag = nullptr; });
        picture->paint.whole = true;
        paintInto(picture->pixels, QRegion(QRect(QPoint(0, 0), picture->pixels.size())), picture->devicePixelRatio,
                  picture->paint, true);
    });
}

void CanvasCachePainter::dropAhead()
{
    ahead_.cancel();
    ahead_.wait();
    aheadPicture_.reset();
    aheadDirty_.clear();
    aheadDeferred_.clear();
}

bool CanvasCachePainter::takeAhead(const Viewport& viewport, QSize pixels, double devicePixelRatio)
{
    if (!aheadPicture_)
        return false;
    ahead_.wait();
    const AheadPicture& picture = *aheadPicture_;
    const bool fits = !ahead_.cancelled() && picture.drawn == viewport && picture.devicePixelRatio == devicePixelRatio
                      && picture.pixels.size() == pixels && cache_.size == pixels
                      && picture.pixels.bytesPerLine() == qsizetype(pixels.width()) * 4;
    if (fits) {
        std::memcpy(cache_.pixels.data() + cache_.start, picture.pixels.constBits(),
                    std::size_t(picture.pixels.sizeInBytes()));
        cache_.devicePixelRatio = devicePixelRatio;
        cache_.zoom = viewport.zoom;
        cache_.origin = viewport.origin;
        cache_.whole = false;
        cache_.dirty = std::move(aheadDirty_);
        cache_.deferred = std::move(aheadDeferred_);
        lastPaint_ = picture.paint;
    }
    dropAhead();
    return fits;
}

void CanvasCachePainter::paintIntoCache(const QRegion& deviceRegion, double devicePixelRatio)
{
    QImage target = cache_.view();
    paintInto(target, deviceRegion, devicePixelRatio, lastPaint_, false);
}

void CanvasCachePainter::paintInto(QImage& target, const QRegion& deviceRegion, double devicePixelRatio,
                                   CanvasCachePaint& record, bool ahead)
{
    const std::vector<QRect> rects(deviceRegion.begin(), deviceRegion.end());
    record.rects.insert(record.rects.end(), rects.begin(), rects.end());
    const std::vector<QRectF> area = boardArea(rects, devicePixelRatio);
    std::vector<std::size_t> unprimed;
    const auto layers = cacheLayersMeeting(area, &unprimed);
    record.layers += layers.size() + 1; // and the grid

    const auto paint = [&] { paintCacheRegion(target, deviceRegion, layers, devicePixelRatio); };
    // Large fills on the painting threads, where the raster engine fills them
    // inline; the layers and the cache are left alone meanwhile (this thread
    // waits for them).
    const QTransform toView = board_.transformToParent();
    if (!ahead && !paintsOnPaintingThread(layers, area, std::hypot(toView.m12(), toView.m22()) * devicePixelRatio)) {
        paint();
        return;
    }
    qint64 pixels = 0;
    for (const QRect& rect : rects)
        pixels += qint64(rect.width()) * rect.height();
    // A repaint painted ahead leaves half the cores to the main thread,
    // which goes on meanwhile; one it waits for takes them all.
    const int threads = ahead ? std::max(1, CanvasPaintThread::threadCount() / 2) : CanvasPaintThread::threadCount();
    const std::vector<QRect> bands = CanvasCacheBands::split(deviceRegion.boundingRect(), pixels, threads);
    record.bands = std::max(record.bands, bands.size());
    if (bands.size() <= 1) {
        CanvasPaintThread::run(paint);
        return;
    }
    // Each band paints every layer that meets it, so a layer across bands is
    // painted by several threads at once: what painting would build in it
    // on first use is built first, the threads sharing out the layers. A
    // layer primed for an earlier repaint and traced since with the same
    // drawing still holds what was built: only the others are primed.
    const int priming = std::min(int(bands.size()), threads);
    CanvasPaintThread::runEach(priming, [&](int part) {
        if (part == 0)
            primeForSharedPainting(grid_);
        for (std::size_t i = std::size_t(part); i < unprimed.size() && !cancelled(); i += std::size_t(priming))
            primeForSharedPainting(*traces_.all()[unprimed[i]].layer);
    });
    if (cancelled())
        return; // the layers not primed yet are primed the next time
    for (const std::size_t index : unprimed)
        traces_.setPrimed(index);
    uchar* const bits = target.bits(); // once: bits() writes into the image
    CanvasPaintThread::runEach(int(bands.size()), [&](int b) {
        const QRect& band = bands[std::size_t(b)];
        // An image of its own over the same pixels.
        QImage pixels(bits, target.width(), target.height(), target.bytesPerLine(), target.format());
        paintCacheRegion(pixels, deviceRegion, layers, devicePixelRatio, &band);
    });
}

std::vector<QRectF> CanvasCachePainter::boardArea(const std::vector<QRect>& deviceRects, double devicePixelRatio) const
{
    // In the board layer's points, like the traces.
    const QTransform toBoard = board_.transformToParent().inverted();
    std::vector<QRectF> area;
    area.reserve(deviceRects.size());
    for (const QRect& rect : deviceRects)
        area.push_back(toBoard.mapRect(QRectF(rect.x() / devicePixelRatio, rect.y() / devicePixelRatio,
                                              rect.width() / devicePixelRatio, rect.height() / devicePixelRatio)));
    return area;
}

void CanvasCachePainter::paintCacheRegion(QImage& target, const QRegion& deviceRegion, const CacheLayers& layers,
                                          double devicePixelRatio, const QRect* band) const
{
    // A band paints under a clip narrowed to it, and draws only the layers
    // that reach into it (a pixel's antialiasing included); the layers'
    // painting only ever narrows the clip, so no pixel outside is touched.
    // Lines are cut as the whole repaint cuts them.
    const QRegion region = band ? deviceRegion & *band : deviceRegion;
    if (region.isEmpty())
        return;
    const std::optional<QRectF> share = band ? std::optional(
                                            boardArea({band->adjusted(0, -2, 0, 2)}, devicePixelRatio).front())
                                             : std::nullopt;
    const std::vector<QRect> whole(deviceRegion.begin(), deviceRegion.end());
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : region)
        painter.fillRect(rect, CanvasColors::background());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    if (whole.size() <= fewRects) {
        const std::vector<QRectF> area = boardArea(whole, devicePixelRatio);
        for (std::size_t i = 0; i < whole.size(); ++i) {
            const QRect part = band ? whole[i] & *band : whole[i];
            if (part.isEmpty())
                continue;
            const ShapeLayer::CutArea cut(whole[i]);
            painter.setClipRect(part);
            paintCacheLayers(painter, layers, &area[i], devicePixelRatio, share ? &*share : nullptr);
        }
    } else {
        const ShapeLayer::CutArea cut(deviceRegion.boundingRect());
        painter.setClipRegion(region);
        paintCacheLayers(painter, layers, nullptr, devicePixelRatio, share ? &*share : nullptr);
    }
}

void CanvasCachePainter::paintCacheLayers(QPainter& painter, const CacheLayers& layers, const QRectF* only,
                                          double devicePixelRatio, const QRectF* share) const
{
    painter.save();
    painter.scale(devicePixelRatio, devicePixelRatio);
    painter.setTransform(root_.transformToParent(), true);
    // The root masks to the view, which holds a strip whole: a clip the
    // painter would replay at every switch of antialiasing (the small
    // shapes' level of detail) for nothing.
    const QRectF inView = only ? board_.transformToParent().mapRect(*only) : QRectF();
    if (root_.clipToBounds && !(only && root_.bounds.contains(inView)))
        painter.setClipRect(root_.bounds, Qt::IntersectClip);
    paintLayer(painter, grid_); // below every board layer, wherever the view is
    painter.setTransform(board_.transformToParent(), true);
    {
        // Most layers of a board seen whole are boxes a few pixels across,
        // filled from their traces alone.
        FlatPainter flat(painter);
        // A repaint painted ahead stops soon after it is cancelled.
        constexpr std::size_t cancelCheck = 16;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            if (i % cancelCheck == 0 && cancelled())
                break;
            const CacheLayer& layer = layers[i];
            if ((only && !layer.extent.intersects(*only)) || (share && !layer.extent.intersects(*share)))
                continue;
            if (layer.flat && flat.paint(*layer.flat))
                continue;
            flat.resume();
            paintLayer(painter, *layer.layer);
        }
    }
    painter.restore();
}

CanvasCachePainter::CacheLayers CanvasCachePainter::cacheLayersMeeting(const std::vector<QRectF>& area,
                                                                       std::vector<std::size_t>* unprimed) const
{
    // The traced layers (every item's and connector's) that meet the area; few
    // of the board's layers meet a pan's strips, and only those are sorted
    // into drawing order.
    // Board layers have distinct z positions (their places in the board),
    // sorted by the traces' copies, which read no layer.
    std::vector<std::pair<double, std::size_t>> order;
    for (const std::size_t i : traces_.meeting(area))
        order.emplace_back(traces_.all()[i].place.z, i);
    std::sort(order.begin(), order.end());
    CacheLayers layers;
    layers.reserve(order.size());
    for (const auto& [z, i] : order) {
        const LayerTrace& trace = traces_.all()[i];
        layers.push_back({trace.layer, traces_.extents()[i], trace.flat ? &*trace.flat : nullptr});
        if (unprimed && !traces_.all()[i].primed)
            unprimed->push_back(i);
    }
    return layers;
}

void CanvasCachePainter::draw(QPainter& painter) const { painter.drawImage(QPoint(0, 0), cache_.view()); }

} // namespace zuvo
