/*
 * Checks the gestures that resize and rotate board items, alone or as a group, on a document built
 * from a small board. A gesture runs from beginTransform or beginGroupTransform through its steps
 * to the matching end call. Steps change the board at once, but they are worked out from the
 * snapshot taken at the beginning, so a later step replaces an earlier one instead of adding to
 * it. The undo entry and the unsaved mark appear at the end call, and only if the board then
 * differs from its start.
 */
#include "BoardDocumentFixtures.h"

#include "core/Document/Layout/FiniteItem.h"
#include "core/Document/Gestures/ResizeMaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zuvo;
using namespace zuvo::documenttest;

namespace {

// Works on its own copy, so it can wrap an item inside a board's item list.
BoardItem turned(BoardItem item, double rotation)
{
    item.rotation = rotation;
    return item;
}

// Centres that come out of sine and cosine can be a rounding error away from round numbers, so
// they are compared with a tolerance.
void expectNear(Point actual, Point expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

} // namespace

TEST(Transform, SingleItemGestureRecordsOneEdit)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0, 100, 50), noteAt(2, 500, 0)}));
    const Board original = doc->board();
    doc->beginTransform(1);
    ASSERT_TRUE(doc->transformBase());
    for (double x : {60.0, 70.0, 80.0}) {
        // Measured against the snapshot, not the item as last resized. The left edge stays at -50,
        // so x = 80 gives width 80 + 50 = 130 and centre (80 - 50) / 2 = 15. The pointer's y of 30
        // has no effect with the right handle.
        const auto r = resizeRotated(doc->transformBase()->layout, ResizeHandle::right, {}, {x, 30}, 8);
        doc->resizeItem(1, r.center, r.size);
    }
    EXPECT_EQ(doc->item(1)->size, (ItemSize{130, 50}));
    EXPECT_EQ(doc->item(1)->position, ItemPosition::canvas(15, 0));
    // The board has changed, but a half-finished drag must not be scheduled for saving or reach
    // the history.
    EXPECT_FALSE(doc->hasUnsavedChanges());
    EXPECT_FALSE(doc.timer->isPending());
    EXPECT_FALSE(doc->history().canUndo());

    doc->rotateItem(1, 45); // a rotation step in the same gesture starts from the snapshot too
    EXPECT_EQ(doc->item(1)->size, (ItemSize{100, 50}));
    EXPECT_EQ(doc->item(1)->rotation, 45);
    doc->endTransform(2); // another id: the gesture goes on
    EXPECT_TRUE(doc->transformBase());
    doc->endTransform(1);
    EXPECT_FALSE(doc->transformBase());
    // Three resizes and a rotation make one undo entry.
    EXPECT_EQ(doc->history().undoStack.size(), 1u);
    EXPECT_TRUE(doc->hasUnsavedChanges());
    doc->undo();
    EXPECT_EQ(doc->board(), original);
    doc->redo();
    EXPECT_EQ(doc->item(1)->rotation, 45);
}

TEST(Transform, AClickOrAReturnToTheStartRecordsNothing)
{
    BoardItem scaled = noteAt(1, 0, 0, 100, 50);
    scaled.scale = 1.0 / 3; // world sizes that do not divide back exactly
    TestDocument doc(boardWith({scaled, noteAt(2, 500, 0), noteAt(3, 900, 0)}));
    doc->beginTransform(1);
    doc->endTransform(1);
    doc->beginTransform(1);
    const auto base = doc->transformBase()->layout;
    // Goes away from the start and back. The stored size must return exactly: a rounding error
    // left by dividing the world size by 1/3 would count as an edit.
    doc->resizeItem(1, {5, 5}, {20, 20});
    doc->resizeItem(1, base.center, base.size);
    doc->rotateItem(1, 0);
    doc->endTransform(1);

    doc->setSelection({2, 3});
    doc->beginGroupTransform();
    const Rect box = doc->groupBase()->box;
    doc->resizeGroup(box, Rect(box.minX(), box.minY(), box.width() * 2, box.height()));
    doc->resizeGroup(box, box);
    doc->rotateGroup(box.center(), 0);
    doc->endGroupTransform();

    EXPECT_FALSE(doc->history().canUndo());
    EXPECT_FALSE(doc->hasUnsavedChanges());
    EXPECT_FALSE(doc.timer->isPending());
}

