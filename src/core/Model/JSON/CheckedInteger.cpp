#include "core/Model/JSON/CheckedInteger.h"

#include "core/Model/JSON/JSONNumberText.h"

#include <cmath>
#include <string>

namespace zuvo {

namespace {

constexpr double kTwoTo63 = 9223372036854775808.0;

} // namespace

std::optional<std::int64_t> truncatedInt64(double value)
{
    const double whole = std::trunc(value); // NaN stays NaN and fails the check
    if (!(whole >= -kTwoTo63 && whole < kTwoTo63))
        return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

std::optional<std::int64_t> exactInt64(double value)
{
    const auto whole = truncatedInt64(value);
    if (!whole || static_cast<double>(*whole) != value)
        return std::nullopt;
    return whole;
}

std::optional<std::int64_t> integerOfNumberText(std::string_view text)
{
    const std::optional<NumberParts> parts = lexNumber(text, NumberSyntax::json);
    if (!parts)
        return std::nullopt; // leading zeros, a lone point, a sign of its own
    const bool negative = parts->negative;
    // All significant digits, integer part then fraction, and the power of ten
    // that the last of them stands for.
    std::string digits(parts->whole);
    digits += parts->fraction;
    long long exponent = 0;
    for (const char c : parts->exponent)
        // Past a million the answer no longer depends on the exact value.
        if (exponent < 1'000'000)
            exponent = exponent * 10 + (c - '0');
    long long scale = -static_cast<long long>(parts->fraction.size());
    scale += parts->negativeExponent ? -exponent : exponent;

    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.empty())
        return 0; // zero, however written
    // Digits below the units must all be zero.
    while (scale < 0) {
        if (digits.back() != '0')
            return std::nullopt;
        digits.pop_back();
        ++scale;
    }
    if (scale > 19)
        return std::nullopt; // a non-zero value of 20 digits or more
    digits.append(std::size_t(scale), '0');
    const std::string_view limit = negative ? "9223372036854775808" : "9223372036854775807";
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
        return std::nullopt;
    // The magnitude fits an unsigned 64-bit value; negate there to reach -2^63.
    std::uint64_t magnitude = 0;
    for (const char c : digits)
        magnitude = magnitude * 10 + std::uint64_t(c - '0');
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

} // namespace zuvo
