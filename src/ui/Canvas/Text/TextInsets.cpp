#include "ui/Canvas/Text/TextInsets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zuvo {

namespace {

double finiteOrZero(double value) { return std::isfinite(value) && value > 0 ? value : 0; }

// The largest upright box that fits well inside each outline, as fractions of
// the box's width and height cut off each side.
TextInsets innerBox(ShapeKind shape, const ResolvedStyle& style, Size box)
{
    switch (shape) {
    case ShapeKind::diamond:
        // The rectangle through the midpoints of the four edges.
        return {0.25 * box.width, 0.25 * box.height, 0.25 * box.width, 0.25 * box.height};
    case ShapeKind::triangle:
        // The widest box under the apex: the lower half, the middle half of the base.
        return {0.25 * box.width, 0.5 * box.height, 0.25 * box.width, 0};
    case ShapeKind::ellipse: {
        // The rectangle inscribed in the ellipse whose corners lie on it at 45°.
        const double cut = 0.5 * (1 - std::numbers::sqrt2 / 2);
        return {cut * box.width, cut * box.height, cut * box.width, cut * box.height};
    }
    case ShapeKind::cloud:
        // The box of the centre ellipse, which the lobes cover at its corners.
        return {0.15 * box.width, 0.15 * box.height, 0.15 * box.width, 0.15 * box.height};
    case ShapeKind::rightArrow:
        // The shaft.
        return {0, 0.25 * box.height, 0.3 * box.width, 0.25 * box.height};
    case ShapeKind::rectangle:
    case ShapeKind::roundedRectangle:
        break;
    }
    // A rounded corner cuts into the box up to where the arc meets the diagonal.
    const double radius = std::min(0.5 * std::min(box.width, box.height), finiteOrZero(style.cornerRadius));
    return TextInsets::uniform(finiteOrZero(radius * (1 - std::numbers::sqrt2 / 2)));
}

} // namespace

TextInsets textInsets(ItemKind kind, const ResolvedStyle& style, Size box)
{
    if (kind == ItemKind::sticker)
        return TextInsets::uniform(stickyTextInset);
    if (kind == ItemKind::gridText)
        return TextInsets::uniform(shapeTextPadding);
    if (kind != ItemKind::shape)
        return {};
    const Size size{finiteOrZero(box.width), finiteOrZero(box.height)};
    const double border = style.borderColor ? finiteOrZero(style.borderWidth) : 0;
    const double margin = border + shapeTextPadding;
    const TextInsets inner = innerBox(style.shape, style, size);
    return {inner.left + margin, inner.top + margin, inner.right + margin, inner.bottom + margin};
}

} // namespace zuvo
