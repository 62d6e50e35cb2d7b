#pragma once
// A rectangle with Core Graphics semantics: an explicit null rectangle that is the
// identity of union, standardised (non-negative size) results, and zero-size
// rectangles that still take part in union and intersection.
#include "core/Model/Geometry/Point.h"
#include "core/Model/Geometry/Size.h"

namespace zuvo {

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
    Rect(Point o, Size s) : origin(o), size(s) {}

    // The null rectangle: the result of intersecting disjoint rectangles and the
    // starting value of a union.
    static Rect null();
    bool isNull() const;
    // True for the null rectangle and for rectangles of zero width or height.
    bool isEmpty() const;
    bool isFinite() const;

    Rect standardized() const;
    double minX() const;
    double minY() const;
    double maxX() const;
    double maxY() const;
    double midX() const;
    double midY() const;
    double width() const;
    double height() const;
    Point center() const { return {midX(), midY()}; }

    Rect united(const Rect& other) const;
    Rect intersected(const Rect& other) const;
    // True when the rectangles share any area or edge; false when either is null.
    bool intersects(const Rect& other) const;
    bool contains(const Point& p) const;
    bool contains(const Rect& r) const;
    Rect insetBy(double dx, double dy) const;
    Rect offsetBy(double dx, double dy) const;
    static Rect fromPoints(const Point& a, const Point& b);

    // Equality compares stored values (as Core Graphics does), not standardised ones.
    bool operator==(const Rect& o) const;
};

} // namespace zuvo
