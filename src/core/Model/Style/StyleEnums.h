#pragma once
// The small enumerations of a resolved item style and their style-key readers.
#include <cstdint>
#include <optional>

class QString;

namespace zuvo {

enum class ShapeKind { rectangle, roundedRectangle, ellipse, triangle, diamond, rightArrow, cloud };
enum class ArrowHead { none, open, filled };
enum class HorizontalAlignment { left, center, right };
enum class VerticalAlignment { top, middle, bottom };

// Miro's "st" shape code (integer part) to a shape; unknown codes give rectangle
// unless the table says otherwise.
ShapeKind shapeKindFromStyleCode(std::optional<std::int64_t> code);
// "l" -> left, "r" -> right, anything else -> center.
HorizontalAlignment horizontalAlignmentFromStyleLetter(const QString* letter);
// "t" -> top, "b" -> bottom, anything else -> middle.
VerticalAlignment verticalAlignmentFromStyleLetter(const QString* letter);

} // namespace zuvo
