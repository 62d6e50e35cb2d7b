/*
 * Maps the codes and letters of stored styles to enumerators. None of the readers can fail: a
 * missing or unknown value ends in the middle-of-the-road choice, which is rectangle, center or
 * middle.
 */
#include "core/Model/Style/StyleEnums.h"

#include <QString>

namespace zuvo {

ShapeKind shapeKindFromStyleCode(std::optional<std::int64_t> code)
{
    if (!code)
        return ShapeKind::rectangle;
    // No code leads to ShapeKind::triangle, so a triangle cannot come from this function.
    switch (*code) {
    case 4:
        return ShapeKind::ellipse;
    case 7:
        return ShapeKind::roundedRectangle;
    case 8:
        return ShapeKind::diamond;
    case 12:
        return ShapeKind::rightArrow;
    case 22:
        return ShapeKind::cloud;
    default:
        // Every other code, including 3 (what new rectangles are written with).
        return ShapeKind::rectangle;
    }
}

HorizontalAlignment horizontalAlignmentFromStyleLetter(const QString* letter)
{
    // The pointer is tested first because null stands for a missing letter. The comparison is
    // exact and case-sensitive: "L" gives center.
    if (letter && *letter == QLatin1String("l"))
        return HorizontalAlignment::left;
    if (letter && *letter == QLatin1String("r"))
        return HorizontalAlignment::right;
    return HorizontalAlignment::center;
}

VerticalAlignment verticalAlignmentFromStyleLetter(const QString* letter)
{
    if (letter && *letter == QLatin1String("t"))
        return VerticalAlignment::top;
    if (letter && *letter == QLatin1String("b"))
        return VerticalAlignment::bottom;
    return VerticalAlignment::middle;
}

} // namespace zuvo
