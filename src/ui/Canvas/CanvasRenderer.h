#pragma once
// The canvas view's drawing, as the view and its parts see it: what to draw
// (a render pass brings the retained layers in line with the document, the
// viewport and the view's transient state), where (the layers, the board
// cache they are drawn into, the pictures), and when (a pass now or before
// the next frame, a zoom step previewed until it settles). The work is the
// render pass's (CanvasRenderPass.h), and each concern's state is a class of
// Render/: the layer tree, the board cache and its painting, the pictures
// arriving, the zoom settle, the items' looks and the fitting ahead.
#include "core/BoardWindow/Canvas/CanvasStats.h"
#include "core/Model/Geometry/Point.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "ui/Canvas/Images/BoardImageCache.h" // the types its accessors hand out
#include "ui/Canvas/Layers/ItemLayer.h"
#include "ui/Canvas/Render/CanvasCachePaint.h"

#include <QImage>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;
class QRegion;

namespace zuvo {

class BoardCanvasViewPrivate;
class BoardDocument;
struct BoardItem;
class CanvasGridLayer;
class CanvasLayer;
class CanvasRenderPass;
class ConnectorLayer;
class LabelTextCache;
class ShapeLayer;
class SharedTextRuns;
class StickyFitCache;
class ZoomPreview;

class CanvasRenderer {
public:
    using Stats = CanvasStats;

    // The view pans while a frame moved the cache less than this long ago.
    static constexpr int panQuietMilliseconds = CanvasCachePaint::panQuietMilliseconds;
    // While the view pans, a frame spends at most this long on the places
    // that arriving pictures and their fades changed (oldest first, at least
    // one a frame); the rest wait for the next frame, which is asked for.
    int panRepairMicroseconds = 3000;
    // Outside a pan a frame draws them all when only a few wait, and else
    // spends at most this long on them, so that a pan that starts during a
    // mass arrival is not kept waiting behind a frame drawing hundreds.
    static constexpr std::size_t fewDeferredPlaces = CanvasCachePaint::fewDeferredPlaces;
    int idleRepairMicroseconds = 8000;

    explicit CanvasRenderer(BoardCanvasViewPrivate& d);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // The render pass; nothing without a document.
    void render();
    // Fresh caches and layers for the document being loaded; the texts and
    // styles of its items are read at once.
    void reset(const BoardDocument* document);
    // Paints a frame of the view (its paint event).
    void paint(QPainter& painter, const QRegion& region);
    // The view's size changed, or it was shown: the fixed layers cover it.
    void placeFixedLayers();
    // New asset files or download progress: the next pass draws every
    // picture afresh.
    void picturesChanged();
    // A pan moved the viewport: the pass runs once, before the next frame.
    void renderBeforeNextFrame();

    // The item's text runs as far as its box can show them, cached by id and
    // read again only when its rich-text source changes or its box grows.
    const SharedTextRuns& textRuns(const BoardItem& item);
    // The item's resolved style, cached by id while its Miro id is unchanged.
    const ResolvedStyle& resolvedStyle(const BoardItem& item);
    // The resolved style of the document's item with the id; the base style
    // without a document or such an item.
    ResolvedStyle styleForItem(std::int64_t id);
    // The centre moved by the drag offset when the id is being dragged.
    Point displayCenter(std::int64_t id, Point center) const;

    const std::unordered_map<std::int64_t, std::shared_ptr<ItemLayer>>& itemLayers() const;
    const std::unordered_map<std::int64_t, std::shared_ptr<ConnectorLayer>>& connectorLayers() const;
    const CanvasLayer& rootLayer() const;
    // The parent of the item and connector layers; its transform (a
    // scale by zoom / layout zoom, then the origin's offset) maps their
    // places (world × layout zoom) to view points.
    const CanvasLayer& boardLayer() const;
    const CanvasGridLayer& gridLayer() const;
    ShapeLayer& selectionLayer() const;
    ShapeLayer& marqueeLayer() const;
    ShapeLayer& guideLayer() const;
    ShapeLayer& attachLayer() const;
    const ShapeLayer& findLayer() const;
    const ShapeLayer& currentFindLayer() const;
    BoardImageCache& imageCache();
    // The decoded pictures the canvas holds in its cache and its layers (each
    // bitmap once) plus the room reserved for decodes on their way, in bytes.
    qint64 heldPictureBytes() const;

    // Layers out of the tree still waiting to be let go after a frame.
    std::size_t retiredLayerCount() const;
    // The zoom the board's item bodies, labels and connectors are built at
    // for a view's zoom: the power of two at or below it. Each layer's own scale
    // shows it at the view's zoom, so a zoom that keeps the power of two
    // builds no path and lays out no text again.
    static double layoutZoom(double zoom);
    // Whether the frames show a zoom in progress from the board cache, scaled.
    bool isPreviewingZoom() const;
    const ZoomPreview& zoomPreview() const;
    // A wheel or pinch zoom step to the current viewport: rendered at once, or
    // previewed until the zoom settles on a board whose pass would not fit a frame.
    void zoomStep();
    // The clock that tells a series of zoom steps from lone ones, and when
    // the picture kept for a series lapses (tests pace steps on their own).
    void setZoomClock(std::function<std::int64_t()> clock);
    // Whether the picture from before a lone zoom step is kept for a series
    // that would come back to its zoom.
    bool holdsReturnPicture() const;
    // Render passes run so far (passes without a document do not count).
    std::uint64_t renderPassCount() const;
    const StickyFitCache& stickyFits() const;
    // The notes' costly texts laid out ahead of the zoom that shows them.
    const LabelTextCache& labelTexts() const;
    // Whether sticky notes' text is still being fitted (or laid out) ahead of
    // need, in the background (Render/CanvasFitAhead.h).
    bool isFittingAhead() const;
    // Pieces of that work waiting for a worker.
    std::size_t fitAheadPiecesWaiting() const;
    // Rich-text sources parsed by `textRuns` so far.
    std::uint64_t textParseCount() const;
    // Pictures fading in after their arrival on a shown view.
    std::size_t arrivalFadeCount() const;
    // Connector paths rebuilt by render passes so far (panning rebuilds none).
    std::uint64_t connectorPathBuildCount() const;
    // Connectors routed again by render passes to follow a drag preview.
    std::uint64_t connectorRouteCount() const;
    // Layers whose drawn extent was measured so far: those that entered the
    // view or changed place or drawing (a zoom within a layout zoom moves none).
    std::uint64_t extentMeasureCount() const;

    // What the latest paint drew into the board cache.
    using CachePaint = CanvasCachePaint;
    const CachePaint& lastCachePaint() const;
    // Draws the board as the cache holds it (decorations included) into an
    // image of the view's size in device pixels at `devicePixelRatio`; the
    // same as painting. With `direct`, draws every layer afresh instead, for comparison.
    QImage drawFrame(double devicePixelRatio, bool direct);
    // The bytes the cache holds.
    qint64 cacheBytes() const;
    // Places of arriving pictures not yet drawn into the cache.
    std::size_t deferredRepairCount() const;

private:
    std::unique_ptr<CanvasRenderPass> pass_;
};

} // namespace zuvo
