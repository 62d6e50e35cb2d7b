// The little CSS of item text: style declarations and rgb()/rgba() colours,
// read and written.
#include "core/Model/JSON/JSONNumberText.h"
#include "core/Model/RichText/RichText+Whitespace.h"
#include "core/Model/RichText/RichText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace zuvo {

namespace {

// A decimal floating-point number of CSS: optional sign, digits with an
// optional point, optional exponent. Words such as "inf" or "nan", hexadecimal
// forms and values too large for a double are no number; a value too small
// becomes zero.
std::optional<double> parseDecimal(QStringView text)
{
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return std::nullopt;
        ascii += static_cast<char>(c.unicode());
    }
    const std::optional<NumberParts> parts = lexNumber(ascii, NumberSyntax::css);
    return parts ? doubleOfNumber(*parts) : std::nullopt;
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
