/*
 * Sends synthetic mouse, key and focus events to a canvas view and checks what they do to the
 * selection, the board and the undo history. A press picks a gesture from what lies under it and
 * the keys held; moving items is only previewed until the release writes it as one edit. Later
 * tests break that order with a second press, a lost release, lost focus or a board swapped
 * mid-gesture, and check that the view goes idle without a stray edit.
 */
#include "CanvasHarness.h"

#include "ui/Canvas/Layers/ShapeLayer.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/CanvasTestSupport.h"
#include "ui/Canvas/CanvasPointerGestures.h"

#include <QApplication>
#include <QFocusEvent>

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using namespace canvastest;

// The gesture state is a variant; its None alternative means that no gesture is running.
bool isNone(const BoardCanvasView& view)
{
    return std::holds_alternative<BoardCanvasView::Interaction::None>(view.gestures().interaction());
}

void loseFocus(QWidget& widget)
{
    // sendEvent delivers the event before it returns, so the caller's next check already sees the
    // gesture ended, without a real window losing activation.
    QFocusEvent event(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&widget, &event);
}

TEST(CanvasPointerTests, ClickSelectsOnlyThatItemAndRecordsNothing)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 400, 100)});
    // Note 2 starts out selected, so the click has to replace the selection and not merely fill an
    // empty one.
    h.doc().setSelection({2});
    const auto revision = h.doc().revision();
    press(h.view, {100, 100});
    release(h.view, {100, 100});
    EXPECT_EQ(h.doc().selection(), (IDSet{1}));
    EXPECT_EQ(h.doc().revision(), revision);
    EXPECT_EQ(h.undoCount(), 0u);
    EXPECT_TRUE(isNone(h.view));
}

TEST(CanvasPointerTests, DragMoveTouchesTheDocumentOnlyAtReleaseAsOneEdit)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 600, 600), connectorBetween(3, 1, 2)});
    const BoardItem before = h.item(1);
    const auto revision = h.doc().revision();
    press(h.view, {100, 100});
    // Five moves add up to (5 * 20, 5 * 7) = (100, 35), which takes the note from (100, 100) to
    // (200, 135).
    for (int step = 1; step <= 5; ++step)
        drag(h.view, {100.0 + 20 * step, 100.0 + 7 * step});
    // An unchanged revision after five moves shows that the preview lives in the view and not in
    // the document.
    EXPECT_EQ(h.doc().revision(), revision);
    EXPECT_EQ(h.view.dragDelta(), (Point{100, 35}));
    EXPECT_TRUE(h.view.dragIDs().contains(1));
    // The layer is drawn at the dragged place and the attached connector follows.
    EXPECT_EQ(canvastest::viewPosition(h.view, *h.view.renderer().itemLayers().at(1)), QPointF(200, 135));
    EXPECT_TRUE(h.view.renderer().connectorLayers().contains(3));
    release(h.view, {200, 135});
    EXPECT_EQ(h.doc().revision(), revision + 1);
    EXPECT_EQ(h.center(1), (Point{200, 135}));
    EXPECT_EQ(h.undoCount(), 1u);
    EXPECT_TRUE(h.view.dragIDs().empty());
    EXPECT_EQ(h.view.dragDelta(), Point{});
    h.doc().undo();
    // The whole item is compared, not just its centre, so another field left changed by the edit
    // would show too.
    EXPECT_EQ(h.item(1), before);
}

TEST(CanvasPointerTests, MultiSelectionDragsAllRootsAndTheirContents)
{
    CanvasHarness h({frameAt(1, 300, 300, 200, 200), childOf(2, 1, 50, 50), noteAt(3, 700, 300)});
    h.doc().setSelection({1, 3});
    press(h.view, {700, 300}); // on one item of the selection: the selection stays
    EXPECT_EQ(h.doc().selection(), (IDSet{1, 3}));
    drag(h.view, {730, 310});
    // Item 2 is not selected itself; it joins the dragged ids through its frame.
    EXPECT_TRUE(h.view.dragIDs().contains(2));
    release(h.view, {730, 310});
    // Both roots move by (30, 10), the pointer's way from (700, 300) to (730, 310).
    EXPECT_EQ(h.center(1), (Point{330, 310}));
    EXPECT_EQ(h.center(3), (Point{730, 310}));
    EXPECT_EQ(h.item(2).position, ItemPosition::parent(50, 50)); // it follows its frame
    EXPECT_EQ(h.undoCount(), 1u);
}

