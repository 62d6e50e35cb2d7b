// The render pass: brings the layer tree in line with the document, the
// viewport and the drag preview, with one layer per visible item or connector,
// then asks for one repaint.
#include "ui/Canvas/CanvasRenderPass.h"

#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "ui/Canvas/Render/CanvasCachePainter.h"
#include "ui/Canvas/Render/CanvasLayerTree.h"
#include "core/Document/BoardDocument.h"
#include "core/Document/Layout/DocumentGeometry.h"
#include "core/Model/Items/ItemData.h"
#include "core/Import/Kanban/KanbanContent.h"
#include "ui/Canvas/Layers/CanvasGridLayer.h"
#include "ui/Canvas/Render/CanvasFitAhead.h"
#include "ui/Canvas/Render/CanvasItemLooks.h"
#include "ui/Canvas/Render/CanvasPictureArrivals.h"
#include "ui/Canvas/Render/CanvasZoomSettle.h"
#include "ui/Canvas/Render/CanvasWorkers.h"
#include "ui/Canvas/ConnectorCaptions.h"
#include "ui/Canvas/Images/ImageDecodePool.h"
#include "ui/Canvas/Layers/ConnectorLayer.h"
#include "ui/Canvas/Layers/ShapeLayer.h"
#include "ui/Canvas/Render/PanCulling.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace zuvo {

namespace {

// A connector's world path in view points measured from `anchor`. Interior
// points closer than half a point to the last one kept are left out: curves
// routed in many short segments cost far more to stroke when zoomed out, and
// the drawing moves by less than half a point.
std::vector<Point> viewPolyline(const std::vector<Point>& path, Point anchor, double zoom)
{
    constexpr double minimumStep = 0.5;
    std::vector<Point> points;
    points.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Point p = (path[i] - anchor) * zoom;
        const bool last = i + 1 == path.size();
        if (!points.empty() && !last && distance(points.back(), p) < minimumStep)
            continue;
        points.push_back(p);
    }
    return points;
}

// Whether the item's layer is built at the view's zoom rather than the layout
// zoom: what is drawn from a bitmap (a kanban, a picture) or sized on screen
// (a loading bar).
bool builtAtViewZoom(ItemKind kind, const ItemLayer::Content& content)
{
    return kind == ItemKind::kanban || !content.image.isNull() || content.loading.has_value();
}

// The share of its picture an item shows along the crop's narrower side: 1
// uncropped. A crop enlarges the part it shows.
double cropShare(const BoardItem& item)
{
    if (item.kind == ItemKind::image)
        if (const std::optional<Rect> crop = item.normalizedCropRect())
            if (const double shown = std::min(crop->width(), crop->height()); shown > 0)
                return shown;
    return 1;
}

// How many device pixels a picture needs along its longer side to fill the
// item's box sharply.
double picturePixels(const ItemLayout& layout, double cropShare, double devicePerWorld)
{
    return std::max(layout.size.width, layout.size.height) * devicePerWorld / cropShare;
}

} // namespace

void CanvasRenderPass::render()
{
    if (!d_.document)
        return;
    cachePainter_->waitForAhead(); // the layers are this thread's again
    d_.renderPending = false;      // this pass draws every change so far
    ++renderPasses_;
    if (!paintingAhead_)
        zoomSettle_->preview().end();
    renderedViewport_ = d_.viewport;
    // The view's size, also of a hidden view, which hears of no resize until shown.
    placeFixedLayers();
    const CanvasViewMapping map = d_.view.mapping();
    const double zoom = d_.viewport.zoom;
    tree_->grid().update(d_.viewport.origin, zoom, d_.view.width(), d_.view.height());

    // Where nothing but the origin changed since the last pass, a layer that
    // stays in view only moves, and its trace (measured from the world's
    // origin) still stands; the layers entering the view are drawn in full,
    // and those leaving are parked for their items' return.
    const PassKey key = passKey();
    const bool panOnly = d_.dragIDs.empty() && lastPassKey_ && *lastPassKey_ == key;
    // Where the zoom changed too but stays within its power of two, the
    // layers that stay in view keep their places as well.
    std::optional<PassKey> zoomedKey = lastPassKey_;
    if (zoomedKey)
        zoomedKey->zoom = zoom;
    const bool zoomOnly = !panOnly && d_.dragIDs.empty() && zoomedKey && *zoomedKey == key
                          && layoutZoom(lastPassKey_->zoom) == layoutZoom(zoom);

    // Layers stand, and traces are kept, in points from the world's origin
    // at the layout zoom: the board layer alone follows the origin, and
    // scales them to the view's zoom, so that a zoom within the same power
    // of two leaves every place and trace as it was.
    layoutZoom_ = layoutZoom(zoom);
    const double boardScale = zoom / layoutZoom_;
    tree_->board().position = QPointF(-d_.viewport.origin.x * zoom, -d_.viewport.origin.y * zoom);
    tree_->board().localTransform = boardScale == 1 ? QTransform() : QTransform::fromScale(boardScale, boardScale);
    // A picture kept for a zoom series to come back to keeps its own copy of
    // the traces, and the layers it shows stay parked for its layout zoom.
    if (layoutZoom_ != traceZoom_) {
        cachePainter_->invalidate();
        cachePainter_->clearTraces();
        traceZoom_ = layoutZoom_;
    }
    const Rect visible = map.visibleWorldRect();
    if (!zoomOnly)
        returnOutOfView(!panOnly);
    if (panOnly)
        renderPan(visible);
    else if (zoomOnly)
        renderZoom(visible);
    else
        renderAll(visible);
    lastVisibleRect_ = visible;
    if (!paintingAhead_) // a series goes on as it began while its passes run ahead
        settledLayers_ = tree_->items.size() + tree_->connectors.size();
    // A pass during a drag places the dragged layers by more than the origin,
    // and so does the pass after it.
    lastPassKey_ = d_.dragIDs.empty() ? std::optional(key) : std::nullopt;
    applyShownStats();
    d_.pointer.drawSelection(); // outlines and handles follow every change
    drawFindHighlights();
    // An open text edit is committed where the viewport changes, never here:
    // ending it renders, and a pass must not run inside another. A pass
    // painted ahead leaves the preview's frames as they are.
    if (!painting_ && !paintingAhead_)
        d_.view.update();
    fitAhead_->passEnded();
}

