/*
 * Computes edges, unions, intersections and containment of rectangles held as doubles. The edge
 * getters go through standardized(), so a rectangle stored with negative width or height answers
 * like its flipped form. The null rectangle is marked by an infinite origin, and the combining
 * methods handle it before they compare or subtract edges.
 */
#include "core/Model/Geometry/Rect.h"

#include <algorithm>
#include <limits>

namespace zuvo {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
}

Rect Rect::null() { return Rect(kInf, kInf, 0, 0); }

// One coordinate at positive infinity is enough. Negative infinity does not count: such a
// rectangle is not null, though isFinite() is false for it.
bool Rect::isNull() const { return origin.x == kInf || origin.y == kInf; }

bool Rect::isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

bool Rect::isFinite() const { return origin.isFinite() && std::isfinite(size.width) && std::isfinite(size.height); }

Rect Rect::standardized() const
{
    if (isNull())
        return *this;
    Rect r = *this;
    // With a negative width the origin is the right edge: x 10 and width -4 become x 6 and width
    // 4.
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

double Rect::minX() const { return standardized().origin.x; }
double Rect::minY() const { return standardized().origin.y; }
double Rect::maxX() const
{
    const Rect s = standardized();
    return s.origin.x + s.size.width;
}
double Rect::maxY() const
{
    const Rect s = standardized();
    return s.origin.y + s.size.height;
}
double Rect::midX() const
{
    const Rect s = standardized();
    return s.origin.x + s.size.width / 2;
}
double Rect::midY() const
{
    const Rect s = standardized();
    return s.origin.y + s.size.height / 2;
}
double Rect::width() const { return std::abs(size.width); }
double Rect::height() const { return std::abs(size.height); }

Rect Rect::united(const Rect& other) const
{
    // Without this test the infinite origin would become the largest edge and make the union
    // infinitely wide.
    if (isNull())
        return other.standardized();
    if (other.isNull())
        return standardized();
    const double x0 = std::min(minX(), other.minX());
    const double y0 = std::min(minY(), other.minY());
    const double x1 = std::max(maxX(), other.maxX());
    const double y1 = std::max(maxY(), other.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::intersected(const Rect& other) const
{
    if (isNull() || other.isNull())
        return null();
    const double x0 = std::max(minX(), other.minX());
    const double y0 = std::max(minY(), other.minY());
    const double x1 = std::min(maxX(), other.maxX());
    const double y1 = std::min(maxY(), other.maxY());
    // The comparison is strict, so 0..5 and 5..9 meet in a zero-width rectangle at 5, which is not
    // null and counts as intersecting.
    if (x1 < x0 || y1 < y0)
        return null();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool Rect::intersects(const Rect& other) const { return !intersected(other).isNull(); }

bool Rect::contains(const Point& p) const
{
    if (isNull())
        return false;
    // Right and bottom edges are excluded, so a rectangle of zero width or height contains no
    // point.
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& r) const
{
    if (isNull() || r.isNull())
        return false;
    // Edges are inclusive here, unlike for a point, so a rectangle contains itself.
    return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
}

Rect Rect::insetBy(double dx, double dy) const
{
    if (isNull())
        return *this;
    Rect s = standardized();
    s.origin.x += dx;
    s.origin.y += dy;
    s.size.width -= 2 * dx;
    s.size.height -= 2 * dy;
    // Width 10 inset by 6 leaves -2 and gives null; inset by 5 it leaves 0 and stays a rectangle.
    if (s.size.width < 0 || s.size.height < 0)
        return null();
    return s;
}

Rect Rect::offsetBy(double dx, double dy) const
{
    if (isNull())
        return *this;
    Rect s = standardized();
    s.origin.x += dx;
    s.origin.y += dy;
    return s;
}

Rect Rect::fromPoints(const Point& a, const Point& b)
{
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool Rect::operator==(const Rect& o) const { return origin == o.origin && size == o.size; }

} // namespace zuvo