TEST(CanvasPointerTests, ShiftClickTogglesOneItem)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 400, 100), noteAt(3, 700, 100)});
    h.doc().setSelection({1, 2});
    // Item 2 is in the selection, so Shift takes it out; the second click finds item 3 outside and
    // adds it.
    press(h.view, {400, 100}, Qt::ShiftModifier);
    release(h.view, {400, 100}, Qt::ShiftModifier);
    EXPECT_EQ(h.doc().selection(), (IDSet{1}));
    press(h.view, {700, 100}, Qt::ShiftModifier);
    release(h.view, {700, 100}, Qt::ShiftModifier);
    EXPECT_EQ(h.doc().selection(), (IDSet{1, 3}));
}

TEST(CanvasPointerTests, MarqueeFollowsTheRectangleLive)
{
    // Note 1 is 50 wide and high around (100, 100), so it spans 75 to 125 both ways. The first
    // rectangle ends at y = 120 and still catches it: an item need not lie wholly inside.
    CanvasHarness h({noteAt(1, 100, 100, 50, 50), noteAt(2, 300, 100, 50, 50), noteAt(3, 100, 500, 50, 50)});
    h.doc().setSelection({3});
    press(h.view, {20, 20});
    EXPECT_TRUE(h.doc().selection().empty()); // cleared at once
    drag(h.view, {320, 120});
    EXPECT_EQ(h.doc().selection(), (IDSet{1, 2}));
    EXPECT_EQ(h.view.renderer().marqueeLayer().path.boundingRect(), QRectF(20, 20, 300, 100));
    drag(h.view, {120, 120}); // shrinks back over the first note only
    EXPECT_EQ(h.doc().selection(), (IDSet{1}));
    release(h.view, {120, 120});
    EXPECT_TRUE(h.view.renderer().marqueeLayer().path.isEmpty());
    EXPECT_EQ(h.undoCount(), 0u);

    // With Shift the earlier selection stays and the caught items join it.
    h.doc().setSelection({3});
    // Starting at x = 250 misses note 1, whose right edge is at 125, so only note 2 joins note 3.
    dragPath(h.view, {{250, 20}, {320, 120}}, Qt::ShiftModifier);
    EXPECT_EQ(h.doc().selection(), (IDSet{2, 3}));
}

TEST(CanvasPointerTests, DraggingANoteIntoAFrameAndOutAgainReparentsIt)
{
    // The frame spans x 300 to 700 and y 250 to 550, so the drop at (450, 350) lands inside it and
    // the one at (900, 750) outside.
    CanvasHarness h({frameAt(1, 500, 400, 400, 300), noteAt(2, 100, 100, 50, 50)});
    dragPath(h.view, {{100, 100}, {300, 300}, {450, 350}});
    ASSERT_EQ(h.item(2).parent, std::optional<std::int64_t>(1));
    EXPECT_EQ(h.item(2).position, ItemPosition::parent(150, 100)); // from the frame's top-left (300, 250)
    EXPECT_EQ(h.doc().board().items.back().id, 2);
    dragPath(h.view, {{450, 350}, {900, 750}});
    EXPECT_FALSE(h.item(2).parent);
    EXPECT_EQ(h.item(2).position, ItemPosition::canvas(900, 750));
    // Each drop is one undo step that holds both the move and the change of parent, so a single
    // undo puts the note back in its frame.
    EXPECT_EQ(h.undoCount(), 2u);
    h.doc().undo();
    EXPECT_EQ(h.item(2).parent, std::optional<std::int64_t>(1));
}