void CanvasRenderPass::renderAll(const Rect& visible)
{
    VisibleIDs ids = idsToDraw(visible);
    // Layers and traces exist only for ids of the last pass: those it had and
    // this one lacks leave.
    std::vector<std::int64_t> gone;
    std::set_difference(lastVisible_.begin(), lastVisible_.end(), ids.begin(), ids.end(), std::back_inserter(gone));
    // Layers built at this layout zoom stay good for it: those leaving are
    // parked for their items' return, as in a pan, so that a zoom back out
    // builds none of them again. Where a notch crossed into the next or the
    // last power of two, those leaving were built at the last one: they join
    // its park, kept aside, and the park of this layout zoom comes back if it
    // was the one before. Parked layers made at any other layout zoom are let
    // go after the frame, like those leaving a longer jump, and so are the
    // parked connectors, unless a zoom series may come back to a picture of
    // theirs (Render/CanvasZoomSettle.h): those of its layout zoom are set
    // aside and come back with it, and the connectors stay parked.
    if (tree_->parkedZoom == layoutZoom_) {
        sizePark(tree_->parked, gone.size());
        tree_->remove(gone, &tree_->parked, &cachePainter_->traces());
    } else {
        const bool kept = zoomSettle_->picture() != nullptr;
        if (!kept)
            letGoAsideParks();
        // Whether the park of `zoom`, to be let go, was set aside instead.
        const auto letGoOrSetAside = [&](ParkedItemLayers& park, double zoom) {
            if (kept && zoom > 0 && !tree_->asideParks.contains(zoom)) {
                tree_->asideParks[zoom] = std::exchange(park, ParkedItemLayers{});
                return true;
            }
            letGo(park);
            return false;
        };
        if (layoutZoom_ == 2 * tree_->parkedZoom || 2 * layoutZoom_ == tree_->parkedZoom) {
            std::swap(tree_->parked, tree_->previousParked);
            std::swap(tree_->parkedZoom, tree_->previousParkedZoom);
            if (tree_->parkedZoom != layoutZoom_)
                letGoOrSetAside(tree_->parked, tree_->parkedZoom);
            sizePark(tree_->previousParked, gone.size());
            tree_->remove(gone, &tree_->previousParked, &cachePainter_->traces());
        } else {
            const bool setAside = letGoOrSetAside(tree_->parked, tree_->parkedZoom);
            letGoOrSetAside(tree_->previousParked, tree_->previousParkedZoom);
            tree_->previousParkedZoom = 0;
            const double lastZoom = tree_->parkedZoom;
            if (setAside) // those leaving were built at that layout zoom
                tree_->remove(gone, &tree_->asideParks[lastZoom], &cachePainter_->traces());
            else
                tree_->remove(gone);
        }
        tree_->parkedZoom = layoutZoom_;
        // Back at a layout zoom left behind: its park comes back.
        if (const auto aside = tree_->asideParks.find(layoutZoom_); aside != tree_->asideParks.end()) {
            letGo(tree_->parked);
            tree_->parked = std::move(aside->second);
            tree_->asideParks.erase(aside);
        }
        if (!kept)
            tree_->clearParkedConnectors();
    }
    shown_ = Stats{};
    pictures_->clearShown();
    const std::vector<std::int64_t> following = d_.dragIDs.empty() ? std::vector<std::int64_t>{}
                                                                   : connectorsFollowingDrag();
    const double scale = d_.view.backingScale(); // read once: it asks the window
    std::vector<ItemRebuild> rebuilds;
    for (const std::int64_t id : ids)
        renderID(id, following, scale, rebuilds);
    rebuildItemLayers(rebuilds, scale);
    rebuildConnectorLines();
    cachePainter_->endTrace(gone);
    lastVisible_ = std::move(ids);
}

