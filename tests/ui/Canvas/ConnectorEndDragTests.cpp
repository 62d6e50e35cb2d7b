/*
 * Checks how the ends of a selected connector are found, highlighted and dragged. The first tests
 * call the geometry functions directly, with positions in board coordinates and a zoom. The later
 * ones send presses, drags and releases to a view and read its current interaction, the highlight
 * layer and the document. A drag changes the document while it runs, but the undo step is recorded
 * only on release.
 */
#include "CanvasHarness.h"

#include "ui/Canvas/Editing/ConnectorHandles.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/CanvasPointerGestures.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using namespace canvastest;

// ---- Knobs and highlight

TEST(ConnectorHandleTests, KnobsSitAtTheStoredEnds)
{
    auto doc = documentWith(
        {noteAt(1, 0, 0), noteAt(2, 300, 0), connectorBetween(3, 1, 2), freeConnector(4, {10, 20}, {30, 40})});
    const auto ends = storedConnectorEnds(doc->state(), 3);
    // The notes are centred on x 0 and 300, and the connector meets their facing sides 50 from
    // each centre, at 50 and 250.
    ASSERT_TRUE(ends);
    EXPECT_EQ(ends->start.point, (Point{50, 0}));
    EXPECT_EQ(ends->end.point, (Point{250, 0}));
    EXPECT_EQ(storedConnectorEnds(doc->state(), 4)->end.point, (Point{30, 40}));
    EXPECT_FALSE(storedConnectorEnds(doc->state(), 1)); // not a connector
    EXPECT_FALSE(storedConnectorEnds(doc->state(), 99));
}

TEST(ConnectorHandleTests, PickRadiusIsNineViewPointsAndTheEndWins)
{
    // The radius is fixed on screen, so in board units it is 9 / zoom: 18 at zoom 0.5 and 2.25 at
    // zoom 4.
    const ConnectorEnds ends{{{0, 0}, {}}, {{100, 0}, {}}};
    for (const double zoom : {0.5, 1.0, 4.0}) {
        EXPECT_EQ(endpointAt(ends, {100 + 9 / zoom, 0}, zoom), ConnectorSide::end) << zoom;
        EXPECT_FALSE(endpointAt(ends, {100 + 9.5 / zoom, 0}, zoom)) << zoom;
        EXPECT_EQ(endpointAt(ends, {0, -9 / zoom}, zoom), ConnectorSide::start) << zoom;
    }
    const ConnectorEnds tiny{{{0, 0}, {}}, {{4, 0}, {}}};
    // The point is 1 from the start and 3 from the end, within reach of both. The end is chosen
    // although the start is nearer.
    EXPECT_EQ(endpointAt(tiny, {1, 0}, 1), ConnectorSide::end);
}

TEST(ConnectorHandleTests, HighlightOutlinesTheRotatedTargetWithAFixedSizeCircle)
{
    ItemLayout layout;
    layout.center = {100, 100};
    layout.size = {100, 50};
    layout.rotation = 90;
    const CanvasViewMapping map{Viewport{{0, 0}, 2}, Size{800, 600}};
    // The anchor is a fraction of the unrotated box, so {1, 0.5} is the middle of its right side.
    // The rotation applies afterwards, and then the mapping doubles the result for the view.
    const QPainterPath path = attachHighlightPath(layout, {1, 0.5}, map);
    const QList<QPolygonF> parts = path.toSubpathPolygons();
    ASSERT_EQ(parts.size(), 2);
    // Turned a quarter, the 100 × 50 box spans 50 wide and 100 high.
    const QRectF outline = parts[0].boundingRect();
    EXPECT_NEAR(outline.left(), 150, 1e-6);
    EXPECT_NEAR(outline.top(), 100, 1e-6);
    EXPECT_NEAR(outline.width(), 100, 1e-6);
    EXPECT_NEAR(outline.height(), 200, 1e-6);
    // The right-middle anchor now faces down: world (100, 150), view (200, 300).
    const QRectF circle = parts[1].boundingRect();
    EXPECT_NEAR(circle.center().x(), 200, 1e-6);
    EXPECT_NEAR(circle.center().y(), 300, 1e-6);
    // The circle is 14 across in view units; unlike the outline, it isn't doubled by the zoom.
    EXPECT_NEAR(circle.width(), 14, 1e-6);
}

// ---- The view

using namespace canvastest;

