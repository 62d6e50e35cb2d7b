#pragma once
// The ids in view for a run of render passes that pan over one state of the
// board. A pan at fit may show most of a large board: querying the culling
// index afresh walks its cells and sorts every id in view on each frame.
// Instead one query covers the view grown by half its size on every side; the
// ids it finds are kept, ascending, with their boxes, and each pass keeps
// those that meet its view (the index's own test, so the result is the
// index's answer). The window is queried again once the view leaves it or the
// index may have changed (another index, revision or count).
#include "core/Document/Layout/CullingIndex.h"
#include "core/Model/Geometry/Rect.h"

#include <cstdint>
#include <vector>

namespace zuvo {

class CullingWindow {
public:
    // A rectangle by its edges, standardised, with the index's tests (edges
    // that touch meet).
    struct Box {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        static Box of(const Rect& rect);
        bool meets(const Box& other) const
        {
            return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
        }
        bool contains(const Box& other) const
        {
            return minX <= other.minX && other.maxX <= maxX && minY <= other.minY && other.maxY <= maxY;
        }
    };
    // The ids whose stored rectangle meets `visible`, ascending, as
    // `index.query(visible)` gives them while `revision` names the index's state.
    // With `crossing`, also those of them whose rectangle does not lie inside
    // `visible` (ascending): only their content may miss the view.
    std::vector<std::int64_t> query(const CullingIndex& index, std::int64_t revision, const Rect& visible,
                                    std::vector<std::int64_t>* crossing = nullptr);
    void clear();
    // Queries of the index itself made so far.
    std::uint64_t indexQueryCount() const { return indexQueries_; }

private:
    struct Entry {
        std::int64_t id = 0;
        Box box;
    };
    void refill(const CullingIndex& index, std::int64_t revision, const Rect& visible);

    const CullingIndex* index_ = nullptr;
    std::int64_t revision_ = -1;
    std::size_t indexSize_ = 0;
    bool filled_ = false;
    Box window_;
    std::vector<Entry> entries_;
    std::uint64_t indexQueries_ = 0;
};

} // namespace zuvo
