/*
 * Reads loosely typed style values in two steps, first the null pointer and then the JSON type,
 * and answers with a default when either does not fit. Integers are narrowed by truncatedInt64().
 */
#include "core/Model/Style/StyleValues.h"

#include "core/Model/JSON/CheckedInteger.h"
#include "core/Model/JSONValue.h"

#include <cmath>

namespace zuvo {

std::optional<std::int64_t> styleInteger(const JSONValue* value)
{
    if (!value)
        return std::nullopt;
    const auto number = value->asNumber();
    if (!number)
        return std::nullopt;
    return truncatedInt64(*number);
}

bool styleFlag(const JSONValue* value)
{
    if (!value)
        return false;
    // A bool is tried before a number, so false is returned as it stands.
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
    // NaN compares false with 0 and is therefore rejected, while positive infinity passes.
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
    return 1;
}

} // namespace zuvo
