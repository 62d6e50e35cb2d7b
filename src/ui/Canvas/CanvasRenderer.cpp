// The renderer's face: each call goes to the render pass or to the concern
// that holds what it asks about.
#include "ui/Canvas/CanvasRenderer.h"

#include "ui/Canvas/CanvasRenderPass.h"
#include "ui/Canvas/Render/CanvasCachePainter.h"
#include "ui/Canvas/Render/CanvasFitAhead.h"
#include "ui/Canvas/Render/CanvasItemLooks.h"
#include "ui/Canvas/Render/CanvasLayerTree.h"
#include "ui/Canvas/Render/CanvasPictureArrivals.h"
#include "ui/Canvas/Render/CanvasZoomSettle.h"

#include <utility>

namespace zuvo {

// Forwards each call to the one CanvasRenderPass made here from the view's private state, or to a
// part that pass owns: its layer tree, cache painter, looks, zoom settle, pictures or fitting
// ahead. The only state kept beside the pass is the pair of repair budgets, which go along with
// each painted or drawn frame. Accessors for the item, connector, root, board and grid layers
// first wait for work painted ahead, then read the tree; the other layer accessors read it at
// once.
CanvasRenderer::CanvasRenderer(BoardCanvasViewPrivate& d) : pass_(std::make_unique<CanvasRenderPass>(d)) {}

// Defaulted here rather than in the header, where CanvasRenderPass is only declared: the
// unique_ptr needs the complete type to delete the pass.
CanvasRenderer::~CanvasRenderer() = default;

void CanvasRenderer::render() { pass_->render(); }

void CanvasRenderer::reset(const BoardDocument* document) { pass_->reset(document); }

void CanvasRenderer::paint(QPainter& painter, const QRegion& region)
{
    // The budgets are read anew for each frame, so a changed value counts from the next paint.
    // They go by position, pan first and idle second (3000 and 8000 microseconds unless set
    // otherwise), and as both are ints the compiler would not notice a swap.
    pass_->paint(painter, region, {panRepairMicroseconds, idleRepairMicroseconds});
}

void CanvasRenderer::placeFixedLayers() { pass_->placeFixedLayers(); }

void CanvasRenderer::picturesChanged() { pass_->picturesChanged(); }

void CanvasRenderer::renderBeforeNextFrame() { pass_->renderBeforeNextFrame(); }

const SharedTextRuns& CanvasRenderer::textRuns(const BoardItem& item) { return pass_->looks().textRuns(item); }

const ResolvedStyle& CanvasRenderer::resolvedStyle(const BoardItem& item) { return pass_->looks().resolvedStyle(item); }

// Returns a copy, unlike resolvedStyle, so the result does not depend on an entry that stays in a
// cache.
ResolvedStyle CanvasRenderer::styleForItem(std::int64_t id) { return pass_->styleForItem(id); }

Point CanvasRenderer::displayCenter(std::int64_t id, Point center) const { return pass_->displayCenter(id, center); }

// What hands out the layers takes them back from a repaint painted ahead first.
const std::unordered_map<std::int64_t, std::shared_ptr<ItemLayer>>& CanvasRenderer::itemLayers() const
{
    // The wait must come before the tree is read. It covers this call only: a reference kept from
    // an earlier call does not wait again, so ask anew instead of holding on to it.
    pass_->cachePainter().waitForAhead();
    return pass_->tree().items;
}

const std::unordered_map<std::int64_t, std::shared_ptr<ConnectorLayer>>& CanvasRenderer::connectorLayers() const
{
    pass_->cachePainter().waitForAhead();
    return pass_->tree().connectors;
}

const CanvasLayer& CanvasRenderer::rootLayer() const
{
    pass_->cachePainter().waitForAhead();
    return pass_->tree().root();
}

const CanvasLayer& CanvasRenderer::boardLayer() const
{
    pass_->cachePainter().waitForAhead();
    return pass_->tree().board();
}

const CanvasGridLayer& CanvasRenderer::gridLayer() const
{
    pass_->cachePainter().waitForAhead();
    return pass_->tree().grid();
}

// No wait for work painted ahead here or in the five accessors below. The first four hand out a
// layer the caller may change even through a const renderer, since the constness of the unique_ptr
// does not reach the pass; the two find layers are read-only.
ShapeLayer& CanvasRenderer::selectionLayer() const { return pass_->tree().selection(); }

ShapeLayer& CanvasRenderer::marqueeLayer() const { return pass_->tree().marquee(); }

ShapeLayer& CanvasRenderer::guideLayer() const { return pass_->tree().guide(); }

ShapeLayer& CanvasRenderer::attachLayer() const { return pass_->tree().attach(); }

const ShapeLayer& CanvasRenderer::findLayer() const { return pass_->tree().find(); }

const ShapeLayer& CanvasRenderer::currentFindLayer() const { return pass_->tree().currentFind(); }

BoardImageCache& CanvasRenderer::imageCache() { return pass_->imageCache(); }

qint64 CanvasRenderer::heldPictureBytes() const { return pass_->heldPictureBytes(); }

std::size_t CanvasRenderer::retiredLayerCount() const { return pass_->tree().retiredCount(); }

double CanvasRenderer::layoutZoom(double zoom) { return CanvasRenderPass::layoutZoom(zoom); }

// Asks the same preview object that zoomPreview returns and setZoomClock sets the clock of, so the
// three agree.
bool CanvasRenderer::isPreviewingZoom() const { return pass_->zoomSettle().preview().isActive(); }

const ZoomPreview& CanvasRenderer::zoomPreview() const { return pass_->zoomSettle().preview(); }

void CanvasRenderer::zoomStep() { pass_->zoomStep(); }

void CanvasRenderer::setZoomClock(std::function<std::int64_t()> clock)
{
    pass_->zoomSettle().preview().setClock(std::move(clock));
}

// A null picture means none is kept; only its presence is told, never the picture itself.
bool CanvasRenderer::holdsReturnPicture() const { return pass_->zoomSettle().picture() != nullptr; }

std::uint64_t CanvasRenderer::renderPassCount() const { return pass_->renderPassCount(); }

const StickyFitCache& CanvasRenderer::stickyFits() const { return pass_->looks().stickyFits(); }

const LabelTextCache& CanvasRenderer::labelTexts() const { return pass_->looks().labelTexts(); }

bool CanvasRenderer::isFittingAhead() const { return pass_->fitAhead().isFitting(); }

std::size_t CanvasRenderer::fitAheadPiecesWaiting() const { return pass_->fitAhead().piecesWaiting(); }

std::uint64_t CanvasRenderer::textParseCount() const { return pass_->looks().textParseCount(); }

std::size_t CanvasRenderer::arrivalFadeCount() const { return pass_->pictures().fadeCount(); }

std::uint64_t CanvasRenderer::connectorPathBuildCount() const { return pass_->connectorPathBuildCount(); }

std::uint64_t CanvasRenderer::connectorRouteCount() const { return pass_->connectorRouteCount(); }

std::uint64_t CanvasRenderer::extentMeasureCount() const { return pass_->cachePainter().extentMeasureCount(); }

const CanvasRenderer::CachePaint& CanvasRenderer::lastCachePaint() const { return pass_->cachePainter().lastPaint(); }

QImage CanvasRenderer::drawFrame(double devicePixelRatio, bool direct)
{
    // Takes the same two budgets as paint, so a frame drawn into an image is given the same repair
    // limits as one on screen.
    return pass_->drawFrame(devicePixelRatio, direct, {panRepairMicroseconds, idleRepairMicroseconds});
}

qint64 CanvasRenderer::cacheBytes() const { return pass_->cachePainter().bytes(); }

std::size_t CanvasRenderer::deferredRepairCount() const { return pass_->cachePainter().cache().deferred.size(); }

} // namespace zuvo
