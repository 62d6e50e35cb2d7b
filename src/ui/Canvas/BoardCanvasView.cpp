#include "ui/Canvas/BoardCanvasView.h"

#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/Document/BoardDocument.h"
#include "ui/Canvas/CanvasColors.h"
#include "ui/Canvas/CanvasStyleMap.h"
#include "ui/Canvas/Layers/CanvasGridLayer.h"
#include "ui/Canvas/Layers/ConnectorLayer.h"
#include "ui/Canvas/Layers/LayerPainter.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace zuvo {

namespace {

std::shared_ptr<ShapeLayer> decorationLayer(std::optional<QColor> fill, const QColor& stroke, double lineWidth)
{
    auto layer = std::make_shared<ShapeLayer>();
    layer->anchorPoint = QPointF(0, 0);
    layer->fillColor = std::move(fill); // none is explicit: nothing is filled
    layer->strokeColor = stroke;
    layer->lineWidth = lineWidth;
    layer->zPosition = BoardCanvasView::decorationZPosition;
    return layer;
}

} // namespace

BoardCanvasView::BoardCanvasView(QWidget* parent)
    : QWidget(parent), gridLayer_(std::make_shared<CanvasGridLayer>()), root_(std::make_shared<CanvasLayer>())
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel is painted by paintEvent
    // An empty frame until a layout or the caller gives it one, so that no fit
    // happens for Qt's provisional default size.
    resize(0, 0);

    root_->anchorPoint = QPointF(0, 0);
    root_->masksToBounds = true;
    styleDecorationLayers();
    root_->addSublayer(findLayer_);
    root_->addSublayer(currentFindLayer_);
    root_->addSublayer(gridLayer_);
    root_->addSublayer(guideLayer_);
    root_->addSublayer(attachLayer_);
    root_->addSublayer(selectionLayer_);
    root_->addSublayer(marqueeLayer_);
    placeFixedLayers();

    imageCache_.decodesImmediately = false;
    // A finished decode asks for a layout pass, which renders.
    imageCache_.onLoad = [view = QPointer<BoardCanvasView>(this)] {
        if (view) {
            ++view->pictureChanges_;
            view->requestLayoutPass();
        }
    };
    registerSaveObservers();
}

BoardCanvasView::~BoardCanvasView()
{
    if (controller_ && controller_->view() == this)
        controller_->setView(nullptr);
    imageCache_.onLoad = nullptr; // no decode may reach a view being destroyed
}

void BoardCanvasView::styleDecorationLayers()
{
    selectionLayer_ = decorationLayer(std::nullopt, CanvasColors::blue(), 2);
    marqueeLayer_ = decorationLayer(CanvasColors::withAlpha(CanvasColors::blue(), 0.08), CanvasColors::blue(), 1);
    guideLayer_ = decorationLayer(std::nullopt, CanvasColors::pink(), 1);
    attachLayer_ = decorationLayer(std::nullopt, CanvasColors::green(), 3);
    findLayer_ = decorationLayer(CanvasColors::withAlpha(CanvasColors::yellow(), 0.18), CanvasColors::yellow(), 2);
    currentFindLayer_ =
        decorationLayer(CanvasColors::withAlpha(CanvasColors::orange(), 0.18), CanvasColors::orange(), 4);
}

// The root and the decoration layers cover the view.
void BoardCanvasView::placeFixedLayers()
{
    const QRectF bounds(0, 0, width(), height());
    root_->setFrame(bounds);
    for (const auto& layer :
         {findLayer_, currentFindLayer_, guideLayer_, attachLayer_, selectionLayer_, marqueeLayer_})
        layer->setFrame(bounds);
}

// MARK: Loading and fitting

void BoardCanvasView::load(BoardDocument* document, AssetStore assets)
{
    endTextEditing(true); // an open edit belongs to the document shown so far
    document_ = document;
    assets_ = std::move(assets);
    find_ = FindState{};
    styles_.clear();
    runs_.clear();
    stickyFits_.clear();

    imageCache_.reset();
    std::optional<QString> assetsFolder;
    if (document && document->bundlePath())
        assetsFolder = *document->bundlePath() + QStringLiteral("/assets");
    imageCache_.setAssetsFolder(assetsFolder);

    std::int64_t total = 0;
    if (document) {
        const std::vector<BoardItem>& items = document->board().items;
        CanvasStyleMap map = itemStyles(items);
        for (const BoardItem& item : items) {
            if (const auto found = map.styles.find(item.id); found != map.styles.end())
                styles_.insert_or_assign(item.id, CachedStyle{item.miroID, found->second});
            else
                styles_.erase(item.id);
        }
        // The texts read here are not read again by the first render pass.
        textParses_ += map.runs.size();
        runs_ = std::move(map.runs);
        runSources_ = std::move(map.sources);
        total = static_cast<std::int64_t>(items.size());
    }

    clearLayers();
    needsFit_ = true;
    stats_ = Stats{1, 0, total, 0, 0}; // stored without a report
    fitIfNeeded();
    render();
}

