/*
 * Turns a colour into a label by packing its three colour bytes into one integer and looking that
 * up in a fixed table. colorName() drives this: paletteKey() makes the key, paletteColorNames()
 * supplies the shared table, and a key without an entry is printed as hexadecimal. Matching is
 * exact, so a shade one step away from a palette value gets its number and not the nearest name.
 */
#include "core/Model/Style/ColorName.h"

#include "core/Model/Style/RGBA.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

// The palette key of a colour: red << 16 + green << 8 + blue, neither masked
// nor clamped. Unsigned arithmetic wraps, so even components far outside
// 0...255 give a defined key (and never a palette one).
std::uint64_t paletteKey(const RGBA& color)
{
    return (std::uint64_t(colorComponentByte(color.red)) << 16) + (std::uint64_t(colorComponentByte(color.green)) << 8)
           + std::uint64_t(colorComponentByte(color.blue));
}

} // namespace

const std::unordered_map<std::int64_t, QString>& paletteColorNames()
{
    // A function-local static is initialised once even when threads arrive together, and the map
    // is const afterwards, so concurrent lookups need no lock.
    static const std::unordered_map<std::int64_t, QString> names = [] {
        // Each key must be a full 0xRRGGBB value and must be unique: emplace() below keeps the
        // first entry of a duplicate and drops the later one without notice.
        const std::pair<std::int64_t, const char*> table[] = {
            {0xFFFFFF, "White"},        {0xF3F5F7, "Gray"},         {0xF5F6F8, "Gray"},
            {0xFFF9B1, "Light yellow"}, {0xFFF79E, "Light yellow"}, {0xFFF28C, "Light yellow"},
            {0xF5D128, "Yellow"},       {0xFFE86D, "Yellow"},       {0xFFB575, "Light orange"},
            {0xFF9D48, "Orange"},       {0xD5F692, "Light green"},  {0xD1F09F, "Light green"},
            {0xC9DF56, "Lime"},         {0xB3E65F, "Lime"},         {0x93D275, "Green"},
            {0x6AE08D, "Green"},        {0x67C6C0, "Teal"},         {0x81E7DE, "Teal"},
            {0x6CD8FA, "Sky blue"},     {0x9CE6FF, "Sky blue"},     {0xA6CCF5, "Light blue"},
            {0xB2D0FE, "Light blue"},   {0x86B4F9, "Blue"},         {0x9EA9FF, "Dark blue"},
            {0xFFCEE0, "Light pink"},   {0xFFD2F2, "Light pink"},   {0xEA94BB, "Pink"},
            {0xFD9AE7, "Pink"},         {0xF0939D, "Red"},          {0xFF9E9E, "Red"},
            {0xC6A2D2, "Purple"},       {0xB8ACFB, "Purple"},       {0x000000, "Black"},
            {0x151515, "Black"},
        };
        std::unordered_map<std::int64_t, QString> map;
        for (const auto& [value, name] : table)
            map.emplace(value, QString::fromLatin1(name));
        return map;
    }();
    return names;
}

QString colorName(const std::optional<RGBA>& color)
{
    if (!color)
        return QStringLiteral("No color");
    // With all three components at 21/255 the key is 0x151515, which the table names "Black".
    const std::uint64_t key = paletteKey(*color);
    const auto& names = paletteColorNames();
    if (const auto found = names.find(static_cast<std::int64_t>(key)); found != names.end())
        return found->second;
    // A negative key (a component below 0) prints as its two's-complement bits.
    return QStringLiteral("#%1").arg(qulonglong(key), 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace zuvo
