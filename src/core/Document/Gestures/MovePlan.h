#pragma once
// The edit that commits a drag or an arrow-key nudge: each moved root's position
// changes by the board offset converted into its parent's frame, and with
// re-parenting a root dropped over a frame (or out of one) changes parent.
#include "core/Document/History/BoardEdit.h"
#include "core/Document/Layout/BoardState.h"
#include "core/Model/Geometry/Point.h"

namespace zuvo {

// Empty when nothing moves (zero or non-finite offset, no movable roots).
BoardEdit planMove(const BoardState& state, const IDSet& ids, bool reparent, Point offset);

} // namespace zuvo