void CanvasRenderPass::letGo(ParkedItemLayers& park)
{
    std::vector<std::shared_ptr<ItemLayer>> parked = park.takeAll();
    tree_->retire({std::make_move_iterator(parked.begin()), std::make_move_iterator(parked.end())});
}

void CanvasRenderPass::sizePark(ParkedItemLayers& park, std::size_t leaving)
{
    // Room for twice the layers in view: a pan back and forth builds no
    // layer twice. While a picture is kept for a zoom series to come back
    // to, none that it shows is let go.
    const std::size_t room = 2 * tree_->items.size();
    park.setCapacity(zoomSettle_->picture() ? std::max(room, park.size() + leaving) : room);
}

void CanvasRenderPass::letGoAsideParks()
{
    // The park of the layout zoom the latest series began at stays: a fit
    // or a series back there finds its layers.
    for (auto aside = tree_->asideParks.begin(); aside != tree_->asideParks.end();) {
        if (aside->first == homeZoom_) {
            ++aside;
            continue;
        }
        letGo(aside->second);
        aside = tree_->asideParks.erase(aside);
    }
}

void CanvasRenderPass::renderPan(const Rect& visible)
{
    ImageDecodePool::viewMoved(); // the pan's frames keep half the cores
    // Only the ids in the strips between the last view and this one can enter
    // or leave; a jump past the last view compares the whole views instead.
    const BoardDocument& document = *d_.document;
    std::optional<PanChange> change = panChange(document.cullingIndex(), document.layout().connectorPaths,
                                                lastVisibleRect_, visible, lastVisible_);
    if (!change)
        change = idChange(lastVisible_, idsToDraw(visible));
    uncount(change->leaving);
    // Room for twice the layers in view: a pan back and forth at fit, with
    // most of the board in view, builds no layer twice.
    sizePark(tree_->parked, change->leaving.size());
    tree_->remove(change->leaving, &tree_->parked, &cachePainter_->traces());
    // The pictures that stay are still drawn: kept, and planned for.
    pictures_->forget(change->leaving);
    for (const CanvasPictureArrivals::ShownPicture& picture : pictures_->shown())
        imageCache_.markShown(picture.key);
    // The layers that stay stand where they are in the board layer, and so
    // do their traces.
    const double scale = d_.view.backingScale();
    std::vector<ItemRebuild> rebuilds;
    for (const std::int64_t id : change->entering)
        renderID(id, {}, scale, rebuilds);
    rebuildItemLayers(rebuilds, scale);
    rebuildConnectorLines();
    cachePainter_->endTrace(change->leaving);
    applyChange(lastVisible_, *change, spareVisible_);
    std::swap(lastVisible_, spareVisible_);
}

void CanvasRenderPass::renderZoom(const Rect& visible)
{
    // The layers that stay in view stand where they stood in the board
    // layer, and so do their traces: only what is sized on screen follows
    // the zoom. A layer is made again only where its look changes (its label
    // turns legible, its body's level of detail or its caption's legibility
    // changes), where it is built at the view's zoom, or for a picture, whose
    // decode follows its size on screen. Those entering are drawn in full,
    // and those leaving parked, as in a pan.
    VisibleIDs ids = idsToDraw(visible);
    const PanChange change = idChange(lastVisible_, ids);
    uncount(change.leaving);
    // Item layers leaving stand where they are, traced, for a zoom back out
    // to take back; those of a picture, which holds memory and decodes for
    // its size on screen, and the connectors are parked. So are those past
    // as many as stay in view: the pass of another kind that parks the ones
    // standing (a notch across the power of two) then does no more for them
    // than it does for the layers in view.
    std::vector<std::int64_t> parking;
    for (const std::int64_t id : change.leaving) {
        const auto layer = tree_->items.find(id);
        if (layer == tree_->items.end() || !layer->second->content.image.isNull() || layer->second->content.loading
            || tree_->outOfView.size() >= ids.size()) {
            parking.push_back(id);
            continue;
        }
        tree_->outOfView.insert(tree_->items.extract(layer)); // the map's node moves, unmade
    }
    sizePark(tree_->parked, parking.size());
    tree_->remove(parking, &tree_->parked, &cachePainter_->traces());
    // Those coming back are as they stood, and are shown at this zoom below
    // as the layers that stayed are; the others entering are drawn in full.
    std::vector<std::int64_t> entering;
    entering.reserve(change.entering.size());
    for (const std::int64_t id : change.entering) {
        const auto away = tree_->outOfView.empty() ? tree_->outOfView.end() : tree_->outOfView.find(id);
        if (away == tree_->outOfView.end()) {
            entering.push_back(id);
            continue;
        }
        shown_.placeholderItems += away->second->content.isPlaceholder ? 1 : 0;
        shown_.missingImages += away->second->rendered.countsAsMissing ? 1 : 0;
        tree_->items.insert(tree_->outOfView.extract(away));
    }

    const double shown = d_.viewport.zoom / layoutZoom_;
    std::vector<std::int64_t> again;
    for (const auto& [id, layer] : tree_->items) {
        const ItemKind kind = layer->content.item.kind;
        if (kind == ItemKind::image || builtAtViewZoom(kind, layer->content) || !layer->keepsItsLookAt(shown))
            again.push_back(id);
        else if (layer->setShown(shown))
            cachePainter_->traceLayer(id, *layer, true); // its label shows or hides
    }
    for (const auto& [id, layer] : tree_->connectors) {
        const CanvasLayerTree::ConnectorPlacement& placed = tree_->placements.at(id);
        if (!(shown < placed.captionLegibleFrom)) {
            again.push_back(id);
            continue;
        }
        if (layer->line->onScreen)
            layer->line->onScreen->shown = shown;
        if (CaptionLayer* caption = ConnectorCaptions::label(*layer))
            if (const bool hidden = !(shown >= placed.captionShownFrom); caption->hidden != hidden) {
                caption->hidden = hidden;
                cachePainter_->traceLayer(id, *layer, true);
            }
    }
    std::sort(again.begin(), again.end());
    uncount(again);
    pictures_->forget(change.leaving);
    pictures_->forget(again);
    const double scale = d_.view.backingScale();
    std::vector<ItemRebuild> rebuilds;
    for (const std::int64_t id : again)
        renderID(id, {}, scale, rebuilds);
    for (const std::int64_t id : entering)
        renderID(id, {}, scale, rebuilds);
    rebuildItemLayers(rebuilds, scale);
    rebuildConnectorLines();
    cachePainter_->endTrace(parking);
    lastVisible_ = std::move(ids);
}

