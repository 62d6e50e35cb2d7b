#pragma once
// A colour with components nominally 0 to 1.
#include <optional>

namespace zuvo {

class JSONValue;

struct RGBA {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    bool operator==(const RGBA&) const = default;

    // A colour from a style number 0xRRGGBB (only numbers >= 0; bits above the
    // low 24 are ignored) with the given alpha; none for anything else.
    static std::optional<RGBA> fromStyleNumber(const JSONValue* value, double alpha);
};

} // namespace zuvo
