#pragma once
// Colours the library window paints with: the named palette colours, the
// platform's standard colours that board icons use, and the accent.
#include "core/LibraryWindow/BoardIconStyle.h"
#include "ui/Style/PaletteQColor.h"

#include <QColor>

namespace zuvo {

inline QColor libraryColor(PaletteColor color) { return paletteQColor(color); }

// The standard named colours (light appearance).
inline QColor boardIconQColor(BoardIconColor color)
{
    switch (color) {
    case BoardIconColor::purple:
        return QColor(0xAF, 0x52, 0xDE);
    case BoardIconColor::blue:
        return QColor(0x00, 0x7A, 0xFF);
    case BoardIconColor::teal:
        return QColor(0x30, 0xB0, 0xC7);
    case BoardIconColor::green:
        return QColor(0x34, 0xC7, 0x59);
    case BoardIconColor::yellow:
        return QColor(0xFF, 0xCC, 0x00);
    case BoardIconColor::orange:
        return QColor(0xFF, 0x95, 0x00);
    case BoardIconColor::pink:
        return QColor(0xFF, 0x2D, 0x55);
    }
    return Qt::black;
}

inline QColor libraryAccentColor() { return paletteQColor(PaletteColor::accent); }
inline QColor systemYellow() { return boardIconQColor(BoardIconColor::yellow); }
inline QColor systemBlue() { return boardIconQColor(BoardIconColor::blue); }
inline QColor systemPurple() { return boardIconQColor(BoardIconColor::purple); }
inline QColor systemMint() { return QColor(0x00, 0xC7, 0xBE); }

} // namespace zuvo
