#pragma once
// A colour with components nominally 0 to 1.
#include <cstdint>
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

// A colour component times 255, rounded half away from zero. Components are
// not clamped to 0...255 (unusual input may lie far outside); NaN gives 0 and
// anything beyond the 64-bit range the nearest end of that range.
std::int64_t colorComponentByte(double component);

} // namespace zuvo
