#pragma once
// The rubber band of a creation tool: where the press was and where the pointer
// is now, in world coordinates.
#include "core/Model/Geometry/Point.h"

namespace zuvo {

struct ToolCreation {
    Point start;
    Point current; // equal to start until the first drag step
    bool operator==(const ToolCreation&) const = default;
};

} // namespace zuvo
