/*
 * Reads single style values from JSON, treating a null pointer like a value of the wrong type. The
 * integer reader does its own range check before the cast; the others pass the number on or
 * compare it.
 */
#include "core/Model/StyleValues.h"

#include "core/Model/JSONValue.h"

#include <cmath>

namespace zuvo {

std::optional<std::int64_t> styleInteger(const JSONValue* value)
{
    if (!value)
        return std::nullopt;
    const auto number = value->asNumber();
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    // The truncated value must lie in [-2^63, 2^63); both bounds are exact doubles,
    // so the check itself cannot round.
    const double whole = std::trunc(*number);
    // Converting a double outside the target range is undefined behaviour, hence the check before
    // the cast. The upper bound is exclusive since 2^63 itself does not fit; -2.7 truncates to -2
    // and passes.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

bool styleFlag(const JSONValue* value)
{
    if (!value)
        return false;
    if (const auto flag = value->asBool())
        return *flag;
    if (const auto number = value->asNumber())
        return *number != 0; // NaN is not zero
    return false;
}

std::optional<double> stylePositiveNumber(const JSONValue* value)
{
    if (!value)
        return std::nullopt;
    const auto number = value->asNumber();
    if (number && *number > 0)
        return number;
    return std::nullopt;
}

double styleOpacity(const JSONValue* value)
{
    if (value) {
        if (const auto number = value->asNumber())
            return *number;
    }
    // Full opacity is the default; a number that is present is returned unclamped.
    return 1;
}

} // namespace zuvo
