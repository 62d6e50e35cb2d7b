#pragma once
// Small helpers of the canvas tests: waiting for background decodes, painting a
// view into an image and reading the colour shown at a world point.
#include "ui/Canvas/BoardCanvasView.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <ostream>

namespace zuvo::canvastest {

// Waits (event loop running) until the view's image decodes have come back and
// the layout pass they asked for has run.
inline bool waitForDecodes(BoardCanvasView& view, int timeoutMs = 20000)
{
    const bool done = QTest::qWaitFor([&] { return view.imageCache().pendingDecodes() == 0; }, timeoutMs);
    QCoreApplication::processEvents();
    return done;
}

inline QImage paintView(BoardCanvasView& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image);
    return image;
}

inline QColor colorAtWorld(const BoardCanvasView& view, const QImage& image, Point world)
{
    const Point v = view.mapping().worldToView(world);
    return image.pixelColor(int(std::floor(v.x)), int(std::floor(v.y)));
}

inline bool near(const QColor& a, const QColor& b, int tolerance = 16)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace zuvo::canvastest

// Printed by gtest when a colour check fails.
inline void PrintTo(const QColor& color, std::ostream* os)
{
    *os << "rgb(" << color.red() << ", " << color.green() << ", " << color.blue() << ")";
}
