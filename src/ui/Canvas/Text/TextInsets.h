#pragma once
// How far an item's text stays from the edges of its box, in the item's own
// points (before its scale and the zoom): sticky notes keep a fixed margin,
// shapes keep their text clear of the border and inside the part of the outline
// that is wide enough to hold it, and table cells keep a small padding.
#include "core/Model/ItemKind.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "core/Model/Geometry/Size.h"

#include <QString>

namespace zuvo {

struct TextInsets {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    static TextInsets uniform(double inset) { return {inset, inset, inset, inset}; }
    TextInsets scaled(double factor) const { return {left * factor, top * factor, right * factor, bottom * factor}; }
    bool operator==(const TextInsets&) const = default;
};

// Padding between a shape's border (or a table cell's edge) and its text.
constexpr double shapeTextPadding = 4;
constexpr double stickyTextInset = 10;

// The insets of the text of an item of `kind` drawn with `style` in a box of
// `box` (item points).
TextInsets textInsets(ItemKind kind, const ResolvedStyle& style, Size box);

} // namespace zuvo
