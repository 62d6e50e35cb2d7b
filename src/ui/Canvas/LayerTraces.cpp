/*
 * Stores traces in a dense array, with their extents in a second array and a map from id to index.
 * Each change updates all three together, so an index means the same trace in both arrays. Removal
 * reorders the traces.
 */
#include "ui/Canvas/LayerTraces.h"

#include <cmath>

namespace zuvo {

bool LayerPlace::sameAs(const LayerPlace& other) const
{
    constexpr double rounding = 1e-6;
    return std::abs(position.x() - other.position.x()) < rounding
        && std::abs(position.y() - other.position.y()) < rounding && bounds == other.bounds && z == other.z
        && transform == other.transform && contentsScale == other.contentsScale;
}

// The pointer leads into the array, so it holds only until the next `put`, `erase` or `clear`.
const LayerTrace* LayerTraces::find(std::int64_t id) const
{
    const auto slot = slots_.find(id);
    return slot == slots_.end() ? nullptr : &traces_[slot->second];
}

void LayerTraces::put(const LayerTrace& trace)
{
    const auto [slot, added] = slots_.try_emplace(trace.id, traces_.size());
    if (added) {
        traces_.push_back(trace);
        extents_.push_back(trace.extent);
    } else {
        traces_[slot->second] = trace;
        extents_[slot->second] = trace.extent;
    }
}

std::optional<QRectF> LayerTraces::erase(std::int64_t id)
{
    const auto slot = slots_.find(id);
    if (slot == slots_.end())
        return std::nullopt;
    const std::size_t index = slot->second;
    const QRectF extent = traces_[index].extent;
    slots_.erase(slot);
    // The last trace fills the gap.
    if (index + 1 != traces_.size()) {
        // Erasing the first of three moves the third to index 0 and points its id there. For the
        // last trace this is skipped, as the map write would bring back the id just erased.
        traces_[index] = traces_.back();
        extents_[index] = extents_.back();
        slots_[traces_[index].id] = index;
    }
    traces_.pop_back();
    extents_.pop_back();
    return extent;
}

void LayerTraces::clear()
{
    traces_.clear();
    extents_.clear();
    slots_.clear();
}

} // namespace zuvo
