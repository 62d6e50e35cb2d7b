#pragma once
// Item layers that left the view during a pan, kept for a while so that an
// item coming back into view (a pan back and forth, a wobble at the view's
// edge) takes its layer as it was, with its body path and laid-out text,
// instead of a new layer built and laid out again. The canvas parks layers
// only between passes that differ by the origin alone and empties the park at
// any other change, so a parked layer always matches the current zoom; the
// render pass still checks what it shows. Layers holding a picture are not
// parked: the image budget counts only pictures in view.
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace zuvo {

class ItemLayer;

class ParkedItemLayers {
public:
    // Parked layers kept at most; parking one more drops them all.
    static constexpr std::size_t capacity = 4096;

    // Keeps the layer for the id (one out of the tree).
    void park(std::int64_t id, std::shared_ptr<ItemLayer> layer);
    // The id's parked layer, no longer parked, or null.
    std::shared_ptr<ItemLayer> take(std::int64_t id);
    void clear() { layers_.clear(); }
    std::size_t size() const { return layers_.size(); }

private:
    std::unordered_map<std::int64_t, std::shared_ptr<ItemLayer>> layers_;
};

} // namespace zuvo
