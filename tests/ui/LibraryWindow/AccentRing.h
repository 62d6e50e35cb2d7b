#pragma once
// Whether a picture of a view shows the keyboard's accent ring around a part:
// the ring is stroked inside the part's bounds, so the middle of its top edge
// takes the accent colour (give or take antialiasing).
#include "ui/LibraryWindow/Painting/LibraryWindowPalette.h"

#include <QImage>
#include <QRect>

#include <cstdlib>

namespace zuvo::test {

inline bool showsAccentRing(const QImage& picture, const QRect& part)
{
    const QColor edge = picture.pixelColor(part.center().x(), part.top() + 1);
    const QColor accent = libraryAccentColor();
    return std::abs(edge.red() - accent.red()) < 40 && std::abs(edge.green() - accent.green()) < 40
           && std::abs(edge.blue() - accent.blue()) < 40;
}

} // namespace zuvo::test
