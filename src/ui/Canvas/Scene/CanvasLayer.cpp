/*
 * Keeps a tree of layers and the geometry that places each one in its parent. A parent owns its
 * children through shared pointers, while a child holds a raw pointer back and its index in the
 * parent's list, so code that changes the list must keep both in step. Flat paint records travel
 * upwards: a group takes the record of its one painting child, adds the limit for its own shadow
 * and passes it on in its parent's coordinates.
 */
#include "ui/Canvas/Scene/CanvasLayer.h"

#include "ui/Canvas/Scene/SharedPaintPriming.h"

#include <algorithm>
#include <cstddef>

namespace zuvo {

// Children may be owned elsewhere too and outlive this layer, so their raw parent pointers are
// cleared.
CanvasLayer::~CanvasLayer()
{
    for (auto& sub : children_)
        sub->parent_ = nullptr;
}

QRectF CanvasLayer::frame() const
{
    const double w = bounds.width();
    const double h = bounds.height();
    return QRectF(position.x() - transformOrigin.x() * w, position.y() - transformOrigin.y() * h, w, h);
}

// Reads transformOrigin, so that must be set first: frame (10, 20, 100, 50) with origin (0.5, 0.5)
// gives position (60, 45), from which frame() returns (10, 20) again.
void CanvasLayer::setFrame(const QRectF& frame)
{
    bounds = QRectF(0, 0, frame.width(), frame.height());
    position = QPointF(frame.x() + transformOrigin.x() * frame.width(),
                       frame.y() + transformOrigin.y() * frame.height());
}

QTransform CanvasLayer::transformToParent() const
{
    // local -> (shift so the anchor is at 0) -> affine -> (move anchor to position)
    const QPointF anchor(bounds.x() + transformOrigin.x() * bounds.width(),
                         bounds.y() + transformOrigin.y() * bounds.height());
    // QTransform products apply the left factor first.
    return QTransform::fromTranslate(-anchor.x(), -anchor.y()) * localTransform
           * QTransform::fromTranslate(position.x(), position.y());
}

void CanvasLayer::addChild(std::shared_ptr<CanvasLayer> layer)
{
    if (!layer || layer.get() == this)
        return;
    // Comes before the slot is taken: a layer added again to the same parent first leaves the
    // list, then goes to its end.
    layer->removeFromParent();
    layer->parent_ = this;
    layer->slot_ = children_.size();
    children_.push_back(std::move(layer));
}

void CanvasLayer::removeFromParent()
{
    CanvasLayer* parent = parent_;
    if (!parent)
        return;
    parent_ = nullptr;
    auto& subs = parent->children_;
    const std::size_t slot = slot_;
    if (slot < subs.size() && subs[slot].get() == this) {
        subs.erase(subs.begin() + std::ptrdiff_t(slot)); // may release this layer: touch no member afterwards
        // Only the children behind the gap have moved, each down by one.
        parent->renumberChildren(slot);
    }
}

void CanvasLayer::removeAllChildren()
{
    // The local list keeps the layers alive until their parent pointers are cleared.
    auto subs = std::move(children_);
    children_.clear();
    for (auto& sub : subs)
        sub->parent_ = nullptr;
}

void CanvasLayer::removeChildren(const std::vector<std::shared_ptr<CanvasLayer>>& leaving)
{
    // Leaving layers are marked by their cleared parent, then dropped in
    // one sweep: a removal per layer would scan the list once each.
    bool any = false;
    // A layer listed twice is skipped the second time, as its parent is already cleared.
    for (const auto& layer : leaving)
        if (layer && layer->parent_ == this) {
            layer->parent_ = nullptr;
            any = true;
        }
    if (!any)
        return;
    std::erase_if(children_, [this](const auto& sub) { return sub->parent_ != this; });
    renumberChildren(0);
}

void CanvasLayer::removeChildrenUnordered(const std::vector<std::shared_ptr<CanvasLayer>>& leaving)
{
    for (const auto& layer : leaving) {
        if (!layer || layer->parent_ != this)
            continue;
        layer->parent_ = nullptr;
        const std::size_t slot = layer->slot_;
        // Removing B from A, B, C, D puts D in slot 1, giving A, D, C; the last child itself just
        // drops off.
        if (slot + 1 != children_.size()) {
            children_[slot] = std::move(children_.back());
            children_[slot]->slot_ = slot;
        }
        children_.pop_back(); // `leaving` still owns the layer
    }
}

void CanvasLayer::renumberChildren(std::size_t from)
{
    for (std::size_t i = from; i < children_.size(); ++i)
        children_[i]->slot_ = i;
}

void CanvasLayer::drawContent(QPainter&) const {}

std::optional<FlatPaint> CanvasLayer::flatPaint() const
{
    if (unpainted())
        return FlatPaint::nothing();
    return std::nullopt;
}

std::optional<FlatPaint> CanvasLayer::flatPaintOfGroup() const
{
    // What LayerPainter paints for the layer itself, then its children.
    if (unpainted())
        return FlatPaint::nothing();
    if (!plainlyPainted() || drawsContent() || drawsOwnChildren())
        return std::nullopt;
    std::optional<FlatPaint> local = FlatPaint::nothing();
    for (const auto& sub : children_) {
        std::optional<FlatPaint> flat = sub->flatPaint();
        if (!flat)
            return std::nullopt;
        if (flat->paintsNothingAtAnySize())
            continue;
        // One child's, whose tests read its own transforms.
        if (!local->paintsNothingAtAnySize())
            return std::nullopt;
        local = std::move(flat);
    }
    if (shadowOpacity > 0) {
        // Measured in local coordinates, hence level 0, which under() raises to 1. A shape 100 by
        // 40 shown at scale 0.05 is 5 pixels across, below the limit of 8, so the record holds; at
        // 0.1 it is 10 and does not.
        const QRectF shape = shadowPath ? shadowPath->controlPointRect() : bounds.normalized();
        if (!local->addTest(std::max(shape.width(), shape.height()), minimumShadowPixels, 0))
            return std::nullopt;
    }
    return local->under(transformToParent());
}

void CanvasLayer::primeSharedParts(SharedPaintPriming& priming) const
{
    if (shadowPath)
        priming.path(*shadowPath);
}

} // namespace zuvo
