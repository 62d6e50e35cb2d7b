/*
 * Parses hex colours and lays one JSON style object over the values a cell already has. Each
 * member is looked up, checked for its type and only then assigned, so a caller can apply several
 * styles to the same cell in turn, the most general first.
 */
#include "core/Model/Items/GridCellStyle.h"

#include "core/Model/JSONValue.h"

namespace zuvo {

namespace {

std::optional<RGBA> hexColorMember(const JSONObject& style, const char* key)
{
    const JSONValue* value = style.find(QString::fromLatin1(key));
    const QString* text = value ? value->asString() : nullptr;
    return text ? parseHexColor(*text) : std::nullopt;
}

// The match is exact and case-sensitive; other text gives none, and the caller then keeps the
// alignment it had.
std::optional<HorizontalAlignment> alignmentFromText(const QString& text)
{
    if (text == QLatin1String("left"))
        return HorizontalAlignment::left;
    if (text == QLatin1String("center"))
        return HorizontalAlignment::center;
    if (text == QLatin1String("right"))
        return HorizontalAlignment::right;
    return std::nullopt;
}

} // namespace

std::optional<RGBA> parseHexColor(const QString& text)
{
    QString digits = text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
    if (digits.size() == 3) {
        QString doubled;
        // Shorthand repeats each digit: "1af" becomes "11aaff".
        for (const QChar c : digits)
            doubled.append(c).append(c);
        digits = doubled;
    }
    if (digits.size() != 6)
        return std::nullopt;
    for (const QChar c : digits) {
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                         || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                         || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!hex) // also refuses signs and spaces that toUInt would accept
            return std::nullopt;
    }
    // Six checked digits fit in 24 bits, so the conversion cannot fail. "ff8000" splits into 255,
    // 128 and 0, which gives red 1, green about 0.502 and blue 0.
    const unsigned value = digits.toUInt(nullptr, 16);
    return RGBA{static_cast<double>((value >> 16) & 255) / 255.0, static_cast<double>((value >> 8) & 255) / 255.0,
                static_cast<double>(value & 255) / 255.0, 1};
}

void applyGridCellStyle(const JSONValue& style, GridCellStyle& cell)
{
    const JSONObject* object = style.asObject();
    if (!object)
        return;
    // Opacity is read only together with a readable colour; alone it does not alter an earlier
    // fill. A new colour without a numeric opacity has alpha 1 and does not inherit the earlier
    // alpha.
    if (auto fill = hexColorMember(*object, "backgroundColor")) {
        const JSONValue* opacity = object->find(QStringLiteral("backgroundOpacity"));
        if (const auto alpha = opacity ? opacity->asNumber() : std::nullopt)
            fill->alpha = *alpha;
        cell.fill = fill;
    }
    if (auto textColor = hexColorMember(*object, "textColor"))
        cell.textColor = textColor;
    if (const JSONValue* bold = object->find(QStringLiteral("textBold"))) {
        // This tests that a boolean is present, not that it is true, so an explicit false
        // overrides an earlier true.
        if (const auto flag = bold->asBool())
            cell.bold = flag;
    }
    if (const JSONValue* size = object->find(QStringLiteral("fontSize"))) {
        if (const auto number = size->asNumber(); number && *number > 0)
            cell.fontSize = number;
    }
    if (const JSONValue* align = object->find(QStringLiteral("textAlign"))) {
        if (const QString* text = align->asString()) {
            if (const auto alignment = alignmentFromText(*text))
                cell.alignment = alignment;
        }
    }
}

} // namespace zuvo
