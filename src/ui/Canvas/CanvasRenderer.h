#pragma once
// The canvas view's drawing: a tree of retained layers (one ItemLayer per
// visible item, one ConnectorLayer per visible connector, the grid behind
// them and six decoration layers in front) and the board cache they are drawn
// into. The item and connector layers sit in one board layer, built and
// placed in points measured from the world's origin at the layout zoom (the
// power of two at or below the zoom): a pan moves the board layer alone, and a
// zoom within the same power of two only scales it. The render pass (`render`) brings the layers in line with the
// document, the viewport and the view's transient state and asks for one
// repaint; painting only paints the cache and the decorations.
#include "core/BoardWindow/Canvas/CanvasStats.h"
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/Viewport.h"
#include "core/Model/BoardItem.h"
#include "core/Model/RichText/TextRun.h"
#include "ui/Canvas/Text/SharedTextRuns.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "ui/Canvas/Render/CanvasCachePaint.h"
#include "ui/Canvas/Scene/CanvasViewMapping.h"
#include "ui/Canvas/Render/CullingWindow.h"
#include "ui/Canvas/Images/BoardImageCache.h"
#include "ui/Canvas/Layers/LayerTraces.h"
#include "ui/Canvas/Layers/ItemLayer.h"
#include "ui/Canvas/Layers/ParkedItemLayers.h"
#include "ui/Canvas/Render/CanvasLayerTree.h"
#include "ui/Canvas/Render/CanvasPassKey.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class QPainter;

namespace zuvo {

class BoardCanvasViewPrivate;
class BoardDocument;
class StickyFitCache;
class ZoomPreview;
class CanvasCachePainter;
class CanvasFitAhead;
class CanvasGridLayer;
class CanvasItemLooks;
class CanvasPictureArrivals;
class CanvasZoomSettle;
class CanvasLayer;
class ConnectorLayer;
class ShapeLayer;

class CanvasRenderer {
public:
    using Stats = CanvasStats;
    // Ids to draw in one pass, ascending and unique.
    using VisibleIDs = std::vector<std::int64_t>;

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
    // Creates or updates the layer of one connector from its world path; nothing
    // without an item. True when its drawing changed (not only its place).
    bool updateConnectorLayer(const BoardItem* item, const std::vector<Point>& path, double z, bool storedPath);

    const std::unordered_map<std::int64_t, std::shared_ptr<ItemLayer>>& itemLayers() const;
    const std::unordered_map<std::int64_t, std::shared_ptr<ConnectorLayer>>& connectorLayers() const;
    const CanvasLayer& rootLayer() const;
    // The superlayer of the item and connector layers; its transform (a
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
    BoardImageCache& imageCache() { return imageCache_; }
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
    // The clock that tells a series of zoom steps from lone ones (tests pace steps on their own).
    void setZoomClock(std::function<std::int64_t()> clock);
    // Whether the picture from before a lone zoom step is kept for a series
    // that would come back to its zoom.
    bool holdsReturnPicture() const;
    // Render passes run so far (passes without a document do not count).
    std::uint64_t renderPassCount() const { return renderPasses_; }
    const StickyFitCache& stickyFits() const;
    // Whether sticky notes' text is still being fitted ahead of need, in the
    // background (Render/CanvasFitAhead.h).
    bool isFittingAhead() const;
    // Pieces of that work waiting for a worker.
    std::size_t fitAheadPiecesWaiting() const;
    // Rich-text sources parsed by `textRuns` so far.
    std::uint64_t textParseCount() const;
    // Pictures fading in after their arrival on a shown view.
    std::size_t arrivalFadeCount() const;
    // Connector paths rebuilt by render passes so far (panning rebuilds none).
    std::uint64_t connectorPathBuildCount() const { return connectorPathBuilds_; }
    // Connectors routed again by render passes to follow a drag preview.
    std::uint64_t connectorRouteCount() const { return connectorRoutes_; }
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
    // What one item looks like in the current pass.
    struct RenderState {
        QString text;
        SharedTextRuns runs;
        QImage image;
        bool isPlaceholder = false;
        bool isMissingImage = false;
        std::optional<ItemLayer::Loading> loading;
    };

    using PassKey = CanvasPassKey;

