#include "core/Model/RGBA.h"

#include "core/Model/JSONValue.h"

#include <cmath>
#include <cstdint>

namespace zuvo {

std::optional<RGBA> RGBA::fromStyleNumber(const JSONValue* value, double alpha)
{
    if (!value)
        return std::nullopt;
    const auto number = value->asNumber();
    // NaN fails every comparison; 2^63 is the first double past the Int range.
    if (!number || !(*number >= 0) || !(*number < 9223372036854775808.0))
        return std::nullopt;
    const auto c = static_cast<std::int64_t>(std::trunc(*number));
    return RGBA{static_cast<double>((c >> 16) & 255) / 255.0, static_cast<double>((c >> 8) & 255) / 255.0,
                static_cast<double>(c & 255) / 255.0, alpha};
}

} // namespace zuvo
