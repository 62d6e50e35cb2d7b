/*
 * Holds layers by id and evicts them in the order they were parked. Each parking gets a rising
 * number, stored both with the layer and in a queue entry; an entry counts only while the two
 * agree, so taking or replacing a layer leaves the queue alone.
 */
#include "ui/Canvas/Layers/ParkedItemLayers.h"

#include "ui/Canvas/Layers/ItemLayer.h"

#include <algorithm>

namespace zuvo {

void ParkedItemLayers::park(std::int64_t id, std::shared_ptr<ItemLayer> layer, std::optional<LayerTrace> trace)
{
    if (!layer || !layer->content.image.isNull() || !layer->contents.isNull())
        return;
    layers_.insert_or_assign(id, Parked{std::move(layer), ++parked_, std::move(trace)});
    order_.emplace_back(id, parked_);
    dropOldest();
    // The order also holds the ids taken back: it is swept of them once
    // they are the most of it, so it stays within twice the park.
    if (order_.size() > 2 * layers_.size() + 64)
        std::erase_if(order_, [&](const auto& entry) {
            // Id 7 parked as 3, taken, then parked as 9 leaves (7, 3) stale and (7, 9) live.
            const auto found = layers_.find(entry.first);
            return found == layers_.end() || found->second.order != entry.second;
        });
}

std::shared_ptr<ItemLayer> ParkedItemLayers::take(std::int64_t id, std::optional<LayerTrace>* trace)
{
    const auto found = layers_.find(id);
    if (found == layers_.end())
        return nullptr;
    std::shared_ptr<ItemLayer> layer = std::move(found->second.layer);
    if (trace)
        *trace = std::move(found->second.trace);
    // The queue entry stays behind, to be passed over later.
    layers_.erase(found);
    return layer;
}

void ParkedItemLayers::clear()
{
    layers_.clear();
    order_.clear();
}

std::vector<std::shared_ptr<ItemLayer>> ParkedItemLayers::takeAll()
{
    std::vector<std::shared_ptr<ItemLayer>> all;
    all.reserve(layers_.size());
    for (auto& [id, parked] : layers_)
        all.push_back(std::move(parked.layer));
    // Needed after the moves, which leave null layers in the map.
    clear();
    return all;
}

void ParkedItemLayers::setCapacity(std::size_t layers)
{
    capacity_ = std::max(layers, minimumCapacity);
    dropOldest();
}

void ParkedItemLayers::dropOldest()
{
    while (layers_.size() > capacity_ && !order_.empty()) {
        // Copied, as pop_front destroys the entry. A stale one is dropped without evicting
        // anything.
        const auto [id, order] = order_.front();
        order_.pop_front();
        if (const auto found = layers_.find(id); found != layers_.end() && found->second.order == order)
            layers_.erase(found);
    }
}

} // namespace zuvo
