#pragma once
// Whether an item holds only finite numbers, so that the board stays saveable
// (board.json cannot hold NaN or infinity).
#include "core/Model/BoardItem.h"
#include "core/Model/JSONValue.h"

namespace zuvo {

bool isFiniteJSON(const JSONValue& value);
// The item's own numbers (position, size, rotation, scale, connector ends,
// waypoints and captions, image size); with `includeData` also every number in
// its style and source.
bool isFiniteItem(const BoardItem& item, bool includeData);

} // namespace zuvo
