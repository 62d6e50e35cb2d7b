#pragma once
// The ids a pan brings into view and takes out of it. Between two views of one
// state of the board, only an id whose stored rectangle meets the strips
// between them (what the new view uncovers and what the old one showed alone)
// can enter or leave; those few are found from the culling index and tested as
// the whole view's query tests every id, so that the ids in view follow a pan
// in time proportional to what changes rather than to what is shown.
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/CullingIndex.h"
#include "core/Model/Geometry/Rect.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zuvo {

struct PanChange {
    std::vector<std::int64_t> entering; // ascending
    std::vector<std::int64_t> leaving;  // ascending
    bool operator==(const PanChange&) const = default;
};

// Whether the view `visible` draws the id with the stored rectangle `stored`:
// the rectangle meets the view, and where it crosses the view's edge a
// connector's path comes near the view too.
bool drawsInView(std::int64_t id, const Rect& stored, const Rect& visible, const ConnectorPathMap& paths);

// What changes among the ids drawn from `previous` (`shown`, ascending) to
// `visible`, both views of the same index and paths; none when either view is
// not a finite rectangle or the two do not overlap, where a query of the whole
// view costs no more.
std::optional<PanChange> panChange(const CullingIndex& index, const ConnectorPathMap& paths, const Rect& previous,
                                   const Rect& visible, const std::vector<std::int64_t>& shown);

// The change from one ascending list of ids to another.
PanChange idChange(const std::vector<std::int64_t>& before, const std::vector<std::int64_t>& after);

// `shown` (ascending) with the change made, into `out` (ascending): the
// leaving ids out, the entering in. `out` keeps its room from call to call.
void applyChange(const std::vector<std::int64_t>& shown, const PanChange& change, std::vector<std::int64_t>& out);

} // namespace zuvo
