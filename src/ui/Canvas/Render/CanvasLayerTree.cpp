#include "ui/Canvas/Render/CanvasLayerTree.h"

#include "ui/Canvas/Layers/CanvasGridLayer.h"
#include "ui/Canvas/Layers/ConnectorLayer.h"
#include "ui/Canvas/Layers/ItemLayer.h"
#include "ui/Canvas/Layers/LayerTraces.h"
#include "ui/Canvas/Layers/ShapeLayer.h"
#include "ui/Canvas/Scene/CanvasColors.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace zuvo {

namespace {

std::shared_ptr<ShapeLayer> decorationLayer(std::optional<QColor> fill, const QColor& stroke, double lineWidth)
{
    auto layer = std::make_shared<ShapeLayer>();
    layer->transformOrigin = QPointF(0, 0);
    layer->fillColor = std::move(fill); // none is explicit: nothing is filled
    layer->strokeColor = stroke;
    layer->lineWidth = lineWidth;
    layer->zValue = CanvasLayerTree::decorationZPosition;
    return layer;
}

} // namespace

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

CanvasLayerTree::CanvasLayerTree(std::function<bool()> shown, QObject& context)
    : shown_(std::move(shown)), context_(context), grid_(std::make_shared<CanvasGridLayer>()),
      root_(std::make_shared<CanvasLayer>()), board_(std::make_shared<CanvasLayer>())
{
    root_->transformOrigin = QPointF(0, 0);
    root_->clipToBounds = true;
    board_->transformOrigin = QPointF(0, 0); // its position is the world's origin in the view
    board_->zValue = boardZPosition;
    styleDecorationLayers();
    root_->addChild(find_);
    root_->addChild(currentFind_);
    root_->addChild(grid_);
    root_->addChild(board_);
    root_->addChild(guide_);
    root_->addChild(attach_);
    root_->addChild(selection_);
    root_->addChild(marquee_);
}

CanvasLayerTree::~CanvasLayerTree() = default;

void CanvasLayerTree::styleDecorationLayers()
{
    selection_ = decorationLayer(std::nullopt, CanvasColors::blue(), 2);
    marquee_ = decorationLayer(CanvasColors::withAlpha(CanvasColors::blue(), 0.08), CanvasColors::blue(), 1);
    guide_ = decorationLayer(std::nullopt, CanvasColors::pink(), 1);
    attach_ = decorationLayer(std::nullopt, CanvasColors::green(), 3);
    find_ = decorationLayer(CanvasColors::withAlpha(CanvasColors::yellow(), 0.18), CanvasColors::yellow(), 2);
    currentFind_ = decorationLayer(CanvasColors::withAlpha(CanvasColors::orange(), 0.18), CanvasColors::orange(), 4);
}

std::vector<const ShapeLayer*> CanvasLayerTree::decorations() const
{
    return {find_.get(), currentFind_.get(), guide_.get(), attach_.get(), selection_.get(), marquee_.get()};
}

void CanvasLayerTree::placeFixedLayers(const QRectF& bounds)
{
    root_->setFrame(bounds);
    for (const auto& layer : {find_, currentFind_, guide_, attach_, selection_, marquee_})
        layer->setFrame(bounds);
}

void CanvasLayerTree::remove(const std::vector<std::int64_t>& gone, ParkedItemLayers* park, const LayerTraces* traces)
{
    // The maps hold the only owners besides the tree (and the park); collect
    // the leaving layers first so that they leave the tree in one sweep.
    std::vector<std::shared_ptr<CanvasLayer>> leaving;
    for (const std::int64_t id : gone) {
        if (const auto layer = items.find(id); layer != items.end()) {
            leaving.push_back(layer->second);
            if (park) {
                const LayerTrace* trace = traces ? traces->find(id) : nullptr;
                park->park(id, std::move(layer->second), trace ? std::optional(*trace) : std::nullopt);
            }
            items.erase(layer);
        }
        if (const auto layer = connectors.find(id); layer != connectors.end()) {
            leaving.push_back(layer->second);
            if (park) {
                // Parked with its placement and caption, as item layers are.
                parkedConnectors.insert_or_assign(id, std::move(layer->second));
                connectors.erase(layer);
                continue;
            }
            connectors.erase(layer);
        }
        placements.erase(id);
        captionKeys.erase(id);
    }
    board_->removeChildrenUnordered(leaving); // drawn by their distinct z positions
    retire(std::move(leaving));
    if (park && parkedConnectors.size() > park->capacity())
        clearParkedConnectors(); // a long pan one way
}

std::shared_ptr<ItemLayer> CanvasLayerTree::takeParkedElsewhere(std::int64_t id)
{
    if (auto layer = previousParked.take(id))
        return layer;
    for (auto& [zoom, park] : asideParks)
        if (auto layer = park.take(id))
            return layer;
    return nullptr;
}

void CanvasLayerTree::clearParkedConnectors()
{
    std::vector<std::shared_ptr<CanvasLayer>> letGo;
    letGo.reserve(parkedConnectors.size());
    for (auto& [id, layer] : parkedConnectors) {
        placements.erase(id);
        captionKeys.erase(id);
        letGo.push_back(std::move(layer));
    }
    parkedConnectors.clear();
    retire(std::move(letGo)); // let go after the frame
}

void CanvasLayerTree::retire(std::vector<std::shared_ptr<CanvasLayer>> layers)
{
    // A view that shows no frames (hidden, or drawn into an image) lets them go at once.
    if (!shown_())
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
    QTimer::singleShot(unpaintedReleaseMilliseconds, &context_, [this] {
        unpaintedReleaseQueued_ = false;
        queueRelease();
    });
}

void CanvasLayerTree::queueRelease()
{
    if (retired_.empty() || releaseQueued_)
        return;
    releaseQueued_ = true;
    QTimer::singleShot(0, &context_, [this] { releaseRetired(); });
}

void CanvasLayerTree::releaseRetired()
{
    releaseQueued_ = false;
    const std::size_t count = std::min(retired_.size(), releasedPerTurn);
    retired_.erase(retired_.end() - std::ptrdiff_t(count), retired_.end());
    queueRelease();
}

std::vector<std::int64_t> CanvasLayerTree::returnOutOfView()
{
    std::vector<std::int64_t> ids;
    ids.reserve(outOfView.size());
    for (const auto& entry : outOfView)
        ids.push_back(entry.first);
    items.merge(outOfView); // no id is in both
    outOfView.clear();
    std::sort(ids.begin(), ids.end());
    return ids;
}

void CanvasLayerTree::clear()
{
    returnOutOfView();
    std::vector<std::int64_t> all;
    all.reserve(items.size() + connectors.size());
    for (const auto& entry : items)
        all.push_back(entry.first);
    for (const auto& entry : connectors)
        all.push_back(entry.first);
    remove(all);
    parked.clear();
    previousParked.clear();
    asideParks.clear();
    parkedConnectors.clear();
    placements.clear();
    captionKeys.clear();
}

} // namespace zuvo
