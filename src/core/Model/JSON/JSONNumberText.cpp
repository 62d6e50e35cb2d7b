/*
 * Splits a number's text into views of its digits, then turns those parts into a double. The lexer
 * settles the grammar by itself, so the conversion can leave the digits to std::from_chars and
 * deal only with zeros and values out of range. The parts point into the caller's text, which must
 * outlive them.
 */
#include "core/Model/JSON/JSONNumberText.h"

#include <charconv>
#include <system_error>

namespace zuvo {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The power of ten of the number's leading non-zero digit, roughly: enough to
// tell a value too large for a double from one too small. Exponents are capped
// far beyond either end, so nothing here overflows.
long long leadingPower(const NumberParts& parts)
{
    // The cap is tested after each digit, so the largest intermediate value is 10,000,000,009.
    constexpr long long kCap = 1'000'000'000;
    long long exponent = 0;
    for (const char c : parts.exponent) {
        exponent = exponent * 10 + (c - '0');
        if (exponent > kCap) {
            exponent = kCap;
            break;
        }
    }
    if (parts.negativeExponent)
        exponent = -exponent;
    // "0012e3" has two digits from the first non-zero one on, so the power is 3 + 2 - 1 = 4, as in
    // 1.2e4.
    const std::size_t wholeStart = parts.whole.find_first_not_of('0');
    if (wholeStart != std::string_view::npos)
        return exponent + static_cast<long long>(parts.whole.size() - wholeStart) - 1;
    // "0.0045" has its first non-zero digit at index 2, giving 0 - 2 - 1 = -3. Callers must rule
    // out zero first, or there is no such digit to find.
    const std::size_t fractionStart = parts.fraction.find_first_not_of('0');
    return exponent - static_cast<long long>(fractionStart) - 1;
}

bool isZero(const NumberParts& parts)
{
    return parts.whole.find_first_not_of('0') == std::string_view::npos
           && parts.fraction.find_first_not_of('0') == std::string_view::npos;
}

} // namespace

std::optional<NumberParts> lexNumber(std::string_view text, NumberSyntax syntax)
{
    const bool json = syntax == NumberSyntax::json;
    NumberParts parts;
    std::size_t i = 0;
    const auto digitsFrom = [&](std::size_t start) {
        while (i < text.size() && isDigit(text[i]))
            ++i;
        return text.substr(start, i - start);
    };
    // A plus in JSON is not consumed here, so the whole part comes out empty and the text is
    // refused below.
    if (i < text.size() && (text[i] == '-' || (!json && text[i] == '+'))) {
        parts.negative = text[i] == '-';
        ++i;
    }
    // std::from_chars takes a leading minus but no leading plus.
    parts.readable = text.substr(text.starts_with('+') ? 1 : 0);
    parts.whole = digitsFrom(i);
    // "0" passes and "01" does not.
    if (json && (parts.whole.empty() || (parts.whole.size() > 1 && parts.whole[0] == '0')))
        return std::nullopt;
    if (i < text.size() && text[i] == '.') {
        ++i;
        parts.fraction = digitsFrom(i);
        if (json && parts.fraction.empty())
            return std::nullopt;
    }
    // CSS allows either side of the point to be empty, as in "5." or ".5", but not both.
    if (parts.whole.empty() && parts.fraction.empty())
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            parts.negativeExponent = text[i++] == '-';
        parts.exponent = digitsFrom(i);
        if (parts.exponent.empty())
            return std::nullopt;
    }
    // Anything left over, even a space, means that the text is not one number.
    if (i != text.size())
        return std::nullopt;
    return parts;
}

std::optional<double> doubleOfNumber(const NumberParts& parts)
{
    const double zero = parts.negative ? -0.0 : 0.0;
    // Zero with any exponent, however long, is zero.
    if (isZero(parts))
        return zero;
    const std::string_view text = parts.readable;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size())
        return value;
    // The same error comes back for 1e400 and 1e-400, and no value with it, so the sign of the
    // leading power has to tell them apart.
    if (error != std::errc::result_out_of_range)
        return std::nullopt;
    // Out of range: below the smallest double it is zero, above the largest none.
    if (leadingPower(parts) < 0)
        return zero;
    return std::nullopt;
}

bool isJSONNumberText(std::string_view text) { return lexNumber(text, NumberSyntax::json).has_value(); }

std::optional<double> doubleOfNumberText(std::string_view text)
{
    const std::optional<NumberParts> parts = lexNumber(text, NumberSyntax::json);
    return parts ? doubleOfNumber(*parts) : std::nullopt;
}

} // namespace zuvo