bool isEndpoint(const BoardCanvasView& view)
{
    return std::holds_alternative<BoardCanvasView::Interaction::Endpoint>(view.gestures().interaction());
}

TEST(ConnectorEndDragTests, AKnobIsTakenWithinNineViewPoints)
{
    for (const double zoom : {0.5, 1.0, 2.0}) {
        CanvasHarness h({freeConnector(1, {100, 100}, {300, 100})}, Viewport{{0, 0}, zoom});
        h.doc().setSelection({1});
        // The offset is added after the mapping to the view, so it is 9 view points at each zoom.
        press(h.view, h.at({300, 100}) + QPointF(9, 0));
        EXPECT_TRUE(isEndpoint(h.view)) << zoom;
        // Each press is released before the next, so the second check starts without a gesture in
        // progress.
        release(h.view, h.at({300, 100}) + QPointF(9, 0));
        press(h.view, h.at({300, 100}) + QPointF(9.5, 0));
        EXPECT_FALSE(isEndpoint(h.view)) << zoom;
        release(h.view, h.at({300, 100}) + QPointF(9.5, 0));
    }
}

TEST(ConnectorEndDragTests, DraggingAnEndAttachesItLiveAndRecordsOneEdit)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 500, 100), noteAt(3, 500, 500), connectorBetween(4, 1, 2)});
    h.doc().setSelection({4});
    // A full copy, compared after the undo to show that the old attachment comes back along with
    // the position.
    const BoardItem before = h.item(4);
    press(h.view, {450, 100}); // the end on the second note's left side
    ASSERT_TRUE(isEndpoint(h.view));
    // There is no note at this point, so the end comes loose and no highlight is shown.
    drag(h.view, {700, 300});
    EXPECT_TRUE(h.view.renderer().attachLayer().path.isEmpty());
    EXPECT_FALSE(h.item(4).connector->end.attachedItem);
    // This is inside the third note, 10 left of and 20 above its centre, so the end attaches
    // before the button is released.
    drag(h.view, {490, 480});
    EXPECT_FALSE(h.view.renderer().attachLayer().path.isEmpty());
    EXPECT_EQ(h.item(4).connector->end.attachedItem, std::optional<std::int64_t>(3));
    // The document already shows the new attachment, yet nothing can be undone until the release.
    EXPECT_EQ(h.undoCount(), 0u);
    release(h.view, {490, 480});
    EXPECT_TRUE(h.view.renderer().attachLayer().path.isEmpty());
    EXPECT_EQ(h.undoCount(), 1u);
    EXPECT_EQ(h.item(4).connector->end.attachedItem, std::optional<std::int64_t>(3));
    h.doc().undo();
    EXPECT_EQ(h.item(4), before);
}

TEST(ConnectorEndDragTests, ReleasingWithoutMovingRecordsNothing)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 500, 100), connectorBetween(3, 1, 2)});
    h.doc().setSelection({3});
    press(h.view, {150, 100});
    ASSERT_TRUE(isEndpoint(h.view));
    release(h.view, {150, 100});
    EXPECT_EQ(h.undoCount(), 0u);
    // The state held for the drag must be cleared even when the drag changed nothing.
    EXPECT_FALSE(h.doc().endpointBase());
}

TEST(ConnectorEndDragTests, KnobsOnlyForOneSelectedConnectorAndNotWhileSpaceIsHeld)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 500, 100), connectorBetween(3, 1, 2)});
    h.doc().setSelection({3});
    h.view.render();
    // The connector's line and one circle per end.
    EXPECT_EQ(h.view.renderer().selectionLayer().path.toSubpathPolygons().size(), 3);

    keyPress(h.view, Qt::Key_Space);
    // The point lies on the start knob, but with Space held the press pans instead.
    press(h.view, {150, 100});
    EXPECT_TRUE(std::holds_alternative<BoardCanvasView::Interaction::Pan>(h.view.gestures().interaction()));
    release(h.view, {150, 100});
    // Space must be up again, or it alone could explain why the next press takes no knob.
    keyRelease(h.view, Qt::Key_Space);

    h.doc().setSelection({1, 3});
    h.view.render();
    // The end knob would be taken here if the connector were the only item selected.
    press(h.view, {450, 100});
    EXPECT_FALSE(isEndpoint(h.view));
    release(h.view, {450, 100});
}

} // namespace
} // namespace zuvo
