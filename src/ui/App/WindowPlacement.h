#pragma once
// Where top-level windows go on the screens: pure rectangle arithmetic on frame
// rectangles (the window with its title bar) and the screens' available areas,
// so the rules hold with or without a window manager and are testable alone.
#include <QRect>
#include <QSize>

#include <vector>

namespace zuvo {

struct WindowPlacement {
    // The frame moved, and shrunk where it is larger, to lie inside the area.
    static QRect clampedToArea(const QRect& frame, const QRect& area);
    // The area a remembered frame belongs to: the named screen's when it is
    // still there, else the one holding most of the frame, else the first.
    struct Screen {
        QString name;
        QRect available;
    };
    static QRect areaFor(const QRect& frame, const QString& screenName, const std::vector<Screen>& screens);
    // A frame of that size centred over another frame, inside the area.
    static QRect centredOver(const QSize& size, const QRect& over, const QRect& area);
};

} // namespace zuvo
