// Pictures that change between render passes: a decode that comes back, or a
// picture made smaller to fit the memory budget, updates the layers showing
// it and draws their places in the board cache again, with no render pass,
// so that a pan while hundreds of pictures arrive stays a pan. A picture that
// arrives after its layer showed it loading fades in on a shown view. What
// both change in the board cache may wait while the view pans
// (Render/CanvasCachePainter.cpp).
#include "ui/Canvas/CanvasRenderPass.h"

#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "ui/Canvas/Render/CanvasCachePainter.h"
#include "ui/Canvas/Render/CanvasLayerTree.h"
#include "core/Document/BoardDocument.h"
#include "ui/Canvas/Render/CanvasPictureArrivals.h"
#include "ui/Canvas/Render/CanvasZoomSettle.h"

#include <QScopedValueRollback>

#include <unordered_set>

namespace zuvo {

void CanvasRenderPass::updateChangedPictures()
{
    const std::vector<QString> keys = imageCache_.takeChangedKeys();
    // The pass that ends a zoom draws every picture.
    if (!d_.document || zoomSettle_->preview().isActive())
        return;
    cachePainter_->waitForAhead(); // the layers are this thread's again
    // Where the next pass draws everything anyway (an edit, a drag, a new
    // size), that pass shows them.
    if (!d_.dragIDs.empty() || !lastPassKey_ || !(*lastPassKey_ == passKey())) {
        d_.requestLayoutPass();
        return;
    }
    // The layers keep every other picture of the latest pass: they stay
    // planned for, and replaced pictures are let go once the layers have
    // the new ones.
    imageCache_.repeatPass();
    if (keys.empty())
        return;
    const QScopedValueRollback deferring(cachePainter_->deferDamage, true);
    const std::unordered_set<QString> changed(keys.begin(), keys.end());
    const CanvasLayout& layout = d_.document->layout();
    const double scale = d_.view.backingScale();
    std::vector<ItemRebuild> rebuilds;
    for (const CanvasPictureArrivals::ShownPicture& picture : pictures_->shown()) {
        if (!changed.contains(picture.key))
            continue;
        const auto layer = tree_->items.find(picture.id);
        const BoardItem* item = d_.document->item(picture.id);
        const auto placed = layout.layouts.find(picture.id);
        if (layer == tree_->items.end() || !item || placed == layout.layouts.end())
            continue;
        ItemLayer& shown = *layer->second;
        shown_.placeholderItems -= shown.content.isPlaceholder ? 1 : 0;
        shown_.missingImages -= shown.rendered.countsAsMissing ? 1 : 0;
        const std::size_t rebuilt = rebuilds.size();
        const bool drawingChanged = renderItem(*item, placed->second, shown.zValue, scale, shown_, rebuilds);
        if (rebuilds.size() == rebuilt) // else traced once rebuilt
            cachePainter_->traceLayer(picture.id, shown, drawingChanged);
    }
    if (rebuilds.empty())
        return;
    rebuildItemLayers(rebuilds, scale);
    applyShownStats();
    d_.view.update();
}

void CanvasRenderPass::startArrivalFade(std::int64_t id, const std::shared_ptr<ItemLayer>& layer)
{
    // A view that shows no frames has nothing to animate.
    if (d_.view.isVisible())
        pictures_->startFade(id, layer);
}

void CanvasRenderPass::stepArrivalFades()
{
    cachePainter_->waitForAhead(); // the layers are this thread's again
    const QScopedValueRollback deferring(cachePainter_->deferDamage, true);
    pictures_->stepFades(tree_->items, [this](std::int64_t id, const ItemLayer* inView) {
        zoomSettle_->noteRedrawn(id);
        if (inView)
            cachePainter_->traceLayer(id, *inView, true); // its place in the cache is drawn again
    });
    d_.view.update();
}

} // namespace zuvo
