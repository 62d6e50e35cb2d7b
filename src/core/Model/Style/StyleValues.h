#pragma once
// Readers of single style values (Miro's short style keys). Reading never fails:
// a missing key or a value of the wrong JSON type gives the documented default.
#include <cstdint>
#include <optional>

namespace zuvo {

class JSONValue;

// The integer part (truncated toward zero) of a JSON number; none for another
// type, a missing value, or a number that is not finite or whose integer part
// does not fit a signed 64-bit integer.
std::optional<std::int64_t> styleInteger(const JSONValue* value);

// A bool as it is; a number is true when not zero (NaN included); else false.
bool styleFlag(const JSONValue* value);

// A number greater than 0; none for anything else.
std::optional<double> stylePositiveNumber(const JSONValue* value);

// Any number as it stands; 1 for anything else.
double styleOpacity(const JSONValue* value);

} // namespace zuvo
