#include "ui/Canvas/Layers/CanvasLayer.h"

#include <algorithm>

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
    const QPointF anchor(bounds.x() + anchorPoint.x() * bounds.width(),
                         bounds.y() + anchorPoint.y() * bounds.height());
    return QTransform::fromTranslate(-anchor.x(), -anchor.y()) * affineTransform
           * QTransform::fromTranslate(position.x(), position.y());
}

void CanvasLayer::addSublayer(std::shared_ptr<CanvasLayer> layer)
{
    if (!layer || layer.get() == this)
        return;
    layer->removeFromSuperlayer();
    layer->superlayer_ = this;
    sublayers_.push_back(std::move(layer));
}

void CanvasLayer::removeFromSuperlayer()
{
    CanvasLayer* parent = superlayer_;
    if (!parent)
        return;
    superlayer_ = nullptr;
    auto& subs = parent->sublayers_;
    auto it = std::find_if(subs.begin(), subs.end(), [this](const auto& p) { return p.get() == this; });
    if (it != subs.end())
        subs.erase(it); // may release this layer: touch no member afterwards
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
    if (any)
        std::erase_if(sublayers_, [this](const auto& sub) { return sub->superlayer_ != this; });
}

void CanvasLayer::drawContent(QPainter&) const {}

} // namespace zuvo
