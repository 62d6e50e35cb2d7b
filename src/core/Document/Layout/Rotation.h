#pragma once
// The world rotation R(θ): (x, y) ↦ (x·cos θ − y·sin θ, x·sin θ + y·cos θ), θ in
// degrees. World y grows downwards, so a positive angle turns clockwise on screen.
#include "core/Model/Geometry/Point.h"

namespace zuvo {

// Cosine and sine of an angle in degrees; exact for multiples of 90 degrees so
// that quarter turns keep axis-aligned geometry axis-aligned.
struct RotationTerms {
    double cos = 1;
    double sin = 0;
};

namespace detail {
RotationTerms rotationTermsOfTurn(double degrees);
}

// Most items are not turned at all: that case stays inline.
inline RotationTerms rotationTerms(double degrees)
{
    return degrees == 0 ? RotationTerms{1, 0} : detail::rotationTermsOfTurn(degrees);
}

inline Point rotated(Point v, RotationTerms t) { return {v.x * t.cos - v.y * t.sin, v.x * t.sin + v.y * t.cos}; }
inline Point rotated(Point v, double degrees) { return rotated(v, rotationTerms(degrees)); }

} // namespace zuvo
