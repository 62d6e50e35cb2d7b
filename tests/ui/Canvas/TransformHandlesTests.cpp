/*
 * Tests the resize and rotate handles, first as plain geometry and then through a canvas view
 * driven by pointer events. The geometry part fixes where handles sit, which one a point picks,
 * how pointer angles are measured and how the drawn path lands on device pixels. The view part
 * presses a handle, drags and releases: the item changes live during the drag, and one undo step
 * is recorded at the release. Handle sizes and distances are in view points, so in board units
 * they shrink as the zoom grows.
 */
#include "CanvasHarness.h"

#include "ui/Canvas/Editing/SelectionPath.h"
#include "ui/Canvas/Editing/TransformHandle.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/CanvasPointerGestures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace zuvo {
namespace {

using namespace canvastest;

ItemLayout layoutOf(Point center, Size size, double rotation = 0)
{
    ItemLayout layout;
    layout.center = center;
    layout.size = size;
    layout.rotation = rotation;
    return layout;
}

void expectPoint(Point actual, Point expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// A point at `degrees` of pointer angle (0 above, clockwise) and radius 100.
Point atAngle(Point center, double degrees)
{
    // Taking off 90 turns an angle counted from straight up into one counted from the right, as
    // cos and sin expect. With y growing downwards, larger angles go clockwise: 90 gives a = 0 and
    // the point 100 to the right.
    const double a = (degrees - 90) * std::numbers::pi / 180;
    return {center.x + 100 * std::cos(a), center.y + 100 * std::sin(a)};
}

// ---- Handle geometry

TEST(TransformHandleGeometryTests, RotateKnobSits28ViewPointsBeyondTheTopAlongTheItemsOwnUp)
{
    const ItemLayout flat = layoutOf({0, 0}, {100, 50});
    // The top edge is at y = -25. At zoom 1 the knob is 28 further up, at -53; at zoom 2 the 28
    // view points are only 14 board units, giving -39. The anchor lies on the edge and takes no
    // zoom.
    expectPoint(rotateHandlePosition(flat, 1), {0, -53});
    expectPoint(rotateHandlePosition(flat, 2), {0, -39});
    expectPoint(rotateHandleAnchor(flat), {0, -25});
    // Turned a quarter clockwise, the item's top faces right.
    const ItemLayout turned = layoutOf({10, 10}, {100, 50}, 90);
    // The offset from the centre turns with the item: (0, -53) becomes (53, 0), so the knob is at
    // (63, 10), and the anchor's (0, -25) becomes (25, 0).
    expectPoint(rotateHandlePosition(turned, 1), {63, 10});
    expectPoint(rotateHandleAnchor(turned), {35, 10});
}

TEST(TransformHandleGeometryTests, PickRadiusIsEightViewPointsInclusive)
{
    const ItemLayout layout = layoutOf({0, 0}, {100, 50});
    const Point corner{-50, -25};
    struct Case {
        double zoom;
        double offsetPoints;
        bool hit;
    };
    for (const Case c : {Case{1, 8, true}, Case{1, 8.5, false}, Case{2, 8, true}, Case{2, 8.5, false},
                         Case{0.5, 8, true}, Case{0.5, 8.5, false}}) {
        // Dividing by the zoom turns view points into board units: 8 points are 4 units at zoom 2
        // and 16 at zoom 0.5. The limit must be the same on screen in all cases.
        const Point p{corner.x - c.offsetPoints / c.zoom, corner.y};
        const auto handle = transformHandleAt(layout, p, c.zoom);
        if (c.hit) {
            // Has to be fatal, since the next line reads the handle.
            ASSERT_TRUE(handle) << c.zoom << " " << c.offsetPoints;
            EXPECT_EQ(*handle, TransformHandle::makeResize(ResizeHandle::topLeft));
        } else {
            EXPECT_FALSE(handle) << c.zoom << " " << c.offsetPoints;
        }
    }
}

TEST(TransformHandleGeometryTests, OverlappingHandlesResolveInTheirFixedOrder)
{
    // An item 8 wide: its top-left and top handles are 4 apart.
    const ItemLayout small = layoutOf({0, 0}, {8, 8});
    // (-2, -4) is 2 away from both the top-left handle at (-4, -4) and the top one at (0, -4), so
    // order decides. In the next check (4.5, -4) is 8.5 from the top-left handle, 4.5 from the top
    // and 0.5 from the top-right.
    EXPECT_EQ(transformHandleAt(small, {-2, -4}, 1), TransformHandle::makeResize(ResizeHandle::topLeft));
    // Out of the top-left handle's reach, the top handle wins over the nearer top-right one.
    EXPECT_EQ(transformHandleAt(small, {4.5, -4}, 1), TransformHandle::makeResize(ResizeHandle::top));
    EXPECT_EQ(transformHandleAt(layoutOf({0, 0}, {100, 50}), {0, -53}, 1), TransformHandle::makeRotate());
    // The middle of the item is 25 from its nearest handle, far beyond the pick radius.
    EXPECT_FALSE(transformHandleAt(layoutOf({0, 0}, {100, 50}), {0, 0}, 1));
}

TEST(TransformHandleGeometryTests, PointerAngleGrowsClockwiseFromStraightUp)
{
    const Point c{10, 20};
    EXPECT_NEAR(pointerAngle(c, {10, -80}, false), 0, 1e-9);
    EXPECT_NEAR(pointerAngle(c, {110, 20}, false), 90, 1e-9);
    EXPECT_NEAR(pointerAngle(c, {10, 120}, false), 180, 1e-9);
    EXPECT_NEAR(pointerAngle(c, {-90, 20}, false), 270, 1e-9);
    EXPECT_NEAR(pointerAngle(c, atAngle(c, 52), false), 52, 1e-9);
    // Shift rounds to the nearest 15 degrees.
    EXPECT_DOUBLE_EQ(pointerAngle(c, atAngle(c, 52), true), 45);
    // The border between 45 and 60 is 52.5, so 52 goes down and 53 goes up. 359 rounds to 360,
    // which must come back as 0.
    EXPECT_DOUBLE_EQ(pointerAngle(c, atAngle(c, 53), true), 60);
    EXPECT_DOUBLE_EQ(pointerAngle(c, atAngle(c, 359), true), 0);
    // Points left of the centre must give angles such as 181 or 271, not their negative equals
    // -179 and -89.
    for (const double a : {0.0, 1.0, 89.0, 181.0, 271.0, 359.9})
        EXPECT_GE(pointerAngle(c, atAngle(c, a), false), 0);
}

TEST(TransformHandleGeometryTests, OnlyWholeTurnsCountAsUnrotated)
{
    // Whole turns in either direction count as unrotated, with no tolerance as wide as half a
    // degree. NaN counts as rotated.
    for (const double r : {0.0, 360.0, -720.0})
        EXPECT_TRUE(isUnrotated(r)) << r;
    for (const double r : {90.0, 0.5, -1.0, std::nan("")})
        EXPECT_FALSE(isUnrotated(r)) << r;
}

TEST(TransformHandleGeometryTests, HandlePathHasEightSquaresAStemAndAKnob)
{
    // With the origin at 0 and zoom 1, view and board coordinates are the same, so the item spans
    // (0, 50) to (100, 100).
    const CanvasViewMapping map{Viewport{{0, 0}, 1}, Size{400, 300}};
    QPainterPath path;
    addTransformHandles(path, layoutOf({50, 75}, {100, 50}), map);
    const QList<QPolygonF> parts = path.toSubpathPolygons();
    // The order of the subpaths is relied on here and in the tests below: indices 0 to 7 are the
    // squares starting at the top-left, 8 is the stem and 9 the knob.
    ASSERT_EQ(parts.size(), 10);
    // A square is 9 points wide and centred on its handle, so it starts 4.5 before (0, 50) on both
    // axes.
    EXPECT_EQ(parts[0].boundingRect(), QRectF(-4.5, 45.5, 9, 9)); // top-left corner (0, 50)
    EXPECT_EQ(parts[4].boundingRect(), QRectF(95.5, 95.5, 9, 9)); // bottom-right corner (100, 100)
    EXPECT_EQ(parts[8].boundingRect(), QRectF(50, 22, 0, 28));    // stem from (50, 50) up 28 points
    const QRectF knob = parts[9].boundingRect();
    EXPECT_NEAR(knob.center().x(), 50, 1e-6);
    EXPECT_NEAR(knob.center().y(), 22, 1e-6);
    EXPECT_NEAR(knob.width(), 9, 1e-6);
}

TEST(TransformHandleGeometryTests, HandlesLieOnWholeDevicePixels)
{
    // An item at an odd place and zoom: every square's edges, the stem and the
    // knob's centre fall on device pixels, within half a pixel of the exact spot.
    const CanvasViewMapping map{Viewport{{3.3, -7.1}, 1.37}, Size{400, 300}};
    const ItemLayout layout = layoutOf({100.3, 50.7}, {33.3, 21.1});
    QPainterPath exact;
    // Without a scale the path is not aligned to pixels, which makes it the reference for the
    // exact positions.
    addTransformHandles(exact, layout, map);
    const QList<QPolygonF> expected = exact.toSubpathPolygons();
    for (const double scale : {1.0, 2.0, 1.5, 3.0}) {
        SCOPED_TRACE(scale);
        QPainterPath path;
        addTransformHandles(path, layout, map, scale);
        const QList<QPolygonF> parts = path.toSubpathPolygons();
        ASSERT_EQ(parts.size(), expected.size());
        // Multiplying by the scale gives device pixels: at 1.5, a coordinate of 2 is pixel 3 and
        // passes, while 1 is 1.5 and fails.
        const auto onPixel = [&](double v) { return std::abs(v * scale - std::round(v * scale)) < 1e-6; };
        for (int i = 0; i < 9; ++i) { // the squares and the stem
            const QRectF box = parts[i].boundingRect();
            EXPECT_TRUE(onPixel(box.left()) && onPixel(box.top()) && onPixel(box.right()) && onPixel(box.bottom()))
                << i << ": " << box.left() << "," << box.top() << " " << box.width() << "×" << box.height();
            // One device pixel is 1 / scale view points, so the allowed shift is 1 at scale 1 and
            // 0.5 at scale 2.
            EXPECT_LE(std::abs(box.center().x() - expected[i].boundingRect().center().x()), 1 / scale + 1e-9);
            EXPECT_LE(std::abs(box.center().y() - expected[i].boundingRect().center().y()), 1 / scale + 1e-9);
        }
        const QRectF knob = parts[9].boundingRect();
        EXPECT_TRUE(onPixel(knob.center().x()) && onPixel(knob.center().y()));
    }
}

TEST(TransformHandlesTests, TheViewDrawsHandlesOnDevicePixels)
{
    CanvasHarness h({noteAt(1, 100.3, 100.7)}, Viewport{{0.4, 0.2}, 1.3});
    h.doc().setSelection({1});
    h.view.render();
    const double scale = h.view.backingScale();
    const QList<QPolygonF> parts = h.view.renderer().selectionLayer().path.toSubpathPolygons();
    // The outline and eight squares are read below, so the path must have at least these nine
    // parts.
    ASSERT_GE(parts.size(), 9);
    // After the outline come the eight squares; each has whole-pixel edges.
    for (int i = 1; i <= 8; ++i) {
        const QRectF box = parts[i].boundingRect();
        EXPECT_NEAR(box.width(), 9, 1e-9);
        EXPECT_NEAR(box.left() * scale, std::round(box.left() * scale), 1e-6) << i;
        EXPECT_NEAR(box.top() * scale, std::round(box.top() * scale), 1e-6) << i;
    }
}

// ---- The view

using namespace canvastest;

bool isNone(const BoardCanvasView& view)
{
    return std::holds_alternative<BoardCanvasView::Interaction::None>(view.gestures().interaction());
}

TEST(TransformHandlesTests, ResizeIsLiveAndRecordsOneEditAtTheEnd)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    h.doc().setSelection({1});
    // A full copy, so that the undo at the end is compared on all of the item and not just its
    // size.
    const BoardItem before = h.item(1);
    const auto revision = h.doc().revision();
    press(h.view, {150, 100}); // the right handle
    drag(h.view, {180, 100});
    drag(h.view, {200, 130});
    EXPECT_GT(h.doc().revision(), revision); // live steps
    // The live steps raise the revision but leave the undo stack alone until the release.
    EXPECT_EQ(h.undoCount(), 0u);
    // The right edge follows the pointer from 150 to 200, so the width is 150. A side handle
    // ignores the 30 points downwards. The left edge stays at 50, which puts the centre at (50 +
    // 200) / 2 = 125.
    EXPECT_EQ(h.doc().layout().layouts.at(1).size, (Size{150, 100}));
    EXPECT_EQ(h.center(1), (Point{125, 100}));
    release(h.view, {200, 130});
    EXPECT_EQ(h.undoCount(), 1u);
    EXPECT_TRUE(isNone(h.view));
    h.doc().undo();
    EXPECT_EQ(h.item(1), before);
}

TEST(TransformHandlesTests, ShiftKeepsTheAspectAndAltResizesFromTheCentre)
{
    {
        CanvasHarness h({noteAt(1, 100, 100, 100, 50)});
        h.doc().setSelection({1});
        dragPath(h.view, {{150, 100}, {180, 130}}, Qt::ShiftModifier);
        // 30 more in width gives 130, and the ratio of 2 to 1 makes the height 65. The left edge
        // stays at 50, so the centre moves to (50 + 180) / 2 = 115, while the height grows equally
        // above and below.
        EXPECT_EQ(h.doc().layout().layouts.at(1).size, (Size{130, 65}));
        EXPECT_EQ(h.center(1), (Point{115, 100}));
    }
    {
        CanvasHarness h({noteAt(1, 100, 100, 100, 50)});
        h.doc().setSelection({1});
        dragPath(h.view, {{150, 100}, {180, 130}}, Qt::AltModifier);
        // The opposite edge mirrors the pointer's 30, so the width grows by 60 and the centre does
        // not move.
        EXPECT_EQ(h.doc().layout().layouts.at(1).size, (Size{160, 50}));
        EXPECT_EQ(h.center(1), (Point{100, 100}));
    }
}

TEST(TransformHandlesTests, RotateTurnsTheTopTowardsThePointerAndSnapsWithShift)
{
    CanvasHarness h({noteAt(1, 300, 300)});
    h.doc().setSelection({1});
    press(h.view, {300, 222}); // the rotate knob, 28 points above the top edge
    ASSERT_TRUE(std::holds_alternative<BoardCanvasView::Interaction::Transform>(h.view.gestures().interaction()));
    // Directly right of the centre (300, 300), which is a quarter turn from straight up.
    drag(h.view, {400, 300});
    EXPECT_DOUBLE_EQ(h.item(1).rotation, 90);
    const double a = (52.0 - 90) * std::numbers::pi / 180;
    // The pointer is at 52 degrees, which Shift rounds to 45.
    drag(h.view, {300 + 100 * std::cos(a), 300 + 100 * std::sin(a)}, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(h.item(1).rotation, 45);
    release(h.view, {300, 200});
    EXPECT_EQ(h.undoCount(), 1u);
}

TEST(TransformHandlesTests, GroupRotateAndResize)
{
    {
        CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 300, 100)});
        h.doc().setSelection({1, 2});
        // The group box is (50, 50)–(350, 150): its knob is 28 above the middle of its top.
        press(h.view, {200, 22});
        ASSERT_TRUE(
            std::holds_alternative<BoardCanvasView::Interaction::GroupTransform>(h.view.gestures().interaction()));
        drag(h.view, {400, 100}); // a quarter turn clockwise
        release(h.view, {400, 100});
        EXPECT_DOUBLE_EQ(h.item(1).rotation, 90);
        EXPECT_DOUBLE_EQ(h.item(2).rotation, 90);
        // Note 1 starts 100 left of the box's centre (200, 100). A quarter turn clockwise takes it
        // to 100 above, at (200, 0), and it turns by 90 itself as well.
        EXPECT_NEAR(h.center(1).x, 200, 1e-9);
        EXPECT_NEAR(h.center(1).y, 0, 1e-9);
        EXPECT_EQ(h.undoCount(), 1u);
    }
    {
        CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 300, 100)});
        h.doc().setSelection({1, 2});
        dragPath(h.view, {{350, 100}, {650, 100}}); // the box's right handle: twice as wide
        // The box grows from 300 to 600 with its left edge fixed at 50, so widths and distances
        // from that edge double. Note 2 was 250 from it and ends at 50 + 500 = 550; the heights
        // stay the same.
        EXPECT_EQ(h.doc().layout().layouts.at(1).size, (Size{200, 100}));
        EXPECT_EQ(h.center(2), (Point{550, 100}));
        EXPECT_EQ(h.undoCount(), 1u);
        EXPECT_TRUE(h.view.renderer().guideLayer().path.isEmpty());
    }
}

