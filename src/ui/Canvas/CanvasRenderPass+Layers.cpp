// The layers the renderer keeps besides those of the items: the root, the
// grid and the decorations, their set-up for a document, the caption labels
// of the connectors and the find outlines.
#include "ui/Canvas/CanvasRenderPass.h"

#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "core/Document/BoardDocument.h"
#include "ui/Canvas/Scene/CanvasColors.h"
#include "ui/Canvas/Render/CanvasCachePainter.h"
#include "ui/Canvas/Render/CanvasLayerTree.h"
#include "ui/Canvas/Render/CanvasFitAhead.h"
#include "ui/Canvas/Render/CanvasItemLooks.h"
#include "ui/Canvas/Render/CanvasPictureArrivals.h"
#include "ui/Canvas/Render/CanvasZoomSettle.h"
#include "core/Document/Connectors/ConnectorEditing.h"
#include "ui/Canvas/ConnectorCaptions.h"
#include "ui/Canvas/FindHighlights.h"
#include "ui/Canvas/Images/PictureMemory.h"
#include "ui/Canvas/Layers/CanvasGridLayer.h"
#include "ui/Canvas/Layers/ConnectorLayer.h"
#include "ui/Canvas/Layers/ShapeLayer.h"
#include "ui/Canvas/TextEditing/ItemTextEditor.h"

#include <QPointer>

#include <utility>

namespace zuvo {

CanvasRenderPass::CanvasRenderPass(BoardCanvasViewPrivate& d)
    : d_(d), looks_(std::make_unique<CanvasItemLooks>(d.document)),
      tree_(std::make_unique<CanvasLayerTree>([&view = d.view] { return view.isVisible(); }, d.view)),
      pictures_(std::make_unique<CanvasPictureArrivals>([this] { updateChangedPictures(); },
                                                        [this] { stepArrivalFades(); }, d.view)),
      cachePainter_(std::make_unique<CanvasCachePainter>(
          tree_->root(), tree_->board(), tree_->grid(), imageCache_, [this] { d_.view.update(); }, d.view)),
      zoomSettle_(std::make_unique<CanvasZoomSettle>([this] { settleZoom(); }, d.view)),
      fitAhead_(std::make_unique<CanvasFitAhead>(d.document, *looks_, imageCache_,
                                                 [this] { return d_.view.mapping().visibleWorldRect(0).center(); }))
{
    placeFixedLayers();

    imageCache_.decodesImmediately = false;
    // A finished decode updates the layers that show its picture.
    imageCache_.onLoad = [this, view = QPointer<BoardCanvasView>(&d.view)] {
        if (view)
            pictures_->queueUpdate();
    };
}

CanvasRenderPass::~CanvasRenderPass()
{
    imageCache_.onLoad = nullptr; // no decode may reach a view being destroyed
}

// The root and the decoration layers cover the view.
void CanvasRenderPass::placeFixedLayers()
{
    cachePainter_->waitForAhead(); // the root is painted with the board
    tree_->placeFixedLayers(QRectF(0, 0, d_.view.width(), d_.view.height()));
}

void CanvasRenderPass::reset(const BoardDocument* document)
{
    cachePainter_->dropAhead();
    looks_->reset(document);
    fitAhead_->drop(); // the next pass fits the new document's notes ahead

    const qint64 heldBefore = imageCache_.memoryUsed();
    imageCache_.reset();
    std::optional<QString> assetsFolder;
    if (document && document->bundlePath())
        assetsFolder = *document->bundlePath() + QStringLiteral("/assets");
    imageCache_.setAssetsFolder(assetsFolder);

    clearLayers();
    // The pictures of the last document are gone with its layers.
    if (heldBefore >= PictureMemory::trimAfter)
        PictureMemory::giveBack();
}

void CanvasRenderPass::clearLayers()
{
    cachePainter_->dropAhead();
    tree_->clear();
    cullingWindow_.clear();
    lastVisible_.clear();
    shown_ = Stats{};
    pictures_->clearShown();
    lastPassKey_.reset();
    cachePainter_->clearTraces();
    cachePainter_->invalidate();
    zoomSettle_->drop();
    pictures_->endFades();
}

void CanvasRenderPass::picturesChanged() { lastPassKey_.reset(); }

void CanvasRenderPass::renderBeforeNextFrame()
{
    renderBeforeNextFrame_ = true;
    d_.view.update();
}

qint64 CanvasRenderPass::heldPictureBytes() const
{
    std::unordered_map<qint64, qint64> bitmaps; // by cache key: a shared bitmap counts once
    const auto hold = [&](const QImage& image) {
        if (!image.isNull())
            bitmaps.emplace(image.cacheKey(), image.sizeInBytes());
    };
    for (const QImage& picture : imageCache_.storedPictures())
        hold(picture);
    for (const auto& [id, layer] : tree_->items) {
        hold(layer->content.image);
        hold(layer->contents);
    }
    qint64 bytes = imageCache_.reservedBytes();
    for (const auto& [key, size] : bitmaps)
        bytes += size;
    return bytes;
}

std::optional<std::int64_t> CanvasRenderPass::editedID() const
{
    const ItemTextEditor* editor = d_.text.editor();
    return editor ? std::optional(editor->itemID()) : std::nullopt;
}

bool CanvasRenderPass::updateCaptions(ConnectorLayer& layer, std::int64_t id, const std::vector<Point>& path)
{
    QString text;
    if (d_.document)
        if (const BoardItem* item = d_.document->item(id); item && item->connector)
            text = captionText(*item->connector);
    const std::optional<Point> middle = polylineMidpoint(path);
    // Built at the layout zoom and shown scaled, like the connector; laid
    // out where legible at the view's zoom, and hidden as painted where a
    // zoom out made it too small.
    const double zoom = layoutZoom_;
    const double scale = d_.view.backingScale();
    const bool legible = ConnectorCaptions::isLegible(d_.viewport.zoom, scale);
    const double from = ConnectorCaptions::minimumLegiblePixels / (ConnectorCaptions::fontPoints * zoom * scale);
    CanvasLayerTree::ConnectorPlacement& placed = tree_->placements[id];
    placed.captionLegibleFrom = legible ? std::numeric_limits<double>::infinity() : from;
    placed.captionShownFrom = from;
    // While the caption is edited only the editor shows it.
    const bool hidden = text.isEmpty() || editedID() == id || !middle || !legible;
    CanvasLayerTree::CaptionKey key{hidden ? QString() : text, hidden ? std::nullopt : middle, zoom * scale, text,
                                    middle};
    auto [known, isNew] = tree_->captionKeys.try_emplace(id, key);
    const bool changed = isNew || !(known->second == key);
    connectorRedrawn_ = connectorRedrawn_ || isNew || known->second.source != key.source
                        || known->second.sourceMiddle != key.sourceMiddle;
    known->second = std::move(key);
    if (hidden) {
        ConnectorCaptions::removeLabel(layer);
        return changed;
    }
    ConnectorCaptions::showLabel(layer, text, boardPoint(*middle), zoom, scale).hidden = false;
    return changed;
}

void CanvasRenderPass::drawFindHighlights()
{
    FindHighlights::Paths paths;
    if (d_.document)
        paths = FindHighlights::paths(d_.document->layout(), d_.find.matches, d_.find.current, d_.view.mapping());
    const QRectF bounds(0, 0, d_.view.width(), d_.view.height());
    tree_->find().setFrame(bounds);
    tree_->currentFind().setFrame(bounds);
    tree_->find().path = std::move(paths.others);
    tree_->currentFind().path = std::move(paths.current);
}

} // namespace zuvo
