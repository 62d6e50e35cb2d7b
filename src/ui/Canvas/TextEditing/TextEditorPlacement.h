#pragma once
// Where the in-place text editor lies over an item, in the canvas view's
// coordinates (y down): a box centred on the item's view point, as large as
// the item on screen and turned with it, the text inset from its edges. A
// frame's title is edited in one unturned line lying on the frame's top edge.
#include "core/Document/Layout/ItemLayout.h"
#include "core/Document/Layout/Viewport.h"
#include "core/Model/Geometry/Point.h"
#include "core/Model/Geometry/Size.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "core/Model/Style/StyleEnums.h"
#include "ui/Canvas/Text/TextInsets.h"

#include <QString>

namespace zuvo {

struct TextEditorPlacement {
    Point center;        // view point of the box's centre
    Size size;           // view points
    double rotation = 0; // degrees, clockwise on screen
    double inset = 0;    // text inset from every edge, view points
    TextInsets margins;  // a shape's or table cell's own insets, added to `inset`, view points
    // Whether the text is placed by the item's vertical alignment within the
    // box (not for a frame's title line, which starts at its top).
    bool alignsVertically = true;

    bool operator==(const TextEditorPlacement&) const = default;
};

// The placement for an item of `kind` with `layout`, shown through
// `viewport`, edited at `fontSize` view points. Sticky notes inset their
// text 10 points (times scale and zoom); a frame's title line is 1.6 times
// the font size high and as wide as the frame.
// With the item's style, a shape keeps its text clear of its border and inside
// its outline, and a table cell keeps its padding, as they are drawn.
TextEditorPlacement textEditorPlacement(ItemKind kind, const ItemLayout& layout, const Viewport& viewport,
                                        double fontSize, const ResolvedStyle* style = nullptr);

// The distance of the text's top below the inset for text with `freeHeight`
// left over in the box (negative when it overflows).
double verticalTextOffset(VerticalAlignment alignment, double freeHeight);

} // namespace zuvo
