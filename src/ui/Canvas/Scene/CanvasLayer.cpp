#include "ui/Canvas/Scene/CanvasLayer.h"

#include "ui/Canvas/Scene/SharedPaintPriming.h"

#include <algorithm>
#include <cstddef>

namespace zuvo {

CanvasLayer::~CanvasLayer()
{
    for (auto& sub : sublayers_)
        sub->superlayer_ = nullptr;
}

QRectF CanvasLayer::frame() const
{
    const double w = bounds.width();
    const double h = bounds.height();
    return QRectF(position.x() - anchorPoint.x() * w, position.y() - anchorPoint.y() * h, w, h);
}

void CanvasLayer::setFrame(const QRectF& frame)
{
    bounds = QRectF(0, 0, frame.width(), frame.height());
    position = QPointF(frame.x() + anchorPoint.x() * frame.width(), frame.y() + anchorPoint.y() * frame.height());
}

QTransform CanvasLayer::transformToSuperlayer() const
{
    // local -> (shift so the anchor is at 0) -> affine -> (move anchor to position)
    const QPointF anchor(bounds.x() + anchorPoint.x() * bounds.width(), bounds.y() + anchorPoint.y() * bounds.height());
    return QTransform::fromTranslate(-anchor.x(), -anchor.y()) * affineTransform
           * QTransform::fromTranslate(position.x(), position.y());
}

void CanvasLayer::addSublayer(std::shared_ptr<CanvasLayer> layer)
{
    if (!layer || layer.get() == this)
        return;
    layer->removeFromSuperlayer();
    layer->superlayer_ = this;
    layer->slot_ = sublayers_.size();
    sublayers_.push_back(std::move(layer));
}

void CanvasLayer::removeFromSuperlayer()
{
    CanvasLayer* parent = superlayer_;
    if (!parent)
        return;
    superlayer_ = nullptr;
    auto& subs = parent->sublayers_;
    const std::size_t slot = slot_;
    if (slot < subs.size() && subs[slot].get() == this) {
        subs.erase(subs.begin() + std::ptrdiff_t(slot)); // may release this layer: touch no member afterwards
        parent->renumberSublayers(slot);
    }
}

void CanvasLayer::removeAllSublayers()
{
    auto subs = std::move(sublayers_);
    sublayers_.clear();
    for (auto& sub : subs)
        sub->superlayer_ = nullptr;
}

void CanvasLayer::removeSublayers(const std::vector<std::shared_ptr<CanvasLayer>>& leaving)
{
    // Leaving layers are marked by their cleared superlayer, then dropped in
    // one sweep: a removal per layer would scan the list once each.
    bool any = false;
    for (const auto& layer : leaving)
        if (layer && layer->superlayer_ == this) {
            layer->superlayer_ = nullptr;
            any = true;
        }
    if (!any)
        return;
    std::erase_if(sublayers_, [this](const auto& sub) { return sub->superlayer_ != this; });
    renumberSublayers(0);
}

void CanvasLayer::removeSublayersUnordered(const std::vector<std::shared_ptr<CanvasLayer>>& leaving)
{
    for (const auto& layer : leaving) {
        if (!layer || layer->superlayer_ != this)
            continue;
        layer->superlayer_ = nullptr;
        const std::size_t slot = layer->slot_;
        if (slot + 1 != sublayers_.size()) {
            sublayers_[slot] = std::move(sublayers_.back());
            sublayers_[slot]->slot_ = slot;
        }
        sublayers_.pop_back(); // `leaving` still owns the layer
    }
}

void CanvasLayer::renumberSublayers(std::size_t from)
{
    for (std::size_t i = from; i < sublayers_.size(); ++i)
        sublayers_[i]->slot_ = i;
}

void CanvasLayer::drawContent(QPainter&) const {}

void CanvasLayer::primeSharedParts(SharedPaintPriming& priming) const
{
    if (shadowPath)
        priming.path(*shadowPath);
}

} // namespace zuvo
