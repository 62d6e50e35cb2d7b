/*
 * Turns a board's id and missing flag into a symbol and a named colour, maps that name to a fixed
 * RGB value, and has AppIcon render both at the asked size and pixel ratio.
 */
#include "ui/BoardWindow/TitleBar/BoardIconPainter.h"

#include "ui/Style/AppIcon.h"

namespace zuvo {

QColor BoardIconPainter::color(BoardIconColor color)
{
    switch (color) {
    case BoardIconColor::purple:
        return {175, 82, 222};
    case BoardIconColor::blue:
        return {0, 122, 255};
    case BoardIconColor::teal:
        return {48, 176, 199};
    case BoardIconColor::green:
        return {52, 199, 89};
    case BoardIconColor::yellow:
        return {255, 204, 0};
    case BoardIconColor::orange:
        return {255, 149, 0};
    case BoardIconColor::pink:
        return {255, 45, 85};
    }
    // Reached only by a value that none of the cases names; it is drawn black.
    return {0, 0, 0};
}

QPixmap BoardIconPainter::pixmap(const QUuid& id, bool isMissing, int size, double devicePixelRatio)
{
    const BoardIconContent content = boardIconContent(id, isMissing);
    return AppIcon::pixmap(content.symbol, color(content.color), size, devicePixelRatio);
}

} // namespace zuvo
