#pragma once
// The board cache and what is drawn into it: the board without its
// decorations as one device-pixel image, drawn again only where a render pass
// changed something. Each pass records where every drawn layer stands and
// what it covers (its trace), and what changed is marked dirty; a paint
// brings the cache up to date, moving its pixels for a pan and drawing the
// strips uncovered and the dirty tiles, over several painting threads in
// bands for large fills (CanvasCachePainter.cpp says how). The whole
// repaint at the zoom a series of zoom steps pauses at may be painted ahead,
// beside the main thread (CanvasPaintAhead), for the settle to take.
#include "core/Document/Layout/Viewport.h"
#include "ui/Canvas/Layers/LayerPainter.h"
#include "ui/Canvas/Layers/LayerTraces.h"
#include "ui/Canvas/Render/CanvasBoardCache.h"
#include "ui/Canvas/Render/CanvasCachePaint.h"
#include "ui/Canvas/Render/CanvasPaintAhead.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QSize>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QObject;
class QPainter;

namespace zuvo {

class BoardImageCache;
class CanvasLayer;

class CanvasCachePainter {
public:
    // The renderer's root layer (with the grid below the board) and the board
    // layer, whose transform places the traces in the view. `requestFrame`
    // asks for a frame that draws what waits, on `context`'s thread; the
    // pictures share their memory budget with the cache.
    CanvasCachePainter(const CanvasLayer& root, const CanvasLayer& board, const CanvasLayer& grid,
                       BoardImageCache& pictures, std::function<void()> requestFrame, QObject& context);

    CanvasBoardCache& cache() { return cache_; }
    const CanvasBoardCache& cache() const { return cache_; }
    LayerTraces& traces()
    {
        waitForAhead();
        return traces_;
    }
    const LayerTraces& traces() const { return traces_; }
    CanvasCachePaint& lastPaint() { return lastPaint_; }
    const CanvasCachePaint& lastPaint() const { return lastPaint_; }
    // Layers whose drawn extent was measured so far.
    std::uint64_t extentMeasureCount() const { return extentMeasures_; }
    // What is marked now is an arriving picture's: it may wait while the view pans.
    bool deferDamage = false;

    // Records where the drawn layer stands and marks what changed as dirty;
    // `measured`, when given, is what measureLayer gives for it as it stands.
    void traceLayer(std::int64_t id, const CanvasLayer& layer, bool drawingChanged,
                    const LayerMeasures* measured = nullptr);
    // Drops the traces of the ids that left the view.
    void endTrace(const std::vector<std::int64_t>& gone);
    // Drops every trace, with the pieces of the long connectors.
    void clearTraces();
    void markDirty(const QRectF& anchored);
    void invalidate();
    // Draws what changed for a view of `viewSize` points at `viewport`, on a
    // screen of `devicePixelRatio`: the places of arriving pictures for at
    // most `panBudget` microseconds while the view pans, `idleBudget` else.
    void bringUpToDate(const Viewport& viewport, QSize viewSize, double devicePixelRatio, int panBudget,
                       int idleBudget);
    // Asks for a frame soon (places left for later).
    void queueRepairFrame();
    // Paints the whole cache for a view of `viewSize` points at `viewport`
    // in the background, while the layers and traces stand as they are; the
    // next `bringUpToDate` at that viewport takes it, with what was marked
    // dirty meanwhile drawn over it.
    void paintAhead(const Viewport& viewport, QSize viewSize, double devicePixelRatio);
    // Cancels a repaint painted ahead, waits for it and lets it go.
    void dropAhead();
    // Whether a repaint painted ahead waits to be taken (or is under way).
    bool hasAhead() const { return aheadPicture_ != nullptr; }
    // Waits for a repaint painted ahead to end: the layers and the traces
    // are this thread's again.
    void waitForAhead() const { ahead_.wait(); }
    // Draws the cache with its view pixel (0, 0) at the painter's device origin.
    void draw(QPainter& painter) const;
    // The bytes the cache holds.
    qint64 bytes() const;

