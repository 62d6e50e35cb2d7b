/*
 * Checks how wheel, touchpad, pinch and key input turn into a new viewport. The first group calls
 * the pure functions that turn deltas into scrolls or factors and apply them to a Viewport; the
 * second sends events to a view in a harness and reads back its viewport and stats. In both, a pan
 * divides the scroll by the zoom and subtracts it from the origin, while a zoom keeps the world
 * point under the anchor where it is. The last test covers a side effect of moving the viewport:
 * an open text editor is closed.
 */
#include "CanvasHarness.h"

#include "ui/Canvas/Editing/CanvasNavigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace zuvo {
namespace {

using namespace canvastest;

// Compares each axis within an absolute tolerance. Callers widen it near the smallest zoom, where
// dividing by 0.02 multiplies rounding errors by 50.
void expectPoint(Point actual, Point expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// ---- Viewport maths

TEST(CanvasNavigationMathsTests, ZoomKeepsTheWorldPointUnderTheAnchor)
{
    // Zooming in by 1.25 about the centre of a 1000 × 800 view moves the origin
    // by (500, 400) / 1 − (500, 400) / 1.25.
    const Viewport zoomed = zoomedAbout(Viewport{{0, 0}, 1}, {500, 400}, zoomInFactor);
    expectPoint(zoomed.origin, {100, 80});
    EXPECT_DOUBLE_EQ(zoomed.zoom, 1.25);

    const Viewport start{{-30, 12}, 0.7};
    const Point anchor{123, 456};
    const Point before = start.worldPoint(anchor);
    // From 0.7 these give zooms from 0.07 to 2.1, inside the limits of 0.02 and 10, so no clamping
    // takes part here.
    for (const double factor : {0.8, 1.25, 3.0, 0.1}) {
        const Viewport after = zoomedAbout(start, anchor, factor);
        expectPoint(after.worldPoint(anchor), before, 1e-9);
    }
}

TEST(CanvasNavigationMathsTests, ZoomIsClampedAndLeavesTheOriginAtTheLimits)
{
    // 10 × 1.25 is clamped back to 10. As the zoom does not change, the origin must not move
    // either, and the comparison is exact.
    const Viewport top{{5, 6}, 10};
    EXPECT_EQ(zoomedAbout(top, {100, 100}, 1.25), top);
    const Viewport bottom{{5, 6}, 0.02};
    EXPECT_EQ(zoomedAbout(bottom, {100, 100}, 0.8), bottom);
    // A pinch of −1 gives a factor of 0: the zoom goes to its floor about the pointer.
    const Viewport pinched = zoomedAbout(Viewport{{0, 0}, 1}, {200, 100}, pinchZoomFactor(-1));
    // The zoom must be clamped before the origin is worked out, or this would divide by zero. At
    // 0.02 the origin becomes 200 − 200 / 0.02 = −9800 across and −4900 down.
    EXPECT_DOUBLE_EQ(pinched.zoom, 0.02);
    expectPoint(pinched.worldPoint({200, 100}), {200, 100}, 1e-6);
    // Nonsense factors change nothing.
    EXPECT_EQ(zoomedAbout(top, {1, 1}, std::nan("")), top);
}

TEST(CanvasNavigationMathsTests, PanMovesTheOriginAgainstTheDelta)
{
    // A scroll of (10, −20) at zoom 2 moves the origin by (−5, +10).
    const Viewport moved = panned(Viewport{{100, 100}, 2}, {10, -20});
    expectPoint(moved.origin, {95, 110});
    EXPECT_DOUBLE_EQ(moved.zoom, 2);
    // The zoom is re-clamped after the move, which used the zoom before it.
    const Viewport clamped = panned(Viewport{{0, 0}, 20}, {20, 0});
    // 20 points at zoom 20 are 1 world unit. Clamping to 10 first would have moved the origin by
    // 2.
    expectPoint(clamped.origin, {-1, 0});
    EXPECT_DOUBLE_EQ(clamped.zoom, 10);
}

TEST(CanvasNavigationMathsTests, WheelNotchesBecomeFortyPoints)
{
    // A notch is 120 angle units, so each axis is scaled by 40 / 120: −240 becomes −80 and 60
    // becomes 20.
    expectPoint(wheelScrollDelta({0, 120}, {}), {0, 40});
    expectPoint(wheelScrollDelta({-240, 60}, {}), {-80, 20});
    // A touchpad's pixel delta wins over its angle delta.
    expectPoint(wheelScrollDelta({0, 120}, {3, -7}), {3, -7});
    // Shift turns a vertical scroll sideways; one that already has a
    // horizontal part stays as it is.
    expectPoint(wheelScrollDelta({0, -120}, {}, true), {-40, 0});
    // Shift applies to the pixel delta as well, after it has won over the angle.
    expectPoint(wheelScrollDelta({0, 120}, {0, 9}, true), {9, 0});
    expectPoint(wheelScrollDelta({-240, 60}, {}, true), {-80, 20});
    // The factor is e^(delta × 0.01): 1 for no movement, e for 100 and below 1 for a negative
    // delta. A pinch adds its amount to 1 instead.
    EXPECT_DOUBLE_EQ(wheelZoomFactor(0), 1);
    EXPECT_NEAR(wheelZoomFactor(100), std::numbers::e, 1e-12);
    EXPECT_LT(wheelZoomFactor(-40), 1);
    EXPECT_DOUBLE_EQ(pinchZoomFactor(0.25), 1.25);
}

// ---- The view

TEST(CanvasNavigationTests, WheelNotchPansFortyPointsAndPixelDeltasPanAsGiven)
{
    CanvasHarness h({noteAt(1, 100, 100)}, Viewport{{0, 0}, 2});
    // 40 points at zoom 2 are 20 world units, taken from the origin.
    wheel(h.view, {500, 400}, {0, 120}); // one notch away from the user: the board moves down
    EXPECT_EQ(h.view.viewport().origin, (Point{0, -20}));
    // The pixels divided by the zoom are (3, −5), so the origin goes from (0, −20) to (−3, −15).
    wheel(h.view, {500, 400}, {0, 120}, {6, -10}); // a touchpad's pixels win
    EXPECT_EQ(h.view.viewport().origin, (Point{-3, -15}));
    EXPECT_EQ(h.view.viewport().zoom, 2);
    EXPECT_EQ(h.view.stats().zoom, 2);
    // The notch becomes (−40, 0), which moves the origin 20 to the right, from −3 to 17, and
    // leaves its y alone.
    wheel(h.view, {500, 400}, {0, -120}, {}, Qt::ShiftModifier); // Shift: sideways
    EXPECT_EQ(h.view.viewport().origin, (Point{17, -15}));
}

TEST(CanvasNavigationTests, CtrlWheelAndPinchZoomAboutThePointer)
{
    CanvasHarness h({noteAt(1, 100, 100)}, Viewport{{10, 20}, 1});
    const QPointF pointer(300, 200);
    // Taken before the first event: every zoom below must keep this world point under the pointer.
    const Point world = h.view.mapping().viewToWorld({300, 200});
    const double notch = wheelZoomPerNotch;
    wheel(h.view, pointer, {0, 120}, {}, Qt::ControlModifier);
    EXPECT_NEAR(h.view.viewport().zoom, notch, 1e-12);
    EXPECT_NEAR(h.view.mapping().viewToWorld({300, 200}).x, world.x, 1e-9);
    EXPECT_NEAR(h.view.mapping().viewToWorld({300, 200}).y, world.y, 1e-9);
    EXPECT_NEAR(h.view.stats().zoom, notch, 1e-12);

    const Viewport before = h.view.viewport();
    // A zero delta is a factor of 1 and must leave the viewport exactly as it was, with no
    // rounding.
    wheel(h.view, pointer, {0, 0}, {}, Qt::ControlModifier);
    EXPECT_EQ(h.view.viewport(), before);

    // The pinch multiplies the zoom left by the notch by 1 + 0.5.
    pinch(h.view, pointer, 0.5);
    EXPECT_NEAR(h.view.viewport().zoom, notch * 1.5, 1e-12);
    EXPECT_NEAR(h.view.mapping().viewToWorld({300, 200}).x, world.x, 1e-9);
    // A factor of 0 stops at the zoom's floor. One view unit is 50 world units there, hence the
    // looser tolerance.
    pinch(h.view, pointer, -1);
    EXPECT_DOUBLE_EQ(h.view.viewport().zoom, 0.02);
    EXPECT_NEAR(h.view.mapping().viewToWorld({300, 200}).y, world.y, 1e-6);
}

TEST(CanvasNavigationTests, CtrlWheelNotchesZoomFinelyAndTouchpadsProportionally)
{
    struct Case {
        QPoint angle;
        QPoint pixels;
        double factor;
    };
    // Without pixels the factor is 1.15^(angle / 120), so 360 gives about 1.521 and 30 about
    // 1.036. With pixels the angle is ignored: the fifth row gives about 1.105 and not 1.15.
    const Case cases[] = {
        {{0, 120}, {}, 1.15},                // one notch in
        {{0, -120}, {}, 1 / 1.15},           // one notch out
        {{0, 360}, {}, 1.15 * 1.15 * 1.15},  // three notches at once
        {{0, 30}, {}, std::pow(1.15, 0.25)}, // a high-resolution wheel's quarter notch
        {{0, 120}, {0, 10}, std::exp(0.1)},  // a touchpad: e^(pixels × 0.01), whatever the angle
        {{0, 0}, {0, -25}, std::exp(-0.25)},
    };
    for (const Case& c : cases) {
        // A new harness for each row, so that the factors do not build up from row to row.
        CanvasHarness h({noteAt(1, 100, 100)}, Viewport{{0, 0}, 1});
        wheel(h.view, {300, 200}, c.angle, c.pixels, Qt::ControlModifier);
        EXPECT_NEAR(h.view.viewport().zoom, c.factor, 1e-9) << c.angle.y() << " " << c.pixels.y();
    }
}

TEST(CanvasNavigationTests, ZoomStepsAboutTheCentre)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    // About the centre (500, 400) of the view, the origin moves to 500 − 500 / 1.25 = 100 and 400
    // − 400 / 1.25 = 80.
    h.view.zoom(1.25);
    EXPECT_NEAR(h.view.viewport().origin.x, 100, 1e-9);
    EXPECT_NEAR(h.view.viewport().origin.y, 80, 1e-9);
    EXPECT_DOUBLE_EQ(h.view.stats().zoom, 1.25);
    h.view.setViewport(Viewport{{0, 0}, 10});
    // Already at the upper limit, so neither the zoom nor the origin changes.
    h.view.zoom(1.25);
    EXPECT_EQ(h.view.viewport(), (Viewport{{0, 0}, 10}));
}

TEST(CanvasNavigationTests, ZoomKeysAndFit)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 900, 500)});
    EXPECT_TRUE(key(h.view, Qt::Key_Equal, Qt::ControlModifier));
    EXPECT_DOUBLE_EQ(h.view.viewport().zoom, 1.25);
    // 1.25 × 0.8 is 1, and since both steps are about the same centre, the origin returns to 0 as
    // well.
    EXPECT_TRUE(key(h.view, Qt::Key_Minus, Qt::ControlModifier));
    EXPECT_DOUBLE_EQ(h.view.viewport().zoom, 1);
    EXPECT_NEAR(h.view.viewport().origin.x, 0, 1e-9);
    // On layouts where plus needs Shift the key arrives with that modifier, and it must zoom just
    // as the equals key does.
    EXPECT_TRUE(key(h.view, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_DOUBLE_EQ(h.view.viewport().zoom, 1.25);
    EXPECT_TRUE(key(h.view, Qt::Key_0, Qt::ControlModifier));
    const Rect content = h.doc().layout().bounds();
    // The result depends only on the content and the view's size, not on the zoom before it.
    EXPECT_EQ(h.view.viewport(), Viewport::fit(content, Size{1000, 800}, 48));
}

TEST(CanvasNavigationTests, MovingTheViewportCommitsAnOpenTextEdit)
{
    // Each entry pairs a name for failure messages with one way to move the viewport, run on a
    // harness of its own.
    const std::vector<std::pair<const char*, std::function<void(CanvasHarness&)>>> moves{
        {"wheel",
         [](CanvasHarness& h) {
             wheel(h.view, {500, 400}, {0, -120});
         }},
        {"ctrl-wheel",
         [](CanvasHarness& h) {
             wheel(h.view, {500, 400}, {0, 120}, {}, Qt::ControlModifier);
         }},
        {"pinch",
         [](CanvasHarness& h) {
             pinch(h.view, {500, 400}, 0.1);
         }},
        {"zoom", [](CanvasHarness& h) { h.view.zoom(0.8); }},
        {"zoom key", [](CanvasHarness& h) { key(h.view, Qt::Key_Minus, Qt::ControlModifier); }},
        {"fit key", [](CanvasHarness& h) { key(h.view, Qt::Key_0, Qt::ControlModifier); }},
        {"fit menu", [](CanvasHarness& h) { h.view.performMenuAction(MenuCommand::zoomToFit); }},
        {"space pan",
         [](CanvasHarness& h) {
             // Space has to be held through the whole drag for it to pan. The drag starts well
             // away from the note at (100, 100).
             keyPress(h.view, Qt::Key_Space);
             dragPath(h.view, {{600, 600}, {650, 620}});
             keyRelease(h.view, Qt::Key_Space);
         }},
    };
    for (const auto& [name, move] : moves) {
        CanvasHarness h({noteAt(1, 100, 100)});
        h.view.beginTextEditing(1);
        // Without an editor open at this point, the check after the move would pass without
        // testing anything.
        ASSERT_NE(h.view.textEditor(), nullptr) << name;
        move(h);
        EXPECT_EQ(h.view.textEditor(), nullptr) << name;
    }
    // A wheel event that moves nothing leaves the editor open.
    CanvasHarness h({noteAt(1, 100, 100)});
    h.view.beginTextEditing(1);
    // The zero delta leaves the viewport unchanged, so there is no move to close the editor.
    wheel(h.view, {500, 400}, {0, 0}, {}, Qt::ControlModifier);
    EXPECT_NE(h.view.textEditor(), nullptr);
}

} // namespace
} // namespace zuvo
