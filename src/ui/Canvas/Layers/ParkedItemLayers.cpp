#include "ui/Canvas/Layers/ParkedItemLayers.h"

#include "ui/Canvas/Layers/ItemLayer.h"

namespace zuvo {

void ParkedItemLayers::park(std::int64_t id, std::shared_ptr<ItemLayer> layer)
{
    if (!layer || !layer->content.image.isNull() || !layer->contents.isNull())
        return;
    if (layers_.size() >= capacity)
        layers_.clear(); // a long pan one way: what left long ago is unlikely to return soon
    layers_.insert_or_assign(id, std::move(layer));
}

std::shared_ptr<ItemLayer> ParkedItemLayers::take(std::int64_t id)
{
    const auto found = layers_.find(id);
    if (found == layers_.end())
        return nullptr;
    std::shared_ptr<ItemLayer> layer = std::move(found->second);
    layers_.erase(found);
    return layer;
}

} // namespace zuvo
