// Input that comes faster than frames costs one render pass per frame: the
// pointer moves of a Space-drag pan render before the next frame, and the wheel
// and pinch steps of a zoom over a large board show the board picture scaled
// until the zoom settles, then render once for real. Small boards render every
// step at once.
#include "CanvasHarness.h"

#include "ui/Canvas/CanvasTestSupport.h"
#include "ui/Canvas/CanvasRenderer.h"

#include <QTest>

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using namespace canvastest;

// A grid of coloured notes, `columns` × `rows`, each 100 points with gaps of 20.
std::vector<BoardItem> gridOfNotes(int columns, int rows)
{
    std::vector<BoardItem> items;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            items.push_back(noteAt(row * columns + column + 1, column * 120.0, row * 120.0));
    return items;
}

TEST(CanvasFrameCoalescing, PanMovesBetweenTwoFramesRenderOnce)
{
    CanvasHarness h(gridOfNotes(4, 4));
    paintView(h.view); // the first frame lays the view out
    keyPress(h.view, Qt::Key_Space);
    press(h.view, {500, 400});
    const auto passes = h.view.renderer().renderPassCount();
    for (int step = 1; step <= 5; ++step)
        drag(h.view, {500.0 + 10 * step, 400.0 + 4 * step});
    EXPECT_EQ(h.view.viewport().origin, (Point{-50, -20})); // the viewport follows every move
    EXPECT_EQ(h.view.renderer().renderPassCount(), passes);
    paintView(h.view); // the next frame renders first
    EXPECT_EQ(h.view.renderer().renderPassCount(), passes + 1);
    EXPECT_EQ(viewPosition(h.view, *h.view.renderer().itemLayers().at(1)), QPointF(50, 20)); // the note's centre, moved
    paintView(h.view);
    EXPECT_EQ(h.view.renderer().renderPassCount(), passes + 1);
    release(h.view, {550, 420});
    keyRelease(h.view, Qt::Key_Space);
}

TEST(CanvasFrameCoalescing, ZoomStepsOnALargeBoardArePreviewedUntilTheZoomSettles)
{
    // 1,600 notes at fit: more layers than a real pass per step can afford.
    CanvasHarness h(gridOfNotes(40, 40));
    h.view.zoomToFit();
    const QImage before = paintView(h.view);
    const Viewport fit = h.view.viewport();
    const auto passes = h.view.renderer().renderPassCount();

    for (int notch = 0; notch < 3; ++notch)
        wheel(h.view, {500, 400}, {0, 120}, {}, Qt::ControlModifier);
    EXPECT_GT(h.view.viewport().zoom, fit.zoom); // every notch moves the viewport at once
    EXPECT_TRUE(h.view.renderer().isPreviewingZoom());
    EXPECT_EQ(h.view.renderer().renderPassCount(), passes);

    // The preview is the earlier picture scaled about the pointer: what showed
    // at a world point shows there again.
    const QImage preview = paintView(h.view);
    EXPECT_EQ(h.view.renderer().renderPassCount(), passes);
    for (const Point world : {Point{2400, 2400}, Point{2280, 2520}, Point{2640, 2400}}) {
        const Point then = CanvasViewMapping{fit, Size{1000, 800}}.worldToView(world);
        const Point now = h.view.mapping().worldToView(world);
        EXPECT_TRUE(near(before.pixelColor(int(then.x), int(then.y)), preview.pixelColor(int(now.x), int(now.y)), 40))
            << world.x << ", " << world.y;
    }

    // No step for a while: one real pass at the final zoom.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.view.renderer().isPreviewingZoom(); }, 5000));
    EXPECT_EQ(h.view.renderer().renderPassCount(), passes + 1);
    EXPECT_EQ(h.view.stats().zoom, h.view.viewport().zoom);
}

TEST(CanvasFrameCoalescing, ZoomStepsOnASmallBoardRenderAtOnce)
{
    CanvasHarness h(gridOfNotes(4, 4));
    paintView(h.view);
    const auto passes = h.view.renderer().renderPassCount();
    wheel(h.view, {500, 400}, {0, 120}, {}, Qt::ControlModifier);
    pinch(h.view, {500, 400}, 0.1);
    EXPECT_FALSE(h.view.renderer().isPreviewingZoom());
    EXPECT_EQ(h.view.renderer().renderPassCount(), passes + 2);
    EXPECT_EQ(h.view.stats().zoom, h.view.viewport().zoom);
}

} // namespace
} // namespace zuvo
