#pragma once
// The complete drawable style of one item, resolved from its kind and Miro's
// short style keys (and, for table cells, from the table's styling). The drawing
// code reads only these fields, never the keys themselves.
#include "core/Model/ItemKind.h"
#include "core/Model/Style/RGBA.h"
#include "core/Model/Style/StyleEnums.h"

#include <QString>

#include <optional>

namespace zuvo {

class JSONObject;
struct BoardItem;
struct GridGeometry;

struct ResolvedStyle {
    std::optional<RGBA> fill; // none = no fill
    RGBA textColor{0, 0, 0, 1};
    double fontSize = 14;              // points at zoom 1
    bool autoFitsText = false;         // size chosen by sticky-note fitting
    std::optional<QString> fontFamily; // Miro font name
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    HorizontalAlignment horizontal = HorizontalAlignment::center;
    VerticalAlignment vertical = VerticalAlignment::middle;
    std::optional<RGBA> borderColor; // none = no outline
    double borderWidth = 0;
    double cornerRadius = 0;
    ShapeKind shape = ShapeKind::rectangle;
    RGBA lineColor{0, 0, 0, 1};
    double lineWidth = 2;
    ArrowHead startArrow = ArrowHead::none;
    ArrowHead endArrow = ArrowHead::none;

    // The style every resolution starts from (also used for an unresolvable item).
    static ResolvedStyle base() { return {}; }

    // `grid` is the geometry of the table holding the item, or null; only
    // "grid_text" cells use it.
    static ResolvedStyle resolve(const BoardItem& item, const GridGeometry* grid);

    // The border keys ("brc", "bro", "brw", "brr"); always writes the border
    // colour, border width and corner radius.
    static void applyBorder(const JSONObject& style, ResolvedStyle& resolved);
    // The line keys of "line" and "paint" items: colour, width and arrow heads.
    static void applyLine(ItemKind kind, const JSONObject& style, ResolvedStyle& resolved);

    bool operator==(const ResolvedStyle&) const = default;
};

} // namespace zuvo