void BoardCanvasView::clearLayers()
{
    std::vector<std::int64_t> all;
    all.reserve(itemLayers_.size() + connectorLayers_.size());
    for (const auto& entry : itemLayers_)
        all.push_back(entry.first);
    for (const auto& entry : connectorLayers_)
        all.push_back(entry.first);
    removeLayers(all);
    connectorPlacements_.clear();
    captionKeys_.clear();
    lastVisible_.clear();
    placedLayers_.clear();
    lastPassKey_.reset();
    traces_.clear();
    invalidateCache();
}

void BoardCanvasView::fitIfNeeded()
{
    if (!needsFit_ || !(width() > 0) || !(height() > 0))
        return;
    const Rect content = document_ ? document_->layout().bounds() : Rect::null();
    if (content.isNull())
        viewport_ = Viewport{};
    else
        viewport_ = Viewport::fit(content, Size{double(width()), double(height())}, fitPadding);
    needsFit_ = false;
}

// MARK: Host updates

void BoardCanvasView::setAssets(const AssetStore& assets)
{
    if (assets == assets_)
        return;
    assets_ = assets;
    ++pictureChanges_;
    imageCache_.dropUnreadable();
    render();
}

void BoardCanvasView::setImageProgress(const ImageProgress& progress)
{
    if (progress == imageProgress_)
        return;
    imageProgress_ = progress;
    ++pictureChanges_;
    render();
}

void BoardCanvasView::setActive(bool active)
{
    if (active == isActive_)
        return;
    isActive_ = active;
    if (!active) {
        if (QWidget* focused = window()->focusWidget(); focused && (focused == this || isAncestorOf(focused)))
            focused->clearFocus();
        hide();
        return;
    }
    show();
    layoutPass();
    takeKeyboardFocus();
}

void BoardCanvasView::setDragPreview(ItemIDSet ids, Point delta)
{
    dragIDs_ = std::move(ids);
    dragDelta_ = delta;
}

qint64 BoardCanvasView::heldPictureBytes() const
{
    std::unordered_map<qint64, qint64> bitmaps; // by cache key: a shared bitmap counts once
    const auto hold = [&](const QImage& image) {
        if (!image.isNull())
            bitmaps.emplace(image.cacheKey(), image.sizeInBytes());
    };
    for (const QImage& picture : imageCache_.storedPictures())
        hold(picture);
    for (const auto& [id, layer] : itemLayers_) {
        hold(layer->content.image);
        hold(layer->contents);
    }
    qint64 bytes = imageCache_.reservedBytes();
    for (const auto& [key, size] : bitmaps)
        bytes += size;
    return bytes;
}

// MARK: Geometry

CanvasViewMapping BoardCanvasView::mapping() const
{
    return CanvasViewMapping{viewport_, Size{double(width()), double(height())}};
}

double BoardCanvasView::backingScale() const
{
    const QWidget* top = window();
    if (!top || !top->windowHandle())
        return detachedBackingScale;
    return devicePixelRatioF();
}

// MARK: Controller link

CanvasTool BoardCanvasView::currentTool() const
{
    return controller_ ? controller_->tool() : CanvasTool::select;
}

void BoardCanvasView::refreshCursor()
{
    switch (currentTool()) {
    case CanvasTool::select:
        setCursor(Qt::ArrowCursor);
        break;
    case CanvasTool::text:
        setCursor(Qt::IBeamCursor);
        break;
    case CanvasTool::frame:
    case CanvasTool::sticker:
    case CanvasTool::shape:
    case CanvasTool::connector:
        setCursor(Qt::CrossCursor);
        break;
    }
}

void BoardCanvasView::takeKeyboardFocus() { setFocus(Qt::OtherFocusReason); }

// MARK: Widget events

bool BoardCanvasView::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        registerSaveObservers();
    return QWidget::event(event);
}

void BoardCanvasView::paintEvent(QPaintEvent* event)
{
    if (std::exchange(renderBeforeNextFrame_, false)) {
        painting_ = true; // the pass's own repaint request is this frame
        render();
        painting_ = false;
    }
    const double ratio = devicePixelRatioF();
    if (zoomPreview_.isActive()) {
        if (cache_.devicePixelRatio == ratio) {
            QPainter painter(this);
            paintZoomPreview(painter, event->region());
            return;
        }
        painting_ = true; // a picture made for another screen: render for real now
        render();
        painting_ = false;
    }
    bringCacheUpToDate(ratio);
    QPainter painter(this);
    // Only what Qt asks for: the cache holds the rest already on screen.
    painter.setClipRegion(event->region());
    // Device pixel for device pixel: the image is as many pixels as the view.
    if (ratio == 1) {
        drawCache(painter);
    } else {
        painter.save();
        painter.scale(1 / ratio, 1 / ratio);
        drawCache(painter);
        painter.restore();
    }
    painter.setRenderHint(QPainter::Antialiasing);
    paintDecorations(painter);
}

void BoardCanvasView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPass();
}

// The platform's layout pass: the view's size may have changed, a picture may
// have arrived, or the view is shown again.
void BoardCanvasView::layoutPass()
{
    layoutPending_ = false;
    fitIfNeeded();
    render();
}

void BoardCanvasView::requestLayoutPass()
{
    if (layoutPending_)
        return;
    layoutPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (layoutPending_)
            layoutPass();
    });
}

} // namespace zuvo
