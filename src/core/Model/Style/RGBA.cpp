/*
 * Converts between packed or byte-sized colour values and components of type double. Both
 * directions go through truncatedInt64(), so a number that has no 64-bit integer is handled
 * explicitly and never cast.
 */
#include "core/Model/Style/RGBA.h"

#include "core/Model/JSON/CheckedInteger.h"
#include "core/Model/JSONValue.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zuvo {

std::optional<RGBA> RGBA::fromStyleNumber(const JSONValue* value, double alpha)
{
    if (!value)
        return std::nullopt;
    const auto number = value->asNumber();
    // NaN fails every comparison.
    if (!number || !(*number >= 0))
        return std::nullopt;
    const auto whole = truncatedInt64(*number);
    if (!whole)
        return std::nullopt;
    const std::int64_t c = *whole;
    // For 0xFF8000 the shifts and masks give 255, 128 and 0, hence red 1, green about 0.502 and
    // blue 0.
    return RGBA{static_cast<double>((c >> 16) & 255) / 255.0, static_cast<double>((c >> 8) & 255) / 255.0,
                static_cast<double>(c & 255) / 255.0, alpha};
}

std::int64_t colorComponentByte(double component)
{
    const double rounded = std::round(component * 255.0); // halves away from zero
    if (std::isnan(rounded))
        return 0;
    // A component of 0.5 becomes 127.5 and rounds to 128; 1e30 has no 64-bit integer and falls
    // through to the upper limit below.
    if (const auto byte = truncatedInt64(rounded))
        return *byte;
    return rounded > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

} // namespace zuvo
