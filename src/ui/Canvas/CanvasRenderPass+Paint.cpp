// The renderer's frames: a paint draws the board cache, brought up to date
// (Render/CanvasCachePainter.h), and the decorations over it; a frame of a
// zoom in progress draws the cache scaled instead (Render/ZoomPreview.h).
#include "ui/Canvas/CanvasRenderPass.h"

#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "ui/Canvas/Layers/LayerPainter.h"
#include "ui/Canvas/Layers/ShapeLayer.h"
#include "ui/Canvas/Render/CanvasCachePainter.h"
#include "ui/Canvas/Render/CanvasLayerTree.h"
#include "ui/Canvas/Render/CanvasZoomSettle.h"
#include "ui/Canvas/Scene/CanvasColors.h"

#include <QPainter>
#include <QRegion>

#include <cmath>
#include <utility>

namespace zuvo {

void CanvasRenderPass::paint(QPainter& painter, const QRegion& region, RepairBudget budget)
{
    if (std::exchange(renderBeforeNextFrame_, false)) {
        painting_ = true; // the pass's own repaint request is this frame
        render();
        painting_ = false;
    }
    const double ratio = d_.view.devicePixelRatioF();
    if (zoomSettle_->preview().isActive()) {
        if (cachePainter_->cache().devicePixelRatio == ratio) {
            cachePainter_->lastPaint() = CanvasCachePaint{};
            paintZoomPreview(painter, region);
            zoomSettle_->preview().shown(); // the settle starts once this frame is out
            queueSettleAhead();             // or, where it waits, its work
            return;
        }
        painting_ = true; // a picture made for another screen: render for real now
        render();
        painting_ = false;
    }
    bringCacheUpToDate(ratio, budget);
    // Only what Qt asks for: the cache holds the rest already on screen. A
    // frame of the whole view (every pan's) needs no clip, which would take
    // the blit off its plain copy.
    const bool wholeView = region.rectCount() == 1 && region.boundingRect().contains(d_.view.rect());
    if (!wholeView)
        painter.setClipRegion(region);
    // Places left for later, or drawn where this frame does not show them.
    if (!cachePainter_->cache().deferred.empty() || (cachePainter_->lastPaint().deferred > 0 && !wholeView))
        cachePainter_->queueRepairFrame();
    // Device pixel for device pixel: the image is as many pixels as the view.
    if (ratio == 1) {
        cachePainter_->draw(painter);
    } else {
        painter.save();
        painter.scale(1 / ratio, 1 / ratio);
        cachePainter_->draw(painter);
        painter.restore();
    }
    painter.setRenderHint(QPainter::Antialiasing);
    paintDecorations(painter);
    if (tree_->asideParks.size() > tree_->asideParks.count(homeZoom_) && !zoomSettle_->picture())
        letGoAsideParks(); // their picture is gone
    tree_->queueRelease(); // the layers the frame's pass dropped
    zoomSettle_->preview().settledShown();
}

void CanvasRenderPass::zoomStep()
{
    cachePainter_->dropAhead(); // what was painted for the step before
    // Until the view has drawn a frame there is nothing to scale.
    if (!d_.document || !ZoomPreview::previews(settledLayers_) || cachePainter_->cache().zoom <= 0
        || d_.text.editor()) {
        render();
        return;
    }
    // Back at the kept picture's zoom, the settle moves that picture: no
    // reason to wait for the series to pause.
    zoomSettle_->preview().step(returnPictureFits());
    zoomSettle_->stepped(); // the kept picture stays while the series goes on
    d_.view.update();
}

void CanvasRenderPass::paintZoomPreview(QPainter& painter, const QRegion& region) const
{
    painter.setClipRegion(region);
    painter.fillRect(d_.view.rect(), CanvasColors::background()); // where the scaled board does not reach
    const CanvasBoardCache& cache = cachePainter_->cache();
    const Viewport cached{cache.origin, cache.zoom};
    painter.save();
    painter.setTransform(ZoomPreview::transform(cached, d_.viewport));
    painter.scale(1 / cache.devicePixelRatio, 1 / cache.devicePixelRatio);
    // Zooming out, the picture shrinks and needs no filtering to look right;
    // zooming in, it is smoothed until the real pass draws it sharp.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, d_.viewport.zoom > cache.zoom);
    cachePainter_->draw(painter);
    painter.restore();
    painter.setTransform(ZoomPreview::transform(renderedViewport_, d_.viewport));
    painter.setRenderHint(QPainter::Antialiasing);
    paintDecorations(painter);
}

void CanvasRenderPass::paintDecorations(QPainter& painter) const
{
    painter.save();
    painter.setTransform(tree_->root().transformToParent(), true);
    if (tree_->root().clipToBounds)
        painter.setClipRect(tree_->root().bounds, Qt::IntersectClip);
    // Above every item, in the order they were added to the root (they share one z).
    for (const ShapeLayer* layer : tree_->decorations())
        paintLayer(painter, *layer);
    painter.restore();
}

QImage CanvasRenderPass::drawFrame(double devicePixelRatio, bool direct, RepairBudget budget)
{
    cachePainter_->waitForAhead(); // the layers are drawn here
    if (!direct) {
        bringCacheUpToDate(devicePixelRatio, budget);
        QImage frame =
            std::as_const(cachePainter_->cache()).view().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&frame);
        painter.scale(devicePixelRatio, devicePixelRatio);
        painter.setRenderHint(QPainter::Antialiasing);
        paintDecorations(painter);
        return frame;
    }
    const QSize pixels(int(std::ceil(d_.view.width() * devicePixelRatio)),
                       int(std::ceil(d_.view.height() * devicePixelRatio)));
    QImage frame(pixels, QImage::Format_ARGB32_Premultiplied);
    frame.fill(CanvasColors::background());
    QPainter painter(&frame);
    painter.scale(devicePixelRatio, devicePixelRatio);
    painter.setRenderHint(QPainter::Antialiasing);
    paintLayerTree(painter, tree_->root());
    return frame;
}

void CanvasRenderPass::bringCacheUpToDate(double devicePixelRatio, RepairBudget budget)
{
    cachePainter_->bringUpToDate(d_.viewport, d_.view.size(), devicePixelRatio, budget.panMicroseconds,
                                 budget.idleMicroseconds);
}

} // namespace zuvo
