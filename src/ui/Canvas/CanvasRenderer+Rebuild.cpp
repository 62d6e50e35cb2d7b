// The item layers a render pass makes afresh (those new to the view, changed
// or drawn at another size: every layer in view after a zoom). Their costly
// parts that touch nothing but their own layer run on the canvas's worker
// threads: the sticky notes' text fits, which a zoom to where notes become
// legible measures by the thousand, the body outlines and the labels' text
// layout (each label's strings, fonts and layouts are its own, and the fits
// they read are stored before), and the measures of what each layer covers.
// The rest (the loading bar, the traces) stays on this thread. Layers that
// leave the tree are let go after the frame.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "ui/Canvas/Render/CanvasCachePainter.h"
#include "ui/Canvas/Render/CanvasWorkers.h"
#include "ui/Canvas/Layers/LayerPainter.h"

#include <QTimer>

#include <algorithm>

namespace zuvo {

void CanvasRenderer::rebuildItemLayers(const std::vector<ItemRebuild>& rebuilds, double scale)
{
    // The notes whose label would measure its fit afresh, measured together.
    std::vector<const ItemRebuild*> fitting;
    for (const ItemRebuild& rebuild : rebuilds)
        if (rebuild.layer->needsStickyFit(rebuild.layer->content, rebuild.width, rebuild.height, rebuild.zoom, scale,
                                          rebuild.shown))
            fitting.push_back(&rebuild);
    std::vector<double> fits(fitting.size());
    CanvasWorkers::forEach(fitting.size(),
                           [&](std::size_t i) { fits[i] = ItemLayer::measureStickyFit(fitting[i]->layer->content); });
    for (std::size_t i = 0; i < fitting.size(); ++i)
        fitting[i]->layer->storeStickyFit(fitting[i]->layer->content, fits[i]);

    CanvasWorkers::forEach(rebuilds.size(), [&](std::size_t i) {
        const ItemRebuild& rebuild = rebuilds[i];
        ItemLayer& layer = *rebuild.layer;
        layer.updateBody(layer.content, rebuild.width, rebuild.height, rebuild.zoom, scale, rebuild.shown);
        layer.layoutLabel(layer.content, rebuild.width, rebuild.height, rebuild.zoom, scale, rebuild.shown);
    });
    for (const ItemRebuild& rebuild : rebuilds) {
        ItemLayer& layer = *rebuild.layer;
        const int fades = layer.imageArrivedFades;
        layer.updateLoading(layer.content, rebuild.width, rebuild.height);
        if (layer.imageArrivedFades != fades)
            startArrivalFade(rebuild.id, itemLayers_.at(rebuild.id));
    }
    // What each layer covers now, measured from its own sublayers and paths
    // (none shared with another layer's), then traced here in order.
    std::vector<QRectF> extents(rebuilds.size());
    CanvasWorkers::forEach(rebuilds.size(), [&](std::size_t i) { extents[i] = drawnExtent(*rebuilds[i].layer); });
    for (std::size_t i = 0; i < rebuilds.size(); ++i)
        cachePainter_->traceLayer(rebuilds[i].id, *rebuilds[i].layer, true, &extents[i]);
}

namespace {

// Layers let go in one turn of the event loop: a few milliseconds.
constexpr std::size_t releasedPerTurn = 512;
// Layers kept waiting at most.
constexpr std::size_t mostRetired = 32768;
// Where no frame comes (a minimized window), they go after this long anyway.
constexpr int unpaintedReleaseMilliseconds = 250;

// Whether letting the layer go frees a picture (the image budget counts only
// those in view, so they go at once).
bool holdsPicture(const CanvasLayer& layer)
{
    if (!layer.contents.isNull())
        return true;
    const auto* item = dynamic_cast<const ItemLayer*>(&layer);
    return item && !item->content.image.isNull();
}

} // namespace

void CanvasRenderer::retire(std::vector<std::shared_ptr<CanvasLayer>> layers)
{
    // A view that shows no frames (hidden, or drawn into an image) lets them go at once.
    if (!d_.view.isVisible())
        return;
    for (std::shared_ptr<CanvasLayer>& layer : layers)
        if (layer.use_count() == 1 && !holdsPicture(*layer)) // the last owner: a park keeps its own
            retired_.push_back(std::move(layer));
    // Passes without frames between them keep no more than a board's worth.
    if (retired_.size() > mostRetired)
        retired_.erase(retired_.begin(), retired_.end() - std::ptrdiff_t(mostRetired));
    if (retired_.empty() || unpaintedReleaseQueued_)
        return;
    unpaintedReleaseQueued_ = true;
    QTimer::singleShot(unpaintedReleaseMilliseconds, &d_.view, [this] {
        unpaintedReleaseQueued_ = false;
        queueRelease();
    });
}

void CanvasRenderer::queueRelease()
{
    if (retired_.empty() || releaseQueued_)
        return;
    releaseQueued_ = true;
    QTimer::singleShot(0, &d_.view, [this] { releaseRetired(); });
}

void CanvasRenderer::releaseRetired()
{
    releaseQueued_ = false;
    const std::size_t count = std::min(retired_.size(), releasedPerTurn);
    retired_.erase(retired_.end() - std::ptrdiff_t(count), retired_.end());
    queueRelease();
}

} // namespace zuvo