TEST(Transform, WhatCanBeTransformed)
{
    BoardItem image = canvasItem(4, QStringLiteral("image"), 900, 0);
    image.size.reset();
    image.image = ImageResource{QStringLiteral("r"), QStringLiteral("b"), std::nullopt, 100.0, 100.0};
    TestDocument doc(boardWith({frameAt(1, 0, 0, 400, 200), childOf(2, 1, 100, 100), noteAt(3, 600, 0), image,
                                connectorBetween(5, 3, 4), noteAt(6, 1200, 0)}));
    EXPECT_TRUE(doc->canTransform(1));
    EXPECT_FALSE(doc->canTransform(4)); // no stored size
    EXPECT_FALSE(doc->canTransform(5));
    EXPECT_FALSE(doc->canTransform(42));

    // A group needs at least two items, and one unsuitable member empties the whole list instead
    // of being left out: here a connector, then a frame picked together with its own child.
    doc->setSelection({3, 6});
    EXPECT_EQ(doc->transformableSelection(), (std::vector<std::int64_t>{3, 6}));
    doc->setSelection({3, 6, 5});
    EXPECT_TRUE(doc->transformableSelection().empty());
    doc->setSelection({1, 2});
    EXPECT_TRUE(doc->transformableSelection().empty());
    EXPECT_FALSE(doc->groupBounds());
    doc->setSelection({3});
    EXPECT_TRUE(doc->transformableSelection().empty());
    doc->setSelection({3, 4});
    // Beginning on an unsuitable selection starts no gesture, so groupBase must be checked before
    // its box is read.
    doc->beginGroupTransform();
    EXPECT_FALSE(doc->groupBase());
}

TEST(Transform, GroupResizeStretchesCentresAndSizes)
{
    TestDocument doc(boardWith(
        {noteAt(1, 25, 50, 50, 100), turned(noteAt(2, 75, 50, 50, 100), 30), turned(noteAt(3, 50, 150, 40, 20), 90)}));
    const Board original = doc->board();
    doc->setSelection({1, 2, 3});
    const Rect box = *doc->groupBounds();
    doc->beginGroupTransform();
    const Rect wider(box.minX(), box.minY(), box.width() * 2, box.height());
    doc->resizeGroup(box, wider);

    EXPECT_EQ(doc->item(1)->size, (ItemSize{100, 100}));
    // At 30 degrees the stretch lies along neither side, and an exact stretch would turn the
    // rectangle into a parallelogram. Both sides grow by sqrt(2 * 1) instead, which keeps the
    // proportions and still doubles the area.
    EXPECT_NEAR(doc->item(2)->size->width, 50 * std::sqrt(2), 1e-9);
    EXPECT_NEAR(doc->item(2)->size->height, 100 * std::sqrt(2), 1e-9);
    EXPECT_EQ(doc->item(3)->size, (ItemSize{40, 40})); // a quarter turn: its height doubles
    // Centres move in proportion to their distance from the box's left edge. With that edge at 0,
    // 25 goes to 50 and 75 to 150.
    expectNear(doc->layout().layouts.at(1).center, {box.minX() + 2 * (25 - box.minX()), 50});
    expectNear(doc->layout().layouts.at(2).center, {box.minX() + 2 * (75 - box.minX()), 50});
    EXPECT_EQ(doc->item(2)->rotation, 30);
    EXPECT_FALSE(doc->hasUnsavedChanges());
    EXPECT_FALSE(doc->history().canUndo());

    doc->endGroupTransform();
    EXPECT_TRUE(doc->hasUnsavedChanges());
    EXPECT_EQ(doc->history().undoStack.size(), 1u);
    doc->undo();
    EXPECT_EQ(doc->board(), original);
}