TEST(CanvasPointerTests, SpaceHeldPansInsteadOfSelecting)
{
    // At zoom 2 the note's centre (100, 100) appears at (200, 200) in the view, which is where the
    // press goes.
    CanvasHarness h({noteAt(1, 100, 100)}, Viewport{{0, 0}, 2});
    keyPress(h.view, Qt::Key_Space);
    press(h.view, {200, 200}); // over the note
    EXPECT_TRUE(std::holds_alternative<BoardCanvasView::Interaction::Pan>(h.view.gestures().interaction()));
    EXPECT_TRUE(h.doc().selection().empty());
    drag(h.view, {220, 180});
    keyRelease(h.view, Qt::Key_Space); // the pan lasts until the button is released
    drag(h.view, {240, 160});
    // The pointer went (40, -40) in view pixels, which is (20, -20) on the board at zoom 2. The
    // origin moves the opposite way, so that the board follows the pointer.
    EXPECT_EQ(h.view.viewport().origin, (Point{-20, 20}));
    release(h.view, {240, 160});
    EXPECT_TRUE(isNone(h.view));
    EXPECT_EQ(h.undoCount(), 0u);
}

TEST(CanvasPointerTests, PressOnAConnectorAloneSelectsItWithoutADrag)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 500, 100), connectorBetween(3, 1, 2)});
    // This is the middle of the straight line between the two notes, clear of both.
    press(h.view, {300, 100});
    EXPECT_EQ(h.doc().selection(), (IDSet{3}));
    EXPECT_TRUE(isNone(h.view));
    drag(h.view, {320, 140});
    release(h.view, {320, 140});
    EXPECT_EQ(h.undoCount(), 0u);
}

TEST(CanvasPointerTests, DoubleClickOnEmptyCanvasStartsAMarquee)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    press(h.view, {500, 500});
    release(h.view, {500, 500});
    // The button counts as still down after the double click, so the marquee runs until the
    // release below.
    doubleClick(h.view, {500, 500});
    EXPECT_TRUE(std::holds_alternative<BoardCanvasView::Interaction::Marquee>(h.view.gestures().interaction()));
    release(h.view, {500, 500});
}

TEST(CanvasPointerTests, DoubleClickOnANoteOpensTheTextEditor)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    press(h.view, {100, 100});
    release(h.view, {100, 100});
    doubleClick(h.view, {100, 100});
    ASSERT_NE(h.view.textEditor(), nullptr);
    // The double click opens the editor in place of a drag, so the release that follows has no
    // gesture to finish and records nothing.
    EXPECT_TRUE(isNone(h.view));
    release(h.view, {100, 100});
    EXPECT_EQ(h.undoCount(), 0u);
}

// ---- Interrupted gestures

TEST(CanvasPointerTests, ASecondPressEndsTheFirstGestureWithItsOneEdit)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 600, 100)});
    press(h.view, {100, 100});
    drag(h.view, {150, 130});
    press(h.view, {600, 100}); // the first release was lost
    // The first drag is written where its last move left the note, not at the point of the new
    // press.
    EXPECT_EQ(h.center(1), (Point{150, 130}));
    EXPECT_EQ(h.undoCount(), 1u);
    EXPECT_EQ(h.doc().selection(), (IDSet{2}));
    EXPECT_TRUE(std::holds_alternative<BoardCanvasView::Interaction::Drag>(h.view.gestures().interaction()));
    release(h.view, {600, 100});
    // The second drag never moved, so its release adds no undo step.
    EXPECT_EQ(h.undoCount(), 1u);
    EXPECT_TRUE(h.view.dragIDs().empty());
}

