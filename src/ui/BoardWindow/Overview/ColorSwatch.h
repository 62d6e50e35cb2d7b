#pragma once
// The small colour chip of the overviews: a 12-pixel rounded square filled
// with the colour at full opacity (clear without one), with an inner border.
#include "core/Model/Style/RGBA.h"

#include <QPixmap>

#include <optional>

class QPainter;
class QPointF;

namespace zuvo {

struct ColorSwatch {
    ColorSwatch() = delete;
    static constexpr int side = 12;

    // Draws the swatch with its top-left corner at `topLeft`.
    static void paint(QPainter& painter, const QPointF& topLeft, const std::optional<RGBA>& color);
    static QPixmap pixmap(const std::optional<RGBA>& color, double devicePixelRatio = 1.0);
};

} // namespace zuvo
