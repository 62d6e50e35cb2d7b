#pragma once
// Moving a stored item position by a world delta, as moving, creation and
// transforms need it.
#include "core/Document/Layout/ItemLayout.h"
#include "core/Model/ItemPosition.h"

#include <optional>

namespace zuvo {

// The position moved by (dx, dy) board units. Canvas positions move directly;
// parent and grid positions need the parent's layout (its rotation and scale turn
// and shrink the delta). None when the position cannot be moved (stringIndex,
// none, no usable parent layout) or the result would not be finite.
std::optional<ItemPosition> translatedPosition(const ItemPosition& position, double dx, double dy,
                                               const std::optional<ItemLayout>& parentLayout);

} // namespace zuvo