void CanvasRenderPass::returnOutOfView(bool compared)
{
    if (tree_->outOfView.empty())
        return;
    const VisibleIDs back = tree_->returnOutOfView();
    if (compared) {
        // The pass finds them gone from its view and parks them as it parks those.
        VisibleIDs ids;
        ids.reserve(lastVisible_.size() + back.size());
        std::merge(lastVisible_.begin(), lastVisible_.end(), back.begin(), back.end(), std::back_inserter(ids));
        lastVisible_ = std::move(ids);
        return;
    }
    sizePark(tree_->parked, back.size());
    tree_->remove(back, &tree_->parked, &cachePainter_->traces());
    cachePainter_->endTrace(back);
}

void CanvasRenderPass::uncount(const std::vector<std::int64_t>& ids)
{
    for (const std::int64_t id : ids) {
        if (const auto layer = tree_->items.find(id); layer != tree_->items.end()) {
            shown_.placeholderItems -= layer->second->content.isPlaceholder ? 1 : 0;
            shown_.missingImages -= layer->second->rendered.countsAsMissing ? 1 : 0;
        }
    }
}

void CanvasRenderPass::renderID(std::int64_t id, const std::vector<std::int64_t>& following, double scale,
                                std::vector<ItemRebuild>& rebuilds)
{
    const std::vector<BoardItem>& items = d_.document->board().items;
    const ItemIndex& index = d_.document->indexByID();
    const CanvasLayout& layout = d_.document->layout();
    const auto position = index.find(id);
    const BoardItem* item = position != index.end() ? &items[position->second] : nullptr;
    // Frames lie below every other item and keep their relative order.
    double z = 0;
    if (item) {
        const auto i = static_cast<std::int64_t>(position->second);
        z = static_cast<double>(item->kind == ItemKind::frame ? i - static_cast<std::int64_t>(items.size()) : i);
    }
    if (const auto path = layout.connectorPaths.find(id); path != layout.connectorPaths.end()) {
        const std::size_t rebuilt = connectorRebuilds_.size();
        connectorRedrawn_ = false;
        const bool changed = renderConnector(id, path->second, z, following);
        // Built again at another layout zoom alone, it draws at the same
        // zoom what it drew there.
        if (changed && connectorRedrawn_)
            zoomSettle_->noteRedrawn(id);
        if (connectorRebuilds_.size() != rebuilt) // traced once built
            connectorRebuilds_.back().changed = changed;
        else if (const auto layer = tree_->connectors.find(id); layer != tree_->connectors.end())
            cachePainter_->traceLayer(id, *layer->second, changed);
        return;
    }
    if (const auto placed = layout.layouts.find(id); placed != layout.layouts.end() && item) {
        const std::size_t rebuilt = rebuilds.size();
        const bool changed = renderItem(*item, placed->second, z, scale, shown_, rebuilds);
        if (rebuilds.size() == rebuilt) // else traced once rebuilt
            cachePainter_->traceLayer(id, *tree_->items.at(id), changed);
        if (item->image)
            pictures_->show(id, item->image->resourceID);
    }
}