TEST(CanvasPointerTests, AMoveWithoutTheButtonEndsAGestureWhoseReleaseWasLost)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    press(h.view, {100, 100});
    drag(h.view, {140, 100});
    // A move with no button held shows that the release went missing. The drag ends at its last
    // held position, (140, 100), and this point is ignored.
    drag(h.view, {300, 300}, Qt::NoModifier, Qt::NoButton);
    EXPECT_TRUE(isNone(h.view));
    EXPECT_EQ(h.center(1), (Point{140, 100}));
    EXPECT_EQ(h.undoCount(), 1u);
    EXPECT_TRUE(h.view.renderer().guideLayer().path.isEmpty());
}

TEST(CanvasPointerTests, LosingTheFocusMidGestureEndsItCleanly)
{
    // A drag-move: its one edit, no preview left behind.
    {
        CanvasHarness h({noteAt(1, 100, 100)});
        press(h.view, {100, 100});
        drag(h.view, {130, 100});
        loseFocus(h.view);
        EXPECT_TRUE(isNone(h.view));
        EXPECT_TRUE(h.view.dragIDs().empty());
        EXPECT_EQ(h.center(1), (Point{130, 100}));
        // The pointer goes on after the focus is lost; neither this move nor the release may
        // revive the drag.
        drag(h.view, {400, 400});
        release(h.view, {400, 400});
        EXPECT_EQ(h.center(1), (Point{130, 100}));
        EXPECT_EQ(h.undoCount(), 1u);
    }
    // A resize: the snapshot is closed with one edit.
    {
        CanvasHarness h({noteAt(1, 100, 100)});
        h.doc().setSelection({1});
        press(h.view, {150, 100}); // the right handle
        drag(h.view, {200, 100});
        loseFocus(h.view);
        EXPECT_FALSE(h.doc().transformBase());
        EXPECT_EQ(h.undoCount(), 1u);
        drag(h.view, {260, 100});
        release(h.view, {260, 100});
        // The note was 100 wide and its right edge went from 150 to 200, which gives 150. Had the
        // later move to 260 counted, the width would be 210.
        EXPECT_EQ(h.doc().layout().layouts.at(1).size.width, 150);
        EXPECT_EQ(h.undoCount(), 1u);
    }
    // A marquee: the outline goes.
    {
        CanvasHarness h({noteAt(1, 100, 100)});
        press(h.view, {400, 400});
        drag(h.view, {500, 500});
        loseFocus(h.view);
        EXPECT_TRUE(isNone(h.view));
        EXPECT_TRUE(h.view.renderer().marqueeLayer().path.isEmpty());
    }
}

TEST(CanvasPointerTests, ABoardLoadedUnderAGestureIsLeftAlone)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    // The second board has a note with the same id at the same place, so a drag that outlived the
    // load would find an item to move.
    auto other = documentWith({noteAt(1, 100, 100)});
    press(h.view, {100, 100});
    drag(h.view, {150, 100});
    h.view.load(other.get(), AssetStore{});
    h.view.setViewport(Viewport{{0, 0}, 1});
    drag(h.view, {200, 100});
    release(h.view, {200, 100});
    EXPECT_TRUE(isNone(h.view));
    EXPECT_TRUE(h.view.dragIDs().empty());
    EXPECT_EQ(other->layout().layouts.at(1).center, (Point{100, 100}));
    EXPECT_FALSE(other->history().canUndo());
    // The first board's note has not moved either: loading drops the drag instead of writing it.
    EXPECT_EQ(h.center(1), (Point{100, 100}));
    // The second document is declared after the harness and so destroyed before it; the view has
    // to let go of it first.
    h.view.load(nullptr, AssetStore{});
}

TEST(CanvasPointerTests, WithoutADocumentPressesDoNothing)
{
    // The controller is declared before the view, so it outlives the view that points to it.
    CanvasController controller;
    BoardCanvasView view;
    view.resize(400, 300);
    view.setController(&controller);
    press(view, {10, 10});
    drag(view, {50, 50});
    release(view, {50, 50});
    EXPECT_TRUE(isNone(view));
}

} // namespace
} // namespace zuvo
