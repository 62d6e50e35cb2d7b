#pragma once
// The handles on a selection that resize or rotate it: eight resize squares on
// the corners and edge midpoints of its (possibly rotated) rectangle and a rotate
// knob above the middle of its top edge. Handle sizes are fixed in view points,
// so the world geometry depends on the zoom.
#include "core/Document/Layout/ItemLayout.h"
#include "core/Document/Gestures/ResizeHandle.h"
#include "core/Model/Geometry/Point.h"
#include "core/Model/Geometry/Rect.h"

#include <optional>

namespace zuvo {

struct TransformHandle {
    enum class Kind { resize, rotate };

    Kind kind = Kind::rotate;
    ResizeHandle resize = ResizeHandle::topLeft; // for Kind::resize only

    static TransformHandle makeResize(ResizeHandle handle) { return {Kind::resize, handle}; }
    static TransformHandle makeRotate() { return {Kind::rotate}; }

    bool operator==(const TransformHandle& other) const
    {
        return kind == other.kind && (kind != Kind::resize || resize == other.resize);
    }
};

// View-point sizes of the handles.
inline constexpr double handleSquareSize = 9;
inline constexpr double rotateHandleDistance = 28; // beyond the top edge
inline constexpr double handlePickRadius = 8;
// The smallest side a resize leaves, in view points.
inline constexpr double minimumResizeSide = 8;
// Rotation with Shift snaps to multiples of this many degrees.
inline constexpr double rotationSnapStep = 15;

// The rotate knob: 28 view points beyond the middle of the top edge, along the
// rectangle's own upward direction.
Point rotateHandlePosition(const ItemLayout& layout, double zoom);
// Where the knob's stem meets the rectangle: the middle of its top edge.
Point rotateHandleAnchor(const ItemLayout& layout);

// The handle within 8 view points (inclusive) of the world point: the rotate knob
// first, then the resize handles in their fixed order; none elsewhere.
std::optional<TransformHandle> transformHandleAt(const ItemLayout& layout, Point world, double zoom);

// The box around a multi-selection as an unrotated rectangle of scale 1.
ItemLayout boxLayout(const Rect& box);

// The angle from the centre to the pointer in degrees, 0 straight above and
// growing clockwise on screen; with `snap` rounded to the nearest 15 (halves
// away from zero). Always in [0, 360).
double pointerAngle(Point center, Point pointer, bool snap);

// Whether an item's rotation is exactly a whole turn (an unrotated item snaps
// while it is resized).
bool isUnrotated(double rotation);

} // namespace zuvo
