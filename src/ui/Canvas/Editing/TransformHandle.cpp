/*
 * Places the rotate knob, finds the handle under a pointer and turns a pointer position into a
 * rotation angle. Hit testing uses the same position functions that give the handles their places,
 * with distances in view points divided by the zoom, which must therefore be above zero.
 */
#include "ui/Canvas/Editing/TransformHandle.h"

#include "core/Document/Layout/Rotation.h"

#include <cmath>
#include <numbers>

namespace zuvo {

Point rotateHandlePosition(const ItemLayout& layout, double zoom)
{
    // The offset is built unrotated, with y growing downward, and then turned about the centre. A
    // height of 100 at zoom 2 gives -50 - 14 = -64.
    const Point offset{0, -layout.size.height / 2 - rotateHandleDistance / zoom};
    return layout.center + rotated(offset, layout.rotation);
}

Point rotateHandleAnchor(const ItemLayout& layout)
{
    return layout.center + rotated(Point{0, -layout.size.height / 2}, layout.rotation);
}

std::optional<TransformHandle> transformHandleAt(const ItemLayout& layout, Point world, double zoom)
{
    const double radius = handlePickRadius / zoom;
    if (distance(world, rotateHandlePosition(layout, zoom)) <= radius)
        return TransformHandle::makeRotate();
    for (const ResizeHandle handle : allResizeHandles)
        if (distance(world, resizeHandlePosition(layout, handle)) <= radius)
            return TransformHandle::makeResize(handle);
    return std::nullopt;
}

ItemLayout boxLayout(const Rect& box)
{
    ItemLayout layout;
    layout.center = box.center();
    layout.size = Size{box.width(), box.height()};
    return layout;
}

double pointerAngle(Point center, Point pointer, bool snap)
{
    // `atan2` gives 0 to the right and -90 straight above, so adding 90 puts zero at the top;
    // right becomes 90 and below 180.
    double angle = std::atan2(pointer.y - center.y, pointer.x - center.x) * 180 / std::numbers::pi + 90;
    if (snap)
        angle = std::round(angle / rotationSnapStep) * rotationSnapStep; // std::round: halves away from zero
    // Up and to the left gives -45 here, which `fmod` leaves negative and the next step turns into
    // 315.
    angle = std::fmod(angle, 360);
    if (angle < 0)
        angle += 360;
    return angle >= 360 ? 0 : angle; // a tiny negative remainder rounds up to 360
}

// Exact on purpose: 0, 360 and -720 pass, 359.9 does not.
bool isUnrotated(double rotation) { return std::fmod(rotation, 360) == 0; }

} // namespace zuvo
