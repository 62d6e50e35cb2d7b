// The item layers a render pass makes afresh (those new to the view, changed
// or drawn at another size: every layer in view after a zoom). Their costly
// parts that touch nothing but their own layer run on the canvas's worker
// threads: the sticky notes' text fits, which a zoom to where notes become
// legible measures by the thousand, the body outlines and the labels' text
// layout (each label's strings, fonts and layouts are its own, and the fits
// they read are stored before), and the measures of what each layer covers
// and paints while small.
// The rest (the loading bar, the traces) stays on this thread. Layers that
// leave the tree are let go after the frame.
#include "ui/Canvas/CanvasRenderPass.h"

#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "ui/Canvas/Render/CanvasCachePainter.h"
#include "ui/Canvas/Render/CanvasItemLooks.h"
#include "ui/Canvas/Render/CanvasLayerTree.h"
#include "ui/Canvas/Render/CanvasWorkers.h"
#include "ui/Canvas/Layers/LayerPainter.h"
#include "ui/Canvas/Text/TextLayer.h"

#include <QTimer>

#include <algorithm>

namespace zuvo {

void CanvasRenderPass::rebuildItemLayers(const std::vector<ItemRebuild>& rebuilds, double scale)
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
    noteLabelTexts(rebuilds);
    for (const ItemRebuild& rebuild : rebuilds) {
        ItemLayer& layer = *rebuild.layer;
        const int fades = layer.imageArrivedFades;
        layer.updateLoading(layer.content, rebuild.width, rebuild.height);
        if (layer.imageArrivedFades != fades)
            startArrivalFade(rebuild.id, tree_->items.at(rebuild.id));
    }
    // What each layer covers now, measured from its own children and paths
    // (none shared with another layer's), then traced here in order.
    std::vector<LayerMeasures> measures(rebuilds.size());
    CanvasWorkers::forEach(rebuilds.size(), [&](std::size_t i) { measures[i] = measureLayer(*rebuilds[i].layer); });
    for (std::size_t i = 0; i < rebuilds.size(); ++i)
        cachePainter_->traceLayer(rebuilds[i].id, *rebuilds[i].layer, true, &measures[i]);
}

void CanvasRenderPass::noteLabelTexts(const std::vector<ItemRebuild>& rebuilds)
{
    // A label shown has its text: what was laid out ahead for it goes (the
    // label holds its own copy now). A costly one too small to read waits
    // for its text to be laid out ahead of the zoom that shows it.
    LabelTextCache& ahead = looks_->labelTexts();
    for (const ItemRebuild& rebuild : rebuilds) {
        const ItemLayer& layer = *rebuild.layer;
        if (!layer.label->hidden)
            ahead.erase(rebuild.id);
        else if (!layer.textKey && layer.waitsToBeLegible() && ItemLayer::textIsCostly(layer.content)
                 && ItemLayer::noteText(layer.content))
            ahead.wait(rebuild.id);
    }
}

} // namespace zuvo
