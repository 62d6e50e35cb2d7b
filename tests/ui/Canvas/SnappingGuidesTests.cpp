#include "CanvasHarness.h"

#include "ui/Canvas/Editing/DragSnapping.h"
#include "ui/Canvas/CanvasRenderer.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using namespace canvastest;

// ---- Snapping kernel

TEST(DragSnappingTests, CandidatesAreOtherItemsBoxesInIdOrder)
{
    BoardItem turned = noteAt(7, 500, 500, 100, 50);
    turned.rotation = 90;
    auto doc = documentWith({noteAt(9, 0, 0), turned, noteAt(3, 200, 0), connectorBetween(4, 9, 3),
                             frameAt(5, 1000, 1000, 400, 300), childOf(6, 5, 100, 100)});
    const std::vector<Rect> candidates = snapCandidates(doc->state(), {9, 6}, Rect(0, 0, 1, 1));
    ASSERT_EQ(candidates.size(), 3u); // 3, 5, 7: the connector and the excluded ids are left out
    EXPECT_EQ(candidates[0], Rect(150, -50, 100, 100));
    EXPECT_EQ(candidates[1], Rect(800, 850, 400, 300));
    EXPECT_EQ(candidates[2], Rect(475, 450, 50, 100)); // a rotated item snaps by its bounding box
    EXPECT_TRUE(snapCandidates(documentWith({})->state(), {}, Rect::null()).empty());
}

TEST(DragSnappingTests, ThresholdIsSixViewPoints)
{
    const std::vector<Rect> candidates{Rect(0, 200, 100, 100)};
    const Rect moving(10, 0, 100, 100); // its left edge is 10 right of the candidate's
    struct Case {
        double zoom;
        double rawX;
        double snappedX;
    };
    // At zoom 2 the snap distance is 3 world units, at zoom 0.5 it is 12.
    for (const Case c :
         {Case{1, -5, -10}, Case{1, -3, -3}, Case{2, -7.5, -10}, Case{2, -5, -5}, Case{0.5, 1, -10}, Case{0.5, 3, 3}}) {
        const SnappedDrag snapped = snapDrag(candidates, moving, {c.rawX, 37}, c.zoom);
        EXPECT_DOUBLE_EQ(snapped.delta.x, c.snappedX) << c.zoom << " " << c.rawX;
        EXPECT_DOUBLE_EQ(snapped.delta.y, 37);
        EXPECT_EQ(snapped.guides.empty(), c.snappedX == c.rawX);
    }
}

TEST(DragSnappingTests, LeftEdgesAlignWithAGuideSpanningBothItems)
{
    const std::vector<Rect> candidates{Rect(0, 200, 100, 100)};
    const SnappedDrag snapped = snapDrag(candidates, Rect(10, 0, 100, 100), {-6, 0}, 1);
    EXPECT_EQ(snapped.delta, (Point{-10, 0}));
    ASSERT_FALSE(snapped.guides.empty());
    EXPECT_EQ(snapped.guides.front(), (SnapGuide{SnapGuide::Axis::vertical, 0, 0, 300}));
    // Without a moving rectangle the raw delta passes through.
    EXPECT_EQ(snapDrag(candidates, Rect::null(), {-6, 0}, 1), (SnappedDrag{{-6, 0}, {}}));
}

TEST(DragSnappingTests, GuidePathInViewCoordinates)
{
    const CanvasViewMapping map{Viewport{{10, 20}, 2}, Size{800, 600}};
    const QPainterPath path = guidePath(
        {SnapGuide{SnapGuide::Axis::vertical, 30, 20, 70}, SnapGuide{SnapGuide::Axis::horizontal, 40, 10, 60}}, map);
    ASSERT_EQ(path.elementCount(), 4);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(40, 0));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(40, 100));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(0, 40));
    EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(100, 40));
}

// ---- The view

using namespace canvastest;

TEST(SnappingGuidesTests, ANoteSnapsOntoAnotherNotesLeftEdgeWithAGuide)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 300, 400)});
    press(h.view, {100, 100});
    drag(h.view, {296, 130}); // its left edge comes within 4 points of the other note's
    EXPECT_EQ(h.view.dragDelta(), (Point{200, 30}));
    const QRectF guide = h.view.renderer().guideLayer().path.boundingRect();
    EXPECT_EQ(guide, QRectF(250, 80, 100, 370)); // the three vertical lines, spanning both notes
    release(h.view, {296, 130});
    EXPECT_TRUE(h.view.renderer().guideLayer().path.isEmpty());
    EXPECT_EQ(h.center(1), (Point{300, 130}));
}

TEST(SnappingGuidesTests, TheThresholdFollowsTheZoom)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 300, 400)}, Viewport{{0, 0}, 2});
    press(h.view, h.at({100, 100}));
    drag(h.view, h.at({296, 130})); // 4 world units are 8 view points at zoom 2
    EXPECT_EQ(h.view.dragDelta(), (Point{196, 30}));
    drag(h.view, h.at({297.5, 130}));
    EXPECT_EQ(h.view.dragDelta(), (Point{200, 30}));
    release(h.view, h.at({297.5, 130}));
}

TEST(SnappingGuidesTests, AFrameNeverSnapsToItsChildrenNorAnythingToAConnector)
{
    CanvasHarness h({frameAt(1, 300, 300, 200, 200), childOf(2, 1, 122, 100, 50, 50), noteAt(3, 900, 900),
                     freeConnector(4, {421, 0}, {421, 800})});
    press(h.view, {300, 201}); // on the frame's border
    // Moved by 18, the frame's centre line comes 4 from its child's and its right edge
    // 3 from the connector.
    drag(h.view, {318, 201});
    EXPECT_EQ(h.view.dragDelta(), (Point{18, 0}));
    EXPECT_TRUE(h.view.renderer().guideLayer().path.isEmpty());
    release(h.view, {318, 201});
}

TEST(SnappingGuidesTests, FarFromEverythingTheRawDeltaMovesWithoutGuides)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 700, 700)});
    dragPath(h.view, {{100, 100}, {133, 117}});
    EXPECT_EQ(h.center(1), (Point{133, 117}));
    EXPECT_TRUE(h.view.renderer().guideLayer().path.isEmpty());
}

} // namespace
} // namespace zuvo
