#pragma once
// The merged style overrides of one table cell, read from the grid's base style
// and its column and row styles. Every member is absent until a style sets it.
#include "core/Model/Style/RGBA.h"
#include "core/Model/Style/StyleEnums.h"

#include <QString>

#include <optional>

namespace zuvo {

class JSONValue;

struct GridCellStyle {
    std::optional<RGBA> fill;
    std::optional<RGBA> textColor;
    std::optional<bool> bold;
    std::optional<double> fontSize;
    std::optional<HorizontalAlignment> alignment;

    bool operator==(const GridCellStyle&) const = default;
};

// Merges one cell style object into `cell`, member by member: a member that is
// missing, of the wrong JSON type or unreadable leaves its field as it was. A
// value that is not an object sets nothing.
void applyGridCellStyle(const JSONValue& style, GridCellStyle& cell);

// "#abc", "abc", "#aabbcc" or "aabbcc" (either case) as a colour with alpha 1;
// none for any other text.
std::optional<RGBA> parseHexColor(const QString& text);

} // namespace zuvo
