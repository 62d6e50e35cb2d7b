// The little CSS of item text: style declarations and rgb()/rgba() colours,
// read and written.
#include "core/Model/RichText/RichText+Whitespace.h"
#include "core/Model/RichText/RichText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace zuvo {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A decimal floating-point number: optional sign, digits with an optional
// point, optional exponent. Words such as "inf" or "nan", hexadecimal forms and
// values too large for a double are no number; a value too small becomes zero.
std::optional<double> parseDecimal(QStringView text)
{
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()));
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        if (negative)
            ascii += '-';
        ++i;
    }
    qsizetype significantIntegerDigits = 0; // integer digits after leading zeros
    qsizetype leadingFractionZeros = 0;     // zeros after the point before the first other digit
    bool sawNonZero = false;
    qsizetype digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i, ++digits) {
        sawNonZero = sawNonZero || text[i] != u'0';
        if (sawNonZero)
            ++significantIntegerDigits;
        ascii += static_cast<char>(text[i].unicode());
    }
    if (i < text.size() && text[i] == u'.') {
        ascii += '.';
        for (++i; i < text.size() && isDigit(text[i]); ++i, ++digits) {
            if (!sawNonZero && text[i] == u'0')
                ++leadingFractionZeros;
            sawNonZero = sawNonZero || text[i] != u'0';
            ascii += static_cast<char>(text[i].unicode());
        }
    }
    if (digits == 0)
        return std::nullopt;
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ascii += 'e';
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            ascii += static_cast<char>(text[i].unicode());
            ++i;
        }
        qsizetype exponentDigits = 0;
        for (; i < text.size() && isDigit(text[i]); ++i, ++exponentDigits) {
            exponent = std::min<std::int64_t>(exponent * 10 + (text[i].unicode() - u'0'), 1'000'000'000);
            ascii += static_cast<char>(text[i].unicode());
        }
        if (exponentDigits == 0)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != text.size())
        return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (end != ascii.data() + ascii.size())
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Tell overflow from underflow by the decimal magnitude.
        const std::int64_t magnitude = significantIntegerDigits > 0
            ? static_cast<std::int64_t>(significantIntegerDigits) + exponent
            : exponent - static_cast<std::int64_t>(leadingFractionZeros);
        if (magnitude > 0)
            return std::nullopt;
        return negative ? -0.0 : 0.0;
    }
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The shortest decimal text that reads back as the same value, always with a
// digit after the point. Only alphas below 1 are written; -infinity (and a NaN,
// which never gets here) is written as 0.0, which reads back as "no colour" too.
QString alphaText(double alpha)
{
    if (!std::isfinite(alpha))
        return QStringLiteral("0.0");
    char buffer[400]; // fixed notation of any finite double below 1 fits
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, alpha, std::chars_format::fixed);
    if (error != std::errc())
        return QStringLiteral("0.0");
    QString text = QString::fromLatin1(buffer, end - buffer);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

std::vector<RichText::CSSDeclaration> RichText::cssDeclarations(QStringView style)
{
    std::vector<CSSDeclaration> declarations;
    qsizetype start = 0;
    while (start <= style.size()) {
        qsizetype end = style.indexOf(u';', start);
        if (end < 0)
            end = style.size();
        const QStringView piece = style.sliced(start, end - start);
        start = end + 1;
        const qsizetype colon = piece.indexOf(u':');
        if (colon < 0)
            continue;
        const QString name = richtext::trimInlineSpace(piece.first(colon)).toString().toLower();
        if (name.isEmpty())
            continue;
        declarations.push_back({name, richtext::trimInlineSpace(piece.sliced(colon + 1)).toString()});
    }
    return declarations;
}

std::optional<RGBA> RichText::parseCSSColor(QStringView value)
{
    const QString lower = value.toString().toLower();
    if (!lower.startsWith(u"rgb"))
        return std::nullopt;
    const qsizetype open = lower.indexOf(u'(');
    const qsizetype close = lower.indexOf(u')');
    if (open < 0 || close < 0 || close < open)
        return std::nullopt;
    const QStringView inside = QStringView(lower).sliced(open + 1, close - open - 1);

    std::vector<double> numbers;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= inside.size(); ++i) {
        if (i < inside.size() && inside[i] != u',' && inside[i] != u' ' && inside[i] != u'/')
            continue;
        if (i > start) {
            if (auto number = parseDecimal(inside.sliced(start, i - start)))
                numbers.push_back(*number);
        }
        start = i + 1;
        if (numbers.size() == 4)
            break; // later numbers are ignored
    }
    if (numbers.size() < 3)
        return std::nullopt;
    const double alpha = numbers.size() >= 4 ? numbers[3] : 1.0;
    if (!(alpha > 0))
        return std::nullopt;
    return RGBA{numbers[0] / 255.0, numbers[1] / 255.0, numbers[2] / 255.0, alpha};
}

QString RichText::cssColor(const RGBA& color)
{
    const QString components = QStringLiteral("%1, %2, %3")
                                   .arg(colorComponentByte(color.red))
                                   .arg(colorComponentByte(color.green))
                                   .arg(colorComponentByte(color.blue));
    if (color.alpha < 1)
        return QStringLiteral("rgba(") + components + QStringLiteral(", ") + alphaText(color.alpha)
            + QStringLiteral(")");
    return QStringLiteral("rgb(") + components + QStringLiteral(")");
}

} // namespace zuvo
