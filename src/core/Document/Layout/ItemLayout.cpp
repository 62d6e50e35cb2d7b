/*
 * Converts points between an item's box and the world by scaling about the centre and rotating.
 */
#include "core/Document/Layout/ItemLayout.h"

namespace zuvo {

Point ItemLayout::boxPoint(Point relative, RotationTerms terms) const
{
    const Point local{(relative.x - 0.5) * size.width, (relative.y - 0.5) * size.height};
    return center + rotated(local, terms);
}

Point ItemLayout::localPoint(Point world) const
{
    const double s = scale == 0 ? 1 : scale;
    const Point v = rotated(world - center, -rotation);
    // Half the unscaled size moves the origin from the centre to the top-left corner: with width
    // 200, scale 2 and no rotation, a point 50 right of the centre gives 50 + 25 = 75.
    return {size.width / (2 * s) + v.x / s, size.height / (2 * s) + v.y / s};
}

std::array<Point, 4> layoutCorners(const ItemLayout& layout)
{
    const RotationTerms terms = rotationTerms(layout.rotation);
    const double w = layout.size.width / 2;
    const double h = layout.size.height / 2;
    return {layout.center + rotated({-w, -h}, terms), layout.center + rotated({w, -h}, terms),
            layout.center + rotated({w, h}, terms), layout.center + rotated({-w, h}, terms)};
}

} // namespace zuvo
