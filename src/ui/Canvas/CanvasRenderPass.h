#pragma once
// The renderer's work behind its face (CanvasRenderer.h): the render pass,
// which brings the layer tree (Render/CanvasLayerTree.h) in line with the
// document, the viewport and the view's transient state, with one layer per
// visible item or connector, and asks for one repaint; and the frames, which
// paint the board cache (Render/CanvasCachePainter.h) and the decorations.
// The item and connector layers sit in one board layer, built and placed in
// points measured from the world's origin at the layout zoom (the power of two
// at or below the zoom): a pan moves the board layer alone, and a zoom within
// the same power of two only scales it. It holds the renderer's concerns, each
// a class of Render/, and hands each what it reads of the view.
#include "core/BoardWindow/Canvas/CanvasStats.h"
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/Viewport.h"
#include "core/Model/BoardItem.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "ui/Canvas/Images/BoardImageCache.h"
#include "ui/Canvas/Layers/ItemLayer.h"
#include "ui/Canvas/Render/CanvasLayerTree.h"
#include "ui/Canvas/Render/CanvasPassKey.h"
#include "ui/Canvas/Render/CullingWindow.h"
#include "ui/Canvas/Text/SharedTextRuns.h"

#include <QImage>
#include <QPointF>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace zuvo {

class BoardCanvasViewPrivate;
class BoardDocument;
class CanvasCachePainter;
class CanvasFitAhead;
class CanvasItemLooks;
class CanvasPictureArrivals;
class CanvasZoomSettle;
class ConnectorLayer;
class ShapeLayer;

class CanvasRenderPass {
public:
    using Stats = CanvasStats;
    // Ids to draw in one pass, ascending and unique.
    using VisibleIDs = std::vector<std::int64_t>;
    // What a frame spends at most on the places arriving pictures changed,
    // while the view pans and else (CanvasRenderer.h).
    struct RepairBudget {
        int panMicroseconds = 0;
        int idleMicroseconds = 0;
    };

    explicit CanvasRenderPass(BoardCanvasViewPrivate& d);
    ~CanvasRenderPass();
    CanvasRenderPass(const CanvasRenderPass&) = delete;
    CanvasRenderPass& operator=(const CanvasRenderPass&) = delete;

    // What CanvasRenderer's functions of the same names do.
    void render();
    void reset(const BoardDocument* document);
    void paint(QPainter& painter, const QRegion& region, RepairBudget budget);
    void placeFixedLayers();
    void picturesChanged();
    void renderBeforeNextFrame();
    ResolvedStyle styleForItem(std::int64_t id);
    Point displayCenter(std::int64_t id, Point center) const;
    qint64 heldPictureBytes() const;
    static double layoutZoom(double zoom);
    void zoomStep();
    QImage drawFrame(double devicePixelRatio, bool direct, RepairBudget budget);
    std::uint64_t renderPassCount() const { return renderPasses_; }
    std::uint64_t connectorPathBuildCount() const { return connectorPathBuilds_; }
    std::uint64_t connectorRouteCount() const { return connectorRoutes_; }

    // The concerns.
    CanvasItemLooks& looks() const { return *looks_; }
    CanvasLayerTree& tree() const { return *tree_; }
    CanvasPictureArrivals& pictures() const { return *pictures_; }
    CanvasCachePainter& cachePainter() const { return *cachePainter_; }
    CanvasZoomSettle& zoomSettle() const { return *zoomSettle_; }
    CanvasFitAhead& fitAhead() const { return *fitAhead_; }
    BoardImageCache& imageCache() { return imageCache_; }
    const BoardImageCache& imageCache() const { return imageCache_; }

private:
    // Creates or updates the layer of one connector from its world path; nothing
    // without an item. True when its drawing changed (not only its place).
    bool updateConnectorLayer(const BoardItem* item, const std::vector<Point>& path, double z, bool storedPath);
    // The item's text runs and resolved style (Render/CanvasItemLooks.h).
    const SharedTextRuns& textRuns(const BoardItem& item);
    const ResolvedStyle& resolvedStyle(const BoardItem& item);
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
    // The layers left out of view by zooms in, back among those of the last
    // pass for a pass that compares the views (`compared`), else parked.
    void returnOutOfView(bool compared);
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
    // The park's layers let go after the frame; the same for the layers set
    // aside for a kept zoom picture (Render/CanvasLayerTree.h), but for
    // those of the layout zoom the latest series began at.
    void letGo(ParkedItemLayers& park);
    void letGoAsideParks();
    // Makes room in the park for `leaving` layers more (CanvasRenderPass.cpp).
    void sizePark(ParkedItemLayers& park, std::size_t leaving);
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
    // Drops the texts laid out ahead that the rebuilt labels no longer wait
    // for, and notes those that wait to be legible.
    void noteLabelTexts(const std::vector<ItemRebuild>& rebuilds);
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
    void bringCacheUpToDate(double devicePixelRatio, RepairBudget budget);
    // A frame of a zoom in progress: the cache and the decorations of the last
    // pass, scaled and moved to the current viewport.
    void paintZoomPreview(QPainter& painter, const QRegion& region) const;
    // The pass that ends a zoom gesture, on whole pixels where it settles at
    // the zoom the cache, or the picture kept from before it, was drawn at.
    void settleZoom();
    // While a step of a series waits for the series to pause, its settle's
    // pass runs at once and the repaint at its zoom is painted in the
    // background (Render/CanvasCachePainter.h); the next step cancels it.
    void queueSettleAhead();
    void settleAhead();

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
    bool paintingAhead_ = false; // the pass of a settle painted ahead: the preview goes on
    bool settleAheadQueued_ = false;
    std::uint64_t aheadPass_ = 0;   // the number of the last pass run ahead of its settle
    std::size_t settledLayers_ = 0; // the layers of the last pass not run ahead
    double homeZoom_ = 0;           // the layout zoom the latest zoom series began at
    // The connector being rendered changed for more than the layout zoom.
    bool connectorRedrawn_ = false;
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
