#pragma once
// The text of a decimal number, judged and read on its own: one lexer for the
// grammar of JSON and the looser one of CSS, and the nearest double to the value
// a number stands for, however many digits or however large an exponent it is
// written with.
#include <optional>
#include <string_view>

namespace zuvo {

enum class NumberSyntax {
    // An optional minus, a whole part without leading zeros, an optional
    // fraction and an optional exponent.
    json,
    // An optional plus or minus, digits with a point before, among or after
    // them (leading zeros allowed), an optional exponent.
    css,
};

// The parts of a number's text.
struct NumberParts {
    bool negative = false;
    std::string_view whole;    // digits before the point
    std::string_view fraction; // digits after it
    std::string_view exponent; // digits of the exponent
    bool negativeExponent = false;
    std::string_view readable; // the text without a leading plus, as std::from_chars reads it
};

// The parts of the whole text as one number of the syntax; none when it is not.
std::optional<NumberParts> lexNumber(std::string_view text, NumberSyntax syntax);

// The double nearest to the number; none when the value lies beyond the largest
// finite double. Values too small for a double read as zero of their sign.
std::optional<double> doubleOfNumber(const NumberParts& parts);

// Whether the whole text is one JSON number.
bool isJSONNumberText(std::string_view text);

// The double nearest to the JSON number the text stands for, as doubleOfNumber;
// none when the text is no JSON number.
std::optional<double> doubleOfNumberText(std::string_view text);

} // namespace zuvo
