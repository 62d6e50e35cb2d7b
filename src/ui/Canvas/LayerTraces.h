#pragma once
// Where each layer drawn into the board cache stood in the last render pass
// and what it covered, in view points measured from the world's origin at the
// zoom of that pass (view point + origin × zoom), so that a pan changes
// neither. The traces sit in one array, which the cache's paint scans whole
// for the layers that meet what it draws.
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zuvo {

class CanvasLayer;

struct LayerPlace {
    QPointF position;
    QRectF bounds;
    double z = 0;
    QTransform transform;
    double contentsScale = 0;
    // Equal up to the rounding of a pan (a millionth of a point).
    bool sameAs(const LayerPlace& other) const;
};

struct LayerTrace {
    std::int64_t id = 0;
    LayerPlace place;
    QRectF extent;
    const CanvasLayer* layer = nullptr;
};

class LayerTraces {
public:
    const LayerTrace* find(std::int64_t id) const;
    // Adds the trace, or replaces the one of its id.
    void put(const LayerTrace& trace);
    // Drops the trace of the id and gives its extent, if there was one.
    std::optional<QRectF> erase(std::int64_t id);
    void clear();
    std::size_t size() const { return traces_.size(); }
    const std::vector<LayerTrace>& all() const { return traces_; }
    // The extents of `all()`, in the same order: a scan for what meets an
    // area reads these alone, a few cache lines for many traces.
    const std::vector<QRectF>& extents() const { return extents_; }

private:
    std::vector<LayerTrace> traces_;
    std::vector<QRectF> extents_;
    std::unordered_map<std::int64_t, std::size_t> slots_; // id → index in traces_
};

} // namespace zuvo
