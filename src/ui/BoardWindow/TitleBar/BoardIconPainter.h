#pragma once
// Draws a board's icon: its symbol in its colour, both chosen from the board's
// id, or the orange warning symbol when the board's files are missing.
#include <QColor>
#include <QPixmap>
#include <QUuid>

#include "core/LibraryWindow/BoardIconStyle.h"

namespace zuvo {

struct BoardIconPainter {
    BoardIconPainter() = delete;
    // The standard named colours, light appearance.
    static QColor color(BoardIconColor color);
    static QPixmap pixmap(const QUuid& id, bool isMissing, int size, double devicePixelRatio = 1.0);
};

} // namespace zuvo