TEST(TransformHandlesTests, AClickOnAHandleRecordsNothing)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    h.doc().setSelection({1});
    const bool dirty = h.doc().hasUnsavedChanges();
    // The top-left corner of the note. Without a drag between press and release there is no edit,
    // so neither the undo stack nor the unsaved flag may change.
    press(h.view, {50, 50});
    release(h.view, {50, 50});
    EXPECT_EQ(h.undoCount(), 0u);
    EXPECT_EQ(h.doc().hasUnsavedChanges(), dirty);
}

TEST(TransformHandlesTests, HandlePickRadiusOnTheView)
{
    CanvasHarness h({noteAt(1, 300, 300), noteAt(2, 700, 700)}, Viewport{{0, 0}, 2});
    h.doc().setSelection({1});
    // The top-left corner is at world (250, 250), view (500, 500).
    press(h.view, {492, 500});
    EXPECT_TRUE(std::holds_alternative<BoardCanvasView::Interaction::Transform>(h.view.gestures().interaction()));
    release(h.view, {492, 500});
    // 8.5 points from the corner is out of the handle's reach, and it is also left of the note's
    // edge at 500, so no item is hit.
    press(h.view, {491.5, 500}); // falls through to empty canvas
    EXPECT_TRUE(std::holds_alternative<BoardCanvasView::Interaction::Marquee>(h.view.gestures().interaction()));
    release(h.view, {491.5, 500});
}

