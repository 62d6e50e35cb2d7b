#pragma once
// Absolute world geometry of one placed item: the box of `size` centred on
// `center`, turned by `rotation` degrees about the centre.
#include "core/Document/Layout/Rotation.h"
#include "core/Model/Geometry/Point.h"
#include "core/Model/Geometry/Size.h"
#include "core/Model/Style/StyleEnums.h"

#include <array>

namespace zuvo {

struct ItemLayout {
    Point center;
    Size size;           // world units: the stored size times the item's own scale
    double rotation = 0; // degrees
    double scale = 1;    // the item's own scale (a grid cell's is its grid's)
    bool isApproximate = false;
    ShapeKind shape = ShapeKind::rectangle;

    // The world point of box fractions (fx, fy): (0, 0) top-left and (1, 1)
    // bottom-right of the box before rotation.
    Point boxPoint(Point relative) const { return boxPoint(relative, rotationTerms(rotation)); }
    // The same with the rotation's terms computed once by the caller.
    Point boxPoint(Point relative, RotationTerms terms) const;
    // A world point measured from the item's top-left corner in its own
    // unscaled, unrotated units (a scale of 0 counts as 1).
    Point localPoint(Point world) const;

    bool operator==(const ItemLayout&) const = default;
};

// Corners of the item's box: top-left, top-right, bottom-right, bottom-left
// (before rotation).
std::array<Point, 4> layoutCorners(const ItemLayout& layout);

} // namespace zuvo