    // A layer to paint into the cache, with what its trace holds of it.
    struct CacheLayer {
        const CanvasLayer* layer;
        QRectF extent;
        const FlatPaint* flat;
    };
    using CacheLayers = std::vector<CacheLayer>;

private:
    // Marks what the traced layer of the id covered: its extent, or the
    // pieces of a long connector's.
    void markTraced(std::int64_t id, const QRectF& extent);
    QRegion dirtyTiles(QSize pixels, double devicePixelRatio) const;
    bool panning() const;
    // Draws the deferred places, oldest first, for at most `budget` (at least one).
    void repairDeferred(QSize pixels, double devicePixelRatio, int budgetMicroseconds);
    void paintIntoCache(const QRegion& deviceRegion, double devicePixelRatio);
    // Paints the device region of `target` as the cache's, recording it in
    // `record`; a repaint painted `ahead` goes to the painting threads
    // however small, and takes half of them.
    void paintInto(QImage& target, const QRegion& deviceRegion, double devicePixelRatio, CanvasCachePaint& record,
                   bool ahead);
    // Adds a changed place to `dirty`, or to `deferred` while the damage
    // waits; false where too many are marked to be worth drawing apart.
    bool addDamage(std::vector<QRectF>& dirty, std::vector<QRectF>& deferred, const QRectF& anchored) const;
    // The repaint painted ahead into the cache, where it was painted at
    // `viewport` on `pixels` device pixels of `devicePixelRatio`.
    bool takeAhead(const Viewport& viewport, QSize pixels, double devicePixelRatio);
    // The board layer's children that may draw into `area` (the board
    // layer's points), in drawing order, each with what it covers and what
    // it paints while small (CacheLayer); with `unprimed`, the indexes of
    // their traces not primed since traced.
    CacheLayers cacheLayersMeeting(const std::vector<QRectF>& area, std::vector<std::size_t>* unprimed = nullptr) const;
    // The device rectangles in the board layer's points.
    std::vector<QRectF> boardArea(const std::vector<QRect>& deviceRects, double devicePixelRatio) const;
    // Paints `layers` (and the grid) into the device region of `target`,
    // over the background; with a `band` (device rows), only the part of the
    // region within it, as painting the whole region paints it there.
    void paintCacheRegion(QImage& target, const QRegion& deviceRegion, const CacheLayers& layers,
                          double devicePixelRatio, const QRect* band = nullptr) const;
    // The grid and those of `layers` that meet `only` (all without it) and
    // `share`, over what the painter holds; the painter's device is in
    // device pixels.
    void paintCacheLayers(QPainter& painter, const CacheLayers& layers, const QRectF* only, double devicePixelRatio,
                          const QRectF* share = nullptr) const;

    const CanvasLayer& root_;
    const CanvasLayer& board_;
    const CanvasLayer& grid_;
    BoardImageCache& pictures_;
    std::function<void()> requestFrame_;
    QObject& context_;
    LayerTraces traces_;
    // The pieces of the long connectors' traces, where they stand for the
    // extent; read only for an id with a trace.
    std::unordered_map<std::int64_t, std::vector<QRectF>> tracePieces_;
    CanvasBoardCache cache_;
    CanvasCachePaint lastPaint_;
    // A whole repaint painted ahead: the picture and what it drew are the
    // background work's until it has ended; what changed since it began is
    // this thread's.
    struct AheadPicture {
        QImage pixels;
        Viewport drawn;
        double devicePixelRatio = 0;
        CanvasCachePaint paint;
    };
    std::unique_ptr<AheadPicture> aheadPicture_;
    std::vector<QRectF> aheadDirty_;
    std::vector<QRectF> aheadDeferred_;
    // The running repaint's cancel flag, read by its painting threads.
    const std::atomic<bool>* cancelled_ = nullptr;
    bool cancelled() const { return cancelled_ && cancelled_->load(std::memory_order_relaxed); }
    QElapsedTimer lastPan_; // since the latest frame that moved the cache
    bool repairFrameQueued_ = false;
    std::uint64_t extentMeasures_ = 0;
    // Last: its destructor cancels and waits for the work before the rest goes.
    mutable CanvasPaintAhead ahead_;
};

} // namespace zuvo