    // `pixelsOnScreen` is the longer side of the item's box in device pixels:
    // a picture is decoded at the resolution that needs.
    RenderState renderState(const BoardItem& item, double pixelsOnScreen = BoardImageCache::maxPixelSize);
    RenderState imageRenderState(const BoardItem& item, double pixelsOnScreen);
    VisibleIDs idsToDraw(const Rect& visible) const;
    // An item layer a pass draws afresh at its on-screen size.
    struct ItemRebuild {
        std::int64_t id = 0;
        ItemLayer* layer = nullptr;
        double width = 0; // at `zoom`
        double height = 0;
        double zoom = 0; // the zoom it is built at
        ItemLayer::BoardScale shown;
    };
    // The pass's layers for the ids in view afresh, or, for a pass that only
    // pans or zooms, for the ids entering and leaving it (and those a zoom
    // changes).
    void renderAll(const Rect& visible);
    void renderPan(const Rect& visible);
    // A pass whose zoom alone changed, within the same layout zoom.
    void renderZoom(const Rect& visible);
    // Takes what the item layers of the ids count out of the statistics.
    void uncount(const std::vector<std::int64_t>& ids);
    // Brings the layer of one id in view up to date and traces it, or adds
    // it to `rebuilds`.
    void renderID(std::int64_t id, const std::vector<std::int64_t>& following, double scale,
                  std::vector<ItemRebuild>& rebuilds);
    // Both return whether the layer's drawing changed (not only its place).
    // An item layer whose body and label are to be made afresh joins
    // `rebuilds`, traced once they are made.
    bool renderItem(const BoardItem& item, const ItemLayout& layout, double z, double scale, Stats& counts,
                    std::vector<ItemRebuild>& rebuilds);
    // Makes the bodies and labels of the layers and traces them
    // (CanvasRenderPass+Rebuild.cpp).
    void rebuildItemLayers(const std::vector<ItemRebuild>& rebuilds, double scale);
    // A connector layer whose line and heads a pass builds afresh, from its
    // placement, traced once built.
    struct ConnectorRebuild {
        std::int64_t id = 0;
        ConnectorLayer* layer = nullptr;
        const CanvasLayerTree::ConnectorPlacement* placed = nullptr; // stays while the pass runs
        double shown = 0;
        bool changed = true; // its drawing changed, caption included
    };
    // Builds the lines the pass's connectors left for later, on the workers,
    // and traces them.
    void rebuildConnectorLines();
    bool renderConnector(std::int64_t id, const std::vector<Point>& storedPath, double z,
                         const std::vector<std::int64_t>& following);
    // The connectors attached to dragged items, ascending: only they are routed
    // again while the drag preview moves.
    std::vector<std::int64_t> connectorsFollowingDrag() const;
    // Brings the caption label of one connector's layer up to date; true when
    // what it shows changed.
    bool updateCaptions(ConnectorLayer& layer, std::int64_t id, const std::vector<Point>& path);
    // Outlines the find matches in view.
    void drawFindHighlights();
    // Pictures that came back or changed in the cache between passes: only
    // the layers showing them are updated, and only their places in the
    // board cache drawn again, soon after (several decodes at once).
    void updateChangedPictures();
    void applyShownStats();
    // A layer whose picture has just arrived fades in over a few frames, each
    // drawing its place in the board cache again.
    void startArrivalFade(std::int64_t id, const std::shared_ptr<ItemLayer>& layer);
    void stepArrivalFades();
    std::optional<std::int64_t> editedID() const;
    PassKey passKey() const;
    // Where a world point stands in the board layer.
    QPointF boardPoint(Point world) const;

    void clearLayers();
    void applyStats(const Stats& next);

    // The board cache brought up to date for the view (Render/CanvasCachePainter.h).
    void bringCacheUpToDate(double devicePixelRatio);
    // A frame of a zoom in progress: the cache and the decorations of the last
    // pass, scaled and moved to the current viewport.
    void paintZoomPreview(QPainter& painter, const QRegion& region) const;
    // The pass that ends a zoom gesture, on whole pixels where it settles at
    // the zoom the cache, or the picture kept from before it, was drawn at.
    void settleZoom();

    // Whether a pass at the current viewport would take the picture kept
    // from before a lone zoom step back (Render/CanvasZoomSettle.h).
    bool returnPictureFits() const;
    void paintDecorations(QPainter& painter) const;

    BoardCanvasViewPrivate& d_;
    // The items' styles, texts and sticky fits; before the layers, which
    // read the fits.
    std::unique_ptr<CanvasItemLooks> looks_;
    // The layers, those parked and those let go (before the cache painter,
    // which draws them).
    std::unique_ptr<CanvasLayerTree> tree_;
    VisibleIDs lastVisible_;              // the ids of the last render pass
    mutable CullingWindow cullingWindow_; // the culling index's answers for a pan (a cache)
    Rect lastVisibleRect_;                // the world rectangle the last pass drew
    // What the item layers in view count in the statistics (only the
    // placeholders and missing pictures) and the pictures they show, by id:
    // kept from pass to pass, so that a pan counts only what enters and leaves.
    Stats shown_;
    VisibleIDs spareVisible_;            // room for the next pass's ids in view
    std::optional<PassKey> lastPassKey_; // none after a pass during a drag
    BoardImageCache imageCache_;

    bool renderBeforeNextFrame_ = false; // a pan moved the viewport since the last pass
    // The pictures shown and those arriving, with their fades.
    std::unique_ptr<CanvasPictureArrivals> pictures_;
    bool painting_ = false;
    std::uint64_t renderPasses_ = 0;
    std::uint64_t connectorPathBuilds_ = 0;
    std::uint64_t connectorRoutes_ = 0;

    // The board cache, the traces of the layers drawn into it and what is
    // dirty in it.
    std::unique_ptr<CanvasCachePainter> cachePainter_;
    Viewport renderedViewport_;                    // of the last render pass
    std::unique_ptr<CanvasZoomSettle> zoomSettle_; // the zoom preview and the picture a series returns to
    double traceZoom_ = 0;
    double layoutZoom_ = 1;                           // of the latest pass
    std::vector<ConnectorRebuild> connectorRebuilds_; // of the pass under way

    // Last: gone first, so that no fit comes back to a renderer being destroyed.
    std::unique_ptr<CanvasFitAhead> fitAhead_;
};

} // namespace zuvo
