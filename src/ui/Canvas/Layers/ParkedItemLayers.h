#pragma once
// Item layers that left the view during a pan, kept for a while so that an
// item coming back into view (a pan back and forth, a wobble at the view's
// edge) takes its layer as it was, with its body path and laid-out text,
// instead of a new layer built and laid out again. The canvas parks layers
// only between passes that differ by the origin alone and empties the park at
// any other change, so a parked layer always matches the current zoom; the
// render pass still checks what it shows. Layers holding a picture are not
// parked: the image budget counts only pictures in view. Past its capacity
// the park lets go of the layers that left first: a pan back returns the
// latest first. A layer is parked with its trace in the board cache, which
// stands again when it comes back.
#include "ui/Canvas/Layers/LayerTraces.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zuvo {

class ItemLayer;

class ParkedItemLayers {
public:
    // The capacity never goes below this many layers.
    static constexpr std::size_t minimumCapacity = 4096;

    // Keeps the layer for the id (one out of the tree), with where it stood.
    void park(std::int64_t id, std::shared_ptr<ItemLayer> layer, std::optional<LayerTrace> trace = std::nullopt);
    // The id's parked layer, no longer parked, or null; its trace into `trace`.
    std::shared_ptr<ItemLayer> take(std::int64_t id, std::optional<LayerTrace>* trace = nullptr);
    void clear();
    // Every parked layer, the park left empty.
    std::vector<std::shared_ptr<ItemLayer>> takeAll();
    std::size_t size() const { return layers_.size(); }
    std::size_t capacity() const { return capacity_; }
    // At most this many layers are kept (at least minimumCapacity); the
    // oldest go first.
    void setCapacity(std::size_t layers);

private:
    struct Parked {
        std::shared_ptr<ItemLayer> layer;
        std::uint64_t order = 0;
        std::optional<LayerTrace> trace;
    };
    void dropOldest();

    std::unordered_map<std::int64_t, Parked> layers_;
    // Ids in the order they were parked, oldest first; those taken back or
    // parked again since are passed over.
    std::deque<std::pair<std::int64_t, std::uint64_t>> order_;
    std::uint64_t parked_ = 0;
    std::size_t capacity_ = minimumCapacity;
};

} // namespace zuvo
