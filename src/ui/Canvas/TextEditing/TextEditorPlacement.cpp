/*
 * Works out where the text editor's box sits on screen and how far down its text starts. Layout
 * values become view points first; a frame then returns early with its title line, while other
 * kinds take the item's own box.
 */
#include "ui/Canvas/TextEditing/TextEditorPlacement.h"

#include <algorithm>

namespace zuvo {

TextEditorPlacement textEditorPlacement(ItemKind kind, const ItemLayout& layout, const Viewport& viewport,
                                        double fontSize, const ResolvedStyle* style)
{
    const double zoom = viewport.zoom;
    const Point center = viewport.viewPoint(layout.center);
    const Size size{layout.size.width * zoom, layout.size.height * zoom};

    TextEditorPlacement placement;
    if (kind == ItemKind::frame) {
        // The line's bottom lies on the frame's top edge; the title never turns.
        const double height = 1.6 * fontSize;
        // At font size 20 the line is 32 high and its centre lies 16 above the frame's top edge.
        placement.center = {center.x, center.y - size.height / 2 - height / 2};
        placement.size = {size.width, height};
        placement.alignsVertically = false;
        return placement;
    }
    placement.center = center;
    placement.size = size;
    placement.rotation = layout.rotation;
    const double scale = layout.scale * zoom;
    if (kind == ItemKind::sticker) {
        placement.inset = stickyTextInset * scale;
    } else if (style && layout.scale > 0) {
        // Insets are worked out on the unscaled box: at scale 2 and zoom 1.5, a 200 wide item
        // gives a 100 wide box and margins times 3.
        const Size box{layout.size.width / layout.scale, layout.size.height / layout.scale};
        placement.margins = textInsets(kind, *style, box).scaled(scale);
    }
    return placement;
}

double verticalTextOffset(VerticalAlignment alignment, double freeHeight)
{
    switch (alignment) {
    case VerticalAlignment::top:
        return 0;
    case VerticalAlignment::middle:
        // The clamp keeps overflowing text from starting above the top.
        return std::max(0.0, freeHeight) / 2;
    case VerticalAlignment::bottom:
        return std::max(0.0, freeHeight);
    }
    return 0;
}

} // namespace zuvo