TEST(TransformHandlesTests, ResizeSnapsOnlyWhileUnrotated)
{
    {
        CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 300, 300)});
        h.doc().setSelection({1});
        press(h.view, {150, 100});
        drag(h.view, {246, 100}); // 4 short of the other note's left edge at 250
        // The pointer alone would give a width of 196. Snapping pulls the edge from 246 to 250,
        // which makes it 200, and a guide is shown until the release.
        EXPECT_EQ(h.doc().layout().layouts.at(1).size.width, 200);
        EXPECT_FALSE(h.view.renderer().guideLayer().path.isEmpty());
        release(h.view, {246, 100});
        EXPECT_TRUE(h.view.renderer().guideLayer().path.isEmpty());
    }
    {
        BoardItem turned = noteAt(1, 100, 100);
        turned.rotation = 90;
        CanvasHarness h({turned, noteAt(2, 300, 300)});
        h.doc().setSelection({1});
        press(h.view, {100, 150}); // its right handle now faces down
        // Again 4 short of the other note, this time of its top edge at 250, but a rotated item
        // does not snap: the width is 100 + 96 = 196 and no guide appears.
        drag(h.view, {100, 246});
        EXPECT_EQ(h.doc().layout().layouts.at(1).size.width, 196);
        EXPECT_TRUE(h.view.renderer().guideLayer().path.isEmpty());
        release(h.view, {100, 246});
    }
}

