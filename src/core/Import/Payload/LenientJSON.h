#pragma once
// Lenient typed reading of outside JSON: a value of the wrong JSON type counts
// as missing, and so do numbers that cannot be stored safely (non-finite
// doubles, integers beyond the signed 64-bit range).
#include "core/Model/JSON/CheckedInteger.h"
#include "core/Model/JSONValue.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <optional>

namespace zuvo::lenient {

// The member of an object value; none for a missing value, a non-object or a
// missing key.
inline const JSONValue* member(const JSONValue* value, const QString& key)
{
    return value ? value->member(key) : nullptr;
}

inline std::optional<double> number(const JSONValue* value)
{
    if (!value)
        return std::nullopt;
    const auto n = value->asNumber();
    if (!n || !std::isfinite(*n))
        return std::nullopt;
    return n;
}

// A number read as a signed 64-bit integer by dropping its fraction (towards
// zero); none when it is missing or that lies outside [-2^63, 2^63).
inline std::optional<std::int64_t> integer(const JSONValue* value)
{
    const auto n = number(value);
    return n ? truncatedInt64(*n) : std::nullopt;
}

inline const QString* string(const JSONValue* value) { return value ? value->asString() : nullptr; }
inline const JSONObject* object(const JSONValue* value) { return value ? value->asObject() : nullptr; }
inline const JSONArray* array(const JSONValue* value) { return value ? value->asArray() : nullptr; }

inline std::optional<QString> optionalString(const JSONValue* value)
{
    if (const QString* s = string(value))
        return *s;
    return std::nullopt;
}

} // namespace zuvo::lenient
