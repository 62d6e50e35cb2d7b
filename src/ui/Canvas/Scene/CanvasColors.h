#pragma once
// The fixed colours of the canvas's own drawing: the grey behind the board and
// the accent colours of its outlines (selection, guides, attach targets, find
// matches).
#include <QColor>

namespace zuvo {

struct CanvasColors {
    CanvasColors() = delete;

    static QColor background() { return QColor::fromRgbF(0.949f, 0.949f, 0.949f, 1.0f); }
    static QColor blue() { return QColor(0, 122, 255); }
    static QColor pink() { return QColor(255, 45, 85); }
    static QColor green() { return QColor(52, 199, 89); }
    static QColor yellow() { return QColor(255, 204, 0); }
    static QColor orange() { return QColor(255, 149, 0); }

    static QColor withAlpha(QColor color, double alpha)
    {
        color.setAlphaF(float(alpha));
        return color;
    }
};

} // namespace zuvo