TEST(TransformHandlesTests, SelectionDrawing)
{
    CanvasHarness h({frameAt(1, 300, 300, 200, 200), childOf(2, 1, 50, 50), noteAt(3, 700, 300)});
    // One item: its outline, eight squares, the stem and the knob.
    h.doc().setSelection({3});
    h.view.render();
    EXPECT_EQ(h.view.renderer().selectionLayer().path.toSubpathPolygons().size(), 11);
    // A frame with its own child: two outlines and no handles at all.
    h.doc().setSelection({1, 2});
    h.view.render();
    EXPECT_EQ(h.view.renderer().selectionLayer().path.toSubpathPolygons().size(), 2);
    // Two movable items: two outlines and the group box with its handles.
    h.doc().setSelection({1, 3});
    h.view.render();
    // The group box counts like a single item: its outline, eight squares, a stem and a knob.
    EXPECT_EQ(h.view.renderer().selectionLayer().path.toSubpathPolygons().size(), 2 + 11);
    // While dragged, the outline follows the pointer but the handles stay.
    h.doc().setSelection({3});
    // The press is at the note's centre, 50 from the nearest handle, so it starts a move and not a
    // resize.
    press(h.view, {700, 300});
    drag(h.view, {800, 300});
    const QRectF shown = h.view.renderer().selectionLayer().path.toSubpathPolygons().front().boundingRect();
    EXPECT_EQ(shown, QRectF(750, 250, 100, 100));
    const QRectF square = h.view.renderer().selectionLayer().path.toSubpathPolygons()[1].boundingRect();
    // The first square after the outline is the top-left one, still at the corner of the note's
    // old place, 50 left of and above (700, 300).
    EXPECT_EQ(square.center(), QPointF(650, 250));
    release(h.view, {800, 300});
}

TEST(TransformHandlesTests, SpaceHeldPansFromAHandle)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    h.doc().setSelection({1});
    // Space has to be down before the press, because the press picks the interaction. The point is
    // on the right handle, which would otherwise start a resize.
    keyPress(h.view, Qt::Key_Space);
    press(h.view, {150, 100});
    EXPECT_TRUE(std::holds_alternative<BoardCanvasView::Interaction::Pan>(h.view.gestures().interaction()));
    release(h.view, {150, 100});
    keyRelease(h.view, Qt::Key_Space);
}

} // namespace
} // namespace zuvo
