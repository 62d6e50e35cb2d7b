#pragma once
// The small enumerations of a resolved item style.

namespace zuvo {

enum class ShapeKind { rectangle, roundedRectangle, ellipse, triangle, diamond, rightArrow, cloud };
enum class ArrowHead { none, open, filled };
enum class HorizontalAlignment { left, center, right };
enum class VerticalAlignment { top, middle, bottom };

} // namespace zuvo