CanvasRenderPass::PassKey CanvasRenderPass::passKey() const
{
    return PassKey{d_.document.data(), d_.document->revision(), d_.viewport.zoom, d_.view.backingScale(),
                   editedID(),         d_.view.width(),         d_.view.height()};
}

QPointF CanvasRenderPass::boardPoint(Point world) const
{
    return QPointF(world.x * layoutZoom_, world.y * layoutZoom_);
}

double CanvasRenderPass::layoutZoom(double zoom)
{
    if (!(zoom > 0) || !std::isfinite(zoom))
        return zoom;
    return std::exp2(std::floor(std::log2(zoom)));
}

void CanvasRenderPass::settleZoom()
{
    cachePainter_->waitForAhead(); // what is kept reads the traces
    // A lone step settles at once, and its pass repaints the cache: the
    // picture from before it is kept for a series that may follow. The end
    // of a series back at that picture's zoom stands on its pixels.
    const bool lone = !zoomSettle_->preview().continuesSeries();
    if (lone)
        zoomSettle_->keep(cachePainter_->cache(), lastPassKey_, cachePainter_->traces());
    const CanvasZoomSettle::ReturnPicture* kept = zoomSettle_->picture();
    if (lone && kept)
        homeZoom_ = layoutZoom(kept->drawn.zoom);
    const CanvasBoardCache& cache = cachePainter_->cache();
    Viewport settled = d_.viewport;
    if (!lone && kept)
        settled = ZoomPreview::settledViewport(d_.viewport, kept->drawn, kept->devicePixelRatio);
    if (!kept || settled.zoom != kept->drawn.zoom)
        settled = ZoomPreview::settledViewport(d_.viewport, {cache.origin, cache.zoom}, cache.devicePixelRatio);
    d_.viewport = settled;
    if (!lone && aheadPass_ == renderPasses_ && renderedViewport_ == settled && lastPassKey_
        && *lastPassKey_ == passKey()) {
        // This settle's pass ran while the series paused, and nothing has
        // changed since: the frame shows what it made.
        zoomSettle_->preview().end();
        d_.view.update();
    } else {
        render();
    }
    if (lone)
        return;
    // The kept picture back into the cache, where the pass stands where it was drawn.
    const double ratio = d_.view.devicePixelRatioF();
    const QSize pixels(int(std::ceil(d_.view.width() * ratio)), int(std::ceil(d_.view.height() * ratio)));
    for (const QRectF& rect :
         zoomSettle_->takeBack(cachePainter_->cache(), lastPassKey_, ratio, pixels, cachePainter_->traces()))
        cachePainter_->markDirty(rect);
}

void CanvasRenderPass::queueSettleAhead()
{
    if (std::exchange(settleAheadQueued_, true))
        return;
    QTimer::singleShot(0, &d_.view, [this] {
        settleAheadQueued_ = false;
        settleAhead();
    });
}

void CanvasRenderPass::settleAhead()
{
    // Only a step that waits for its series to pause, on the screen the
    // cache was drawn for (a view on another renders for real at its next
    // frame). One that stands back on the kept picture's pixels settles at
    // once and moves them.
    const ZoomPreview& preview = zoomSettle_->preview();
    const CanvasBoardCache& cache = cachePainter_->cache();
    const double ratio = d_.view.devicePixelRatioF();
    if (!d_.document || !preview.isActive() || !(preview.settleDelay().value_or(0) > 0) || d_.text.editor()
        || cache.devicePixelRatio != ratio)
        return;
    if (const CanvasZoomSettle::ReturnPicture* kept = zoomSettle_->picture())
        if (ZoomPreview::settledViewport(d_.viewport, kept->drawn, kept->devicePixelRatio).zoom == kept->drawn.zoom)
            return;
    // Back at the cache's own zoom the settle moves its pixels: the pass
    // runs ahead, nothing is painted.
    const bool onCachePixels = ZoomPreview::settledViewport(d_.viewport, {cache.origin, cache.zoom}, ratio).zoom
                               == cache.zoom;
    if (aheadPass_ == renderPasses_ && renderedViewport_ == d_.viewport && (onCachePixels || cachePainter_->hasAhead()))
        return; // under way or done already: a frame drawn again (an expose)
    // The pass the settle would run, now: the frames go on showing the
    // cache scaled while the repaint is painted beside them, and the
    // settle's own pass finds nothing more to do.
    const std::int64_t start = zoomSettle_->preview().now();
    paintingAhead_ = true;
    render();
    paintingAhead_ = false;
    zoomSettle_->preview().workedSince(start); // a step held up by it still continues the series
    aheadPass_ = renderPasses_;
    if (!onCachePixels)
        cachePainter_->paintAhead(d_.viewport, d_.view.size(), ratio);
}

