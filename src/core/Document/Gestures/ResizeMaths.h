#pragma once
// Turns a drag of one resize handle into a new centre and world size, in the
// box's own rotated frame so that a rotated item grows along its own sides.
#include "core/Document/Layout/ItemLayout.h"
#include "core/Document/Gestures/ResizeHandle.h"
#include "core/Document/Gestures/ResizeOptions.h"
#include "core/Model/Geometry/Point.h"
#include "core/Model/Geometry/Size.h"

namespace zuvo {

struct ResizeResult {
    Point center;
    Size size;
    bool operator==(const ResizeResult&) const = default;
};

// Reads the start layout's centre, size and rotation. Each side is at least
// `minimumSide` (a pointer dragged past the fixed side never flips the box).
// A result that would not be finite (geometry at the edge of the double range)
// gives the start centre and size back, so the drag has no effect.
ResizeResult resizeRotated(const ItemLayout& start, ResizeHandle handle, ResizeOptions options, Point pointer,
                           double minimumSide);

} // namespace zuvo
