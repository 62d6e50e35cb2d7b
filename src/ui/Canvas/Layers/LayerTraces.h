#pragma once
// Where each layer drawn into the board cache stood in the last render pass
// and what it covered, in the board layer's points (measured from the world's
// origin at the layout zoom), so that neither a pan nor a zoom within the
// same layout zoom changes them. The traces sit in one array, and each is also filed under the
// square cells of the plane its extent meets, so that finding the traces that
// meet a pan's strips reads the cells of the strips, not every trace.
#include "ui/Canvas/Scene/FlatPaint.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <functional>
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
    double pixelRatio = 0;
    // Equal up to the rounding of a pan (a millionth of a point).
    bool sameAs(const LayerPlace& other) const;
};

struct LayerTrace {
    std::int64_t id = 0;
    LayerPlace place;
    QRectF extent;
    const CanvasLayer* layer = nullptr;
    // Primed for painting on several threads since it was traced: a layer
    // whose drawing changes is traced again, and primed afresh.
    bool primed = false;
    // What the layer paints while small, read when it was traced, for the
    // same reason.
    std::optional<FlatPaint> flat;
};

class LayerTraces {
public:
    // The side of a cell, in board points.
    static constexpr double cellSize = 128;
    // An extent meeting more cells than this is filed once, among the wide
    // ones that every search looks at.
    static constexpr int maxCells = 64;

    const LayerTrace* find(std::int64_t id) const;
    // Adds the trace, or replaces the one of its id.
    void put(const LayerTrace& trace);
    // Drops the trace of the id and gives its extent, if there was one.
    std::optional<QRectF> erase(std::int64_t id);
    // Drops the traces of the ids, handing each one dropped to `erased`. A
    // large share of the traces (a zoom in drops thousands) leaves in one
    // sweep, the rest filed again, rather than each unfiled on its own.
    void erase(const std::vector<std::int64_t>& ids, const std::function<void(const LayerTrace&)>& erased);
    void clear();
    std::size_t size() const { return traces_.size(); }
    const std::vector<LayerTrace>& all() const { return traces_; }
    // The trace at `index` in `all()` has been primed.
    void setPrimed(std::size_t index) { traces_[index].primed = true; }
    // The extents of `all()`, in the same order.
    const std::vector<QRectF>& extents() const { return extents_; }
    // The indexes in `all()` of the traces whose extent meets a rectangle of
    // `area`, each once, in no particular order.
    std::vector<std::size_t> meeting(const std::vector<QRectF>& area) const;

private:
    struct CellRange {
        int left = 0, top = 0, right = -1, bottom = -1; // inclusive; empty when right < left
        long long count() const { return right < left ? 0 : (long long)(right - left + 1) * (bottom - top + 1); }
    };
    static CellRange cellsOf(const QRectF& rect);
    static std::int64_t cellKey(int column, int row);
    // Files or unfiles the trace at `index` under the cells of its extent.
    void file(std::size_t index);
    void unfile(std::size_t index);
    // The trace filed as `from` now sits at `to`.
    void refile(std::size_t from, std::size_t to);
    // Every trace filed afresh.
    void fileAll();

    std::vector<LayerTrace> traces_;
    std::vector<QRectF> extents_;
    std::unordered_map<std::int64_t, std::size_t> slots_;              // id → index in traces_
    std::unordered_map<std::int64_t, std::vector<std::size_t>> cells_; // cell → indexes
    std::vector<std::size_t> wide_;                                    // indexes of wide extents
    mutable std::vector<std::uint32_t> seen_;                          // per index: the search that last met it
    mutable std::uint32_t search_ = 0;
};

} // namespace zuvo