bool CanvasRenderPass::returnPictureFits() const
{
    return d_.document && zoomSettle_->fits(d_.viewport, passKey(), d_.view.devicePixelRatioF());
}

CanvasRenderPass::VisibleIDs CanvasRenderPass::idsToDraw(const Rect& visible) const
{
    VisibleIDs crossing;
    VisibleIDs ids = cullingWindow_.query(d_.document->cullingIndex(), d_.document->revision(), visible, &crossing);
    // A connector's box may meet the view where its path does not (a long
    // diagonal past a corner): it is drawn only when a segment comes near.
    // A box inside the view holds a path inside it; only those crossing its
    // edge are looked at.
    const auto& paths = d_.document->layout().connectorPaths;
    std::erase_if(crossing, [&](std::int64_t id) {
        const auto path = paths.find(id);
        return path == paths.end() || connectorMeetsRect(path->second, visible);
    });
    if (!crossing.empty())
        std::erase_if(ids, [&](std::int64_t id) { return std::binary_search(crossing.begin(), crossing.end(), id); });
    if (d_.dragIDs.empty())
        return ids;
    // Dragged items and their connectors follow the pointer even from outside the view.
    const auto& byItem = d_.document->layout().connectorsByItem;
    for (const std::int64_t id : d_.dragIDs) {
        ids.push_back(id);
        if (const auto attached = byItem.find(id); attached != byItem.end())
            ids.insert(ids.end(), attached->second.begin(), attached->second.end());
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool CanvasRenderPass::renderItem(const BoardItem& item, const ItemLayout& layout, double z, double scale,
                                  Stats& counts, std::vector<ItemRebuild>& rebuilds)
{
    std::shared_ptr<ItemLayer>& layer = tree_->items[item.id];
    if (!layer) {
        std::optional<LayerTrace> trace;
        layer = tree_->parked.take(item.id, &trace);
        if (!layer)
            layer = tree_->takeParkedElsewhere(item.id); // built again below
        if (!layer) {
            layer = std::make_shared<ItemLayer>();
            layer->stickyFits = &looks_->stickyFits();
            layer->labelTexts = &looks_->labelTexts();
        } else if (trace && trace->layer == layer.get()) {
            // Back from the park: what it covered is drawn again, and its
            // trace stands while its place and drawing do.
            cachePainter_->traces().put(*trace);
            cachePainter_->markDirty(trace->extent);
        }
        tree_->board().addChild(layer);
    }
    ItemLayer::Content& content = layer->content;
    ItemLayer::RenderedInputs& rendered = layer->rendered;

    // The item, its layout, style and text only change with the document's
    // revision (or the in-place editor); a picture's state may change any pass.
    const std::int64_t revision = d_.document->revision();
    const bool textHidden = editedID() == item.id;
    const bool stale = rendered.revision != revision || rendered.textHidden != textHidden;
    bool changed = false;
    if (stale || item.kind == ItemKind::image) {
        // The crop is read from the item's source: once per revision.
        if (stale)
            rendered.cropShare = cropShare(item);
        RenderState state = renderState(item, picturePixels(layout, rendered.cropShare, d_.viewport.zoom * scale));
        if (stale) {
            // Another revision changes only some items: the others keep their look.
            const ResolvedStyle& style = resolvedStyle(item);
            const bool same = rendered.revision >= 0 && rendered.textHidden == textHidden && content.item == item
                              && content.layout == layout && content.style == style && content.runs == state.runs;
            if (!same) {
                content.item = item;
                content.layout = layout;
                content.style = style;
                content.runs = std::move(state.runs);
                changed = true;
            }
        }
        changed = changed || state.text != content.text || state.image.cacheKey() != content.image.cacheKey()
                  || state.isPlaceholder != content.isPlaceholder || state.loading != content.loading;
        if (changed) {
            zoomSettle_->noteRedrawn(item.id);
            content.text = std::move(state.text);
            content.image = std::move(state.image);
            content.isPlaceholder = state.isPlaceholder;
            content.loading = state.loading;
        }
        rendered.revision = revision;
        rendered.textHidden = textHidden;
        rendered.countsAsMissing = state.isMissingImage;
    }
    if (content.isPlaceholder)
        ++counts.placeholderItems;
    if (rendered.countsAsMissing)
        ++counts.missingImages;

    // Bodies and labels are built at the layout zoom and shown at the view's
    // zoom by the board layer's scale: a zoom that keeps the layout zoom
    // builds nothing again (a frame's title, sized on screen, only from the
    // zoom where it stops scaling with the frame). What is drawn from a
    // bitmap or sized on screen (a kanban, a picture and its loading bar) is
    // built at the view's zoom.
    const double viewZoom = d_.viewport.zoom;
    const bool atViewZoom = builtAtViewZoom(item.kind, content);
    const double zoom = atViewZoom ? viewZoom : layoutZoom_;
    const double shown = viewZoom / zoom;
    const double width = layout.size.width * zoom;
    const double height = layout.size.height * zoom;
    layer->bounds = QRectF(0, 0, width, height);
    layer->position = boardPoint(displayCenter(item.id, layout.center)); // the anchor is the centre
    layer->zValue = z;
    layer->pixelRatio = scale;
    // The board layer shows its points at the view's zoom: one built there
    // is scaled back to the layout zoom.
    const bool labelToggled = layer->setShownScale(shown, layoutZoom_ / zoom,
                                                   CanvasViewMapping::itemRotation(layout.rotation));

    // The look depends on nothing else: a pan at the same zoom, or a zoom
    // within the same layout zoom, only moves and scales the layer, unless
    // its label turns legible or its body's level of detail changes.
    const bool resized = rendered.width != width || rendered.height != height || rendered.zoom != zoom
                         || rendered.backingScale != scale || !layer->keepsItsLookAt(shown);
    if (!changed && !resized)
        return labelToggled; // what it covers changes with its label

    rendered.width = width;
    rendered.height = height;
    rendered.zoom = zoom;
    rendered.backingScale = scale;
    if (item.kind == ItemKind::kanban)
        if (const std::optional<KanbanContent> widget = KanbanContent::ofItem(item)) {
            layer->showKanban(*widget, width, height, scale);
            return true;
        }
    rebuilds.push_back({item.id, layer.get(), width, height, zoom, ItemLayer::BoardScale{shown}});
    return true;
}

bool CanvasRenderPass::renderConnector(std::int64_t id, const std::vector<Point>& storedPath, double z,
                                       const std::vector<std::int64_t>& following)
{
    const std::vector<Point>* path = &storedPath;
    std::optional<std::vector<Point>> routed;
    if (std::binary_search(following.begin(), following.end(), id)) {
        // Connectors attached to dragged items follow the drag before the document changes.
        const CanvasLayout& layout = d_.document->layout();
        if (const auto source = layout.connectorSources.find(id); source != layout.connectorSources.end()) {
            ++connectorRoutes_;
            routed = CanvasLayout::connectorPath(source->second.connector, source->second.kind, d_.dragIDs,
                                                 layout.layouts, d_.dragDelta);
            if (routed)
                path = &*routed;
        }
    }
    return updateConnectorLayer(d_.document->item(id), *path, z, path == &storedPath);
}

std::vector<std::int64_t> CanvasRenderPass::connectorsFollowingDrag() const
{
    std::vector<std::int64_t> ids;
    const auto& byItem = d_.document->layout().connectorsByItem;
    for (const std::int64_t id : d_.dragIDs)
        if (const auto attached = byItem.find(id); attached != byItem.end())
            ids.insert(ids.end(), attached->second.begin(), attached->second.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool CanvasRenderPass::updateConnectorLayer(const BoardItem* item, const std::vector<Point>& path, double z,
                                            bool storedPath)
{
    if (!item)
        return false;
    std::shared_ptr<ConnectorLayer>& layer = tree_->connectors[item->id];
    bool made = false;
    if (!layer) {
        // A connector back from a pan away takes its layer and placement back.
        if (const auto parked = tree_->parkedConnectors.find(item->id); parked != tree_->parkedConnectors.end()) {
            layer = std::move(parked->second);
            tree_->parkedConnectors.erase(parked);
        } else {
            layer = std::make_shared<ConnectorLayer>();
            layer->transformOrigin = QPointF(0, 0);
            made = true;
        }
        tree_->board().addChild(layer);
    }
    layer->bounds = QRectF(0, 0, d_.view.width(), d_.view.height());
    layer->zValue = z;

    // The path is drawn relative to an anchor world point fixed when it was
    // built, at the layout zoom, and the layer stands at that anchor in the
    // board layer, which scales it to the view's zoom.
    const double zoom = layoutZoom_;
    const double shown = d_.viewport.zoom / zoom;
    if (layer->line->onScreen)
        layer->line->onScreen->shown = shown;
    CanvasLayerTree::ConnectorPlacement& placed = tree_->placements[item->id];
    // True when the caption was shown or hidden, which changes what it covers.
    const auto moveLayer = [&] {
        layer->position = boardPoint(placed.anchor);
        // A caption laid out shows where it is large enough to read.
        CaptionLayer* caption = ConnectorCaptions::label(*layer);
        if (!caption)
            return false;
        const bool hidden = !(shown >= placed.captionShownFrom);
        return std::exchange(caption->hidden, hidden) != hidden;
    };
    const CanvasLayerTree::ConnectorPlacement::Inputs inputs{d_.document->revision(), d_.view.backingScale(),
                                                             editedID(), storedPath};
    // The caption's label sits in the layer's own coordinates, so it moves along.
    if (!made && storedPath && placed.zoom == zoom && placed.inputs == inputs && shown < placed.captionLegibleFrom)
        return moveLayer();
    const ResolvedStyle& style = resolvedStyle(*item);
    bool changed = false;
    if (made || placed.zoom != zoom || placed.path != path || !(placed.style == style)) {
        connectorRedrawn_ = connectorRedrawn_ || made || placed.path != path || !(placed.style == style);
        // While a zoom series may come back to a picture kept of it, a
        // layer keeps its anchor, so that it stands there again as drawn.
        const Point anchor = !made && placed.zoom > 0 && zoomSettle_->picture() ? placed.anchor : d_.viewport.origin;
        placed = CanvasLayerTree::ConnectorPlacement{path, style, zoom, anchor, {}};
        // Its line and heads are built with the pass's others, on the workers.
        connectorRebuilds_.push_back({item->id, layer.get(), &placed, shown});
        ++connectorPathBuilds_;
        changed = true;
    }
    placed.inputs = inputs;
    moveLayer();
    const bool captionChanged = updateCaptions(*layer, item->id, path);
    return changed || captionChanged;
}

void CanvasRenderPass::rebuildConnectorLines()
{
    // Each line is its layer's own, built from its placement, which no one
    // changes until the pass ends; the caption labels are laid out already.
    CanvasWorkers::forEach(connectorRebuilds_.size(), [&](std::size_t i) {
        const ConnectorRebuild& rebuild = connectorRebuilds_[i];
        const CanvasLayerTree::ConnectorPlacement& placed = *rebuild.placed;
        rebuild.layer->update(viewPolyline(placed.path, placed.anchor, placed.zoom), placed.style, placed.zoom,
                              rebuild.shown);
    });
    for (const ConnectorRebuild& rebuild : connectorRebuilds_)
        cachePainter_->traceLayer(rebuild.id, *rebuild.layer, rebuild.changed);
    connectorRebuilds_.clear();
}

void CanvasRenderPass::applyShownStats()
{
    const auto count = static_cast<std::int64_t>(d_.document->board().items.size());
    applyStats(Stats{d_.viewport.zoom, static_cast<std::int64_t>(lastVisible_.size()), count, shown_.placeholderItems,
                     shown_.missingImages});
}

void CanvasRenderPass::applyStats(const Stats& next)
{
    if (next == d_.stats)
        return;
    d_.stats = next;
    if (d_.view.onStatsChange)
        d_.view.onStatsChange(d_.stats);
}

// ---- Per-item state

CanvasRenderPass::RenderState CanvasRenderPass::renderState(const BoardItem& item, double pixelsOnScreen)
{
    // The layer of an item under the in-place editor shows no text.
    const bool edited = editedID() == item.id;
    const SharedTextRuns& runs = edited ? CanvasItemLooks::noRuns() : textRuns(item);
    if (item.kind == ItemKind::image)
        return imageRenderState(item, pixelsOnScreen);
    RenderState state;
    if (isSupportedItemKind(item.kind)) {
        state.runs = runs;
        state.text = runs.text();
        return state;
    }
    state.text = item.kindName(); // an unknown kind shows its name
    state.isPlaceholder = true;
    return state;
}

CanvasRenderPass::RenderState CanvasRenderPass::imageRenderState(const BoardItem& item, double pixelsOnScreen)
{
    RenderState state;
    state.isPlaceholder = true;
    if (!item.image) {
        state.text = QStringLiteral("image");
        state.isMissingImage = true;
        return state;
    }
    const ImageResource& resource = *item.image;
    const QString label = resource.name ? *resource.name : QStringLiteral("image");
    const std::optional<QString> file = d_.assets.file(resource.resourceID);
    if (!file) {
        state.isMissingImage = true;
        if (const auto progress = d_.imageProgress.find(resource.resourceID); progress != d_.imageProgress.end())
            state.loading = ItemLayer::Loading::downloading(progress->second);
        else
            state.text = label;
        return state;
    }
    BoardImageCache::Entry entry = imageCache_.image(resource.resourceID, *file, pixelsOnScreen);
    switch (entry.state) {
    case BoardImageCache::Entry::State::ready:
        state.image = std::move(entry.image);
        state.isPlaceholder = false;
        break;
    case BoardImageCache::Entry::State::loading:
        state.loading = ItemLayer::Loading::decoding();
        break;
    case BoardImageCache::Entry::State::unreadable:
        state.text = label;
        state.isMissingImage = true;
        break;
    }
    return state;
}

const SharedTextRuns& CanvasRenderPass::textRuns(const BoardItem& item) { return looks_->textRuns(item); }

const ResolvedStyle& CanvasRenderPass::resolvedStyle(const BoardItem& item) { return looks_->resolvedStyle(item); }

ResolvedStyle CanvasRenderPass::styleForItem(std::int64_t id)
{
    if (d_.document)
        if (const BoardItem* item = d_.document->item(id))
            return resolvedStyle(*item);
    return ResolvedStyle::base();
}

Point CanvasRenderPass::displayCenter(std::int64_t id, Point center) const
{
    return d_.dragIDs.contains(id) ? center + d_.dragDelta : center;
}

} // namespace zuvo
