// The item layers a render pass makes afresh (those new to the view, changed
// or drawn at another size: every layer in view after a zoom). Their costly
// parts that touch nothing but their own layer run on the canvas's worker
// threads: the sticky notes' text fits, which a zoom to where notes become
// legible measures by the thousand, and the body outlines. The rest (the text
// layout, the loading bar, the traces) stays on this thread.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "ui/Canvas/CanvasWorkers.h"

namespace zuvo {

void CanvasRenderer::rebuildItemLayers(const std::vector<ItemRebuild>& rebuilds, double scale)
{
    const double zoom = d_.viewport.zoom;
    // The notes whose label would measure its fit afresh, measured together.
    std::vector<const ItemRebuild*> fitting;
    for (const ItemRebuild& rebuild : rebuilds)
        if (rebuild.layer->needsStickyFit(rebuild.layer->content, rebuild.width, rebuild.height, zoom, scale))
            fitting.push_back(&rebuild);
    std::vector<double> fits(fitting.size());
    CanvasWorkers::forEach(fitting.size(), [&](std::size_t i) {
        fits[i] = ItemLayer::measureStickyFit(fitting[i]->layer->content);
    });
    for (std::size_t i = 0; i < fitting.size(); ++i)
        fitting[i]->layer->storeStickyFit(fitting[i]->layer->content, fits[i]);

    CanvasWorkers::forEach(rebuilds.size(), [&](std::size_t i) {
        const ItemRebuild& rebuild = rebuilds[i];
        rebuild.layer->updateBody(rebuild.layer->content, rebuild.width, rebuild.height, zoom, scale);
    });
    for (const ItemRebuild& rebuild : rebuilds) {
        ItemLayer& layer = *rebuild.layer;
        layer.layoutLabel(layer.content, rebuild.width, rebuild.height, zoom, scale);
        layer.updateLoading(layer.content, rebuild.width, rebuild.height);
        traceLayer(rebuild.id, layer, true);
    }
}

} // namespace zuvo
