#pragma once
// The one place where numbers become 64-bit integers, with one set of bounds:
// [-2^63, 2^63). Both bounds are exact doubles, so no check here can round.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zuvo {

// The double cut towards zero, when it is finite and that lies in the range.
std::optional<std::int64_t> truncatedInt64(double value);
// The double itself, when it is a whole number in the range.
std::optional<std::int64_t> exactInt64(double value);
// The value a JSON number's text stands for, decided from its digits (never
// through a double): a whole value in the range, written with or without a
// fraction of zeros or an exponent ("12", "12.0", "1.2e1", "1200e-2"); none for
// a fraction, a value out of range or text that is no JSON number.
std::optional<std::int64_t> integerOfNumberText(std::string_view text);

} // namespace zuvo