TEST(Transform, GroupRotationTurnsCentresAboutThePivot)
{
    TestDocument doc(boardWith({turned(noteAt(1, 100, 0, 20, 20), 300), noteAt(2, -100, 0, 20, 20)}));
    doc->setSelection({1, 2});
    doc->beginGroupTransform();
    doc->rotateGroup({0, 0}, 90);
    // Rotations wrap at 360: 300 + 90 = 390 is stored as 30.
    EXPECT_EQ(doc->item(1)->rotation, 30);
    EXPECT_EQ(doc->item(2)->rotation, 90);
    expectNear(doc->layout().layouts.at(1).center, {0, 100}); // clockwise on screen
    expectNear(doc->layout().layouts.at(2).center, {0, -100});
    doc->rotateGroup({0, 0}, -90);
    // Counted from the start of the gesture, 300 - 90 = 210. Counted from the step before, it
    // would be 30 - 90, which wraps to 300.
    EXPECT_EQ(doc->item(1)->rotation, 210);
    doc->endGroupTransform();
    EXPECT_EQ(doc->history().undoStack.size(), 1u);
}

TEST(Transform, ChildOfARotatedFrameIsResizedInTheFramesCoordinates)
{
    TestDocument doc(boardWith({frameAt(1, 0, 0, 400, 200, 90, 2), childOf(2, 1, 100, 50, 20, 20)}));
    doc->beginTransform(2);
    const ItemLayout start = doc->transformBase()->layout;
    // The offset turned back is (0, -10) and halved is (0, -5), so the child goes from (100, 50)
    // to (100, 45). The size is stored as given: the frame's scale of 2 does not divide it.
    doc->resizeItem(2, start.center + Point{10, 0}, {40, 20});
    doc->endTransform(2);
    // The world offset (10, 0) turned back by 90 degrees and halved.
    EXPECT_EQ(doc->item(2)->position, ItemPosition::parent(100, 45));
    EXPECT_EQ(doc->item(2)->size, (ItemSize{40, 20}));
}

TEST(Transform, AnItemOfScaleZeroKeepsItsStoredSize)
{
    BoardItem flat = noteAt(1, 0, 0, 100, 50);
    flat.scale = 0;
    TestDocument doc(boardWith({flat, noteAt(2, 500, 0)}));
    doc->beginTransform(1);
    doc->rotateItem(1, 30);
    EXPECT_EQ(doc->item(1)->size, (ItemSize{100, 50}));
    // A stored size is the world size divided by the item's scale, and 8 / 0 has no usable result,
    // so the old size stays.
    doc->resizeItem(1, {10, 0}, {8, 8});
    EXPECT_EQ(doc->item(1)->size, (ItemSize{100, 50}));
    doc->endTransform(1);

    doc->setSelection({1, 2});
    doc->beginGroupTransform();
    const Rect box = doc->groupBase()->box;
    doc->resizeGroup(box, Rect(box.minX(), box.minY(), box.width() * 3, box.height() * 3));
    // The flat item does not block the group: its neighbour still grows from 100 to 300.
    EXPECT_EQ(doc->item(1)->size, (ItemSize{100, 50}));
    EXPECT_EQ(doc->item(2)->size, (ItemSize{300, 300}));
    doc->endGroupTransform();
}

// The board must stay saveable whatever the steps ask for.
TEST(Transform, NonFiniteStepsAreIgnored)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TestDocument doc(boardWith({noteAt(1, 0, 0), noteAt(2, 500, 0)}));
    doc->beginTransform(1);
    doc->resizeItem(1, {nan, 0}, {10, 10});
    doc->resizeItem(1, {0, 0}, {inf, 10});
    // Revision 0 shows that both steps were refused whole, their finite halves included.
    EXPECT_EQ(doc->revision(), 0);
    doc->rotateItem(1, 20);
    doc->rotateItem(1, nan);
    EXPECT_EQ(doc->item(1)->rotation, 20);
    doc->endTransform(1);

    doc->setSelection({1, 2});
    doc->beginGroupTransform();
    const Rect box = doc->groupBase()->box;
    doc->resizeGroup(box, Rect(box.minX(), box.minY(), 1e308, 1e308)); // sizes overflow
    // Dividing by a side of 1e-320 overflows to an infinite factor.
    doc->resizeGroup(Rect(0, 0, 1e-320, 1e-320), box);
    doc->rotateGroup({0, 0}, inf);
    doc->rotateGroup({nan, 0}, 10);
    doc->endGroupTransform();

    for (const BoardItem& item : doc->board().items)
        EXPECT_TRUE(isFiniteItem(item, true)) << item.id;
    doc->save();
    EXPECT_EQ(doc.writes.size(), 1u);
}
