#pragma once
// The text of a JSON number, judged and read on its own: the exact grammar of
// the format, and the nearest double to the value it stands for, however many
// digits or however large an exponent it is written with.
#include <optional>
#include <string_view>

namespace zuvo {

// Whether the whole text is one JSON number: an optional minus, a whole part
// without leading zeros, an optional fraction and an optional exponent.
bool isJSONNumberText(std::string_view text);

// The double nearest to the number the text stands for; none when the text is
// no JSON number or the value lies beyond the largest finite double. Values too
// small for a double read as zero of their sign.
std::optional<double> doubleOfNumberText(std::string_view text);

} // namespace zuvo
