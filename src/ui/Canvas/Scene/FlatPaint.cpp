/*
 * Builds the record of a small layer's painting from the inside out: tests and boxes start in
 * local coordinates, and each under() wraps them in one more parent transform. Where the fixed
 * arrays are full or a transform does more than scale and move, no record results.
 */
#include "ui/Canvas/Scene/FlatPaint.h"

#include <algorithm>

namespace zuvo {

std::optional<FlatPaint::Link> FlatPaint::Link::of(const QTransform& transform)
{
    if (transform.m12() != 0 || transform.m21() != 0 || transform.m13() != 0 || transform.m23() != 0
        || transform.m33() != 1)
        return std::nullopt;
    return Link{transform.m11(), transform.m22(), transform.dx(), transform.dy()};
}

std::optional<FlatPaint> FlatPaint::under(const QTransform& parentTransform) const
{
    const std::optional<Link> link = Link::of(parentTransform);
    if (!link || linkCount == maxLinks)
        return std::nullopt;
    FlatPaint outer = *this;
    // The new link goes in front, so the older ones shift by one and each level below counts one
    // link more.
    outer.links[0] = *link;
    for (int i = 0; i < linkCount; ++i)
        outer.links[std::size_t(i + 1)] = links[std::size_t(i)];
    outer.linkCount = linkCount + 1;
    for (int i = 0; i < testCount; ++i)
        ++outer.tests[std::size_t(i)].level;
    if (outer.line)
        ++outer.line->level;
    return outer;
}

double FlatPaint::Line::drawnWidth() const
{
    if (!shown)
        return width;
    // A scale of 0 or less counts as 1, which keeps the division defined.
    const double perView = *shown > 0 ? *shown : 1;
    return std::max(minimumWidth / perView, naturalWidth);
}

bool FlatPaint::addTest(double size, double limit, int level)
{
    if (testCount == maxTests)
        return false;
    tests[std::size_t(testCount++)] = Test{size, limit, level};
    return true;
}

} // namespace zuvo
