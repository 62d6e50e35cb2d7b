/*
 * Drives TestDocument through moveItems and compares the resulting board, layout, revision and
 * undo history with exact expectations. Each test builds its own small board with the fixture
 * helpers, moves items by id with a canvas offset, and reads the outcome back. An item whose
 * parent changes is expected at the end of the list, with its position rewritten for the new
 * parent, while a move within the same parent edits it in place. Several tests copy the board
 * first, because undo must restore list order as well as values.
 */
#include "BoardDocumentFixtures.h"

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::documenttest;

namespace {

// Accepts a position relative to a parent or to the canvas, since both carry x and y. Any other
// kind, such as a grid position, fails the assertion, which returns before a null pointer is read.
// That return leaves only this helper, so the calling test carries on.
void expectPosition(const ItemPosition& position, double x, double y)
{
    const auto* parent = position.get<ItemPosition::Parent>();
    const auto* canvas = position.get<ItemPosition::Canvas>();
    ASSERT_TRUE(parent || canvas);
    EXPECT_NEAR(parent ? parent->x : canvas->x, x, 1e-9);
    EXPECT_NEAR(parent ? parent->y : canvas->y, y, 1e-9);
}

} // namespace

// A zero offset with an item and a real offset without items must both return false. Neither may
// leave an undo step or raise the revision.
TEST(Moving, ZeroOffsetRecordsNothing)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0)}));
    EXPECT_FALSE(doc->moveItems({1}, true, {0, 0}));
    EXPECT_FALSE(doc->moveItems({}, true, {5, 0}));
    EXPECT_FALSE(doc->history().canUndo());
    EXPECT_EQ(doc->revision(), 0);
}

TEST(Moving, DroppingIntoAFrameAndUndoing)
{
    TestDocument doc(boardWith({noteAt(1, -500, 0), frameAt(2, 0, 0, 400, 200), noteAt(3, 900, 0)}));
    // A full copy, because the live board changes with the move. Comparing it after undo also
    // proves that the note went back from the end of the list to the front.
    const Board original = doc->board();
    // The note's centre goes from (-500, 0) to (-50, 20). The frame's corner is at (-200, -100),
    // so the stored position becomes (150, 120).
    ASSERT_TRUE(doc->moveItems({1}, true, {450, 20}));
    const BoardItem& moved = doc->board().items.back();
    EXPECT_EQ(moved.id, 1);
    EXPECT_EQ(moved.parent, 2);
    ASSERT_TRUE(moved.position.is<ItemPosition::Parent>());
    expectPosition(moved.position, 150, 120); // from the frame's top-left corner
    EXPECT_FALSE(moved.position.get<ItemPosition::Parent>()->container);
    EXPECT_EQ(doc->history().undoStack.size(), 1u);
    doc->undo();
    EXPECT_EQ(doc->board(), original);
}

TEST(Moving, DroppingIntoARotatedScaledFrame)
{
    TestDocument doc(boardWith({frameAt(2, 0, 0, 400, 200, 90, 2), noteAt(1, -500, 0)}));
    // The note lands at (0, 50). Undoing the quarter turn gives (50, 0) from the frame's centre,
    // halving for scale 2 gives (25, 0), and adding half of 400 by 200 gives (225, 100).
    ASSERT_TRUE(doc->moveItems({1}, true, {500, 50}));
    const BoardItem* moved = doc->item(1);
    EXPECT_EQ(moved->parent, 2);
    // The world point (0, 50) in the frame's unscaled, unrotated coordinates.
    expectPosition(moved->position, 200 + 25, 100);
    // Laying the stored position out again must give the drop point, which shows that both
    // conversions agree.
    EXPECT_NEAR(doc->layout().layouts.at(1).center.x, 0, 1e-9);
    EXPECT_NEAR(doc->layout().layouts.at(1).center.y, 50, 1e-9);
}

TEST(Moving, DraggingOutOfAFrameAndWithinIt)
{
    TestDocument doc(boardWith({frameAt(1, 0, 0, 400, 200), childOf(2, 1, 100, 100), noteAt(3, 900, 900)}));
    // The child starts at canvas (-100, 0) and goes to (-80, 0), still inside the frame, so only
    // its stored x changes, from 100 to 120.
    ASSERT_TRUE(doc->moveItems({2}, true, {20, 0}));
    EXPECT_EQ(doc->item(2)->parent, 1);
    expectPosition(doc->item(2)->position, 120, 100);
    EXPECT_EQ(doc->board().items[1].id, 2); // a plain change: it keeps its place
    EXPECT_EQ(doc->history().undoStack.back().changed().size(), 1u);

    // Starting from (-80, 0), the child now ends at (-80, 500), below the frame's bottom edge at
    // 100. Its position turns into canvas coordinates and it goes to the end of the list.
    ASSERT_TRUE(doc->moveItems({2}, true, {0, 500}));
    const BoardItem& out = doc->board().items.back();
    EXPECT_EQ(out.id, 2);
    EXPECT_FALSE(out.parent);
    ASSERT_TRUE(out.position.is<ItemPosition::Canvas>());
    expectPosition(out.position, -80, 500);
}

// The small frame lands in the middle of the large one, where a note would be adopted. It must
// keep a canvas position and no parent.
TEST(Moving, FramesAreNeverNested)
{
    TestDocument doc(boardWith({frameAt(1, 0, 0, 400, 200), frameAt(2, 1000, 0, 100, 100)}));
    ASSERT_TRUE(doc->moveItems({2}, true, {-1000, 0}));
    EXPECT_FALSE(doc->item(2)->parent);
    EXPECT_EQ(doc->item(2)->position, ItemPosition::canvas(0, 0));
}

TEST(Moving, AFrameCarriesItsContents)
{
    TestDocument doc(boardWith({frameAt(1, 0, 0, 400, 200), childOf(2, 1, 100, 100), frameAt(3, 2000, 0, 900, 900)}));
    // Both the frame and its child are selected. The child must not receive the offset itself, or
    // it would travel twice: once with the frame and once on its own.
    doc->setSelection({1, 2});
    ASSERT_TRUE(doc->moveItems(doc->selection(), true, {2000, 0}));
    EXPECT_FALSE(doc->item(1)->parent); // a frame stays on the canvas
    EXPECT_EQ(doc->item(2)->position, ItemPosition::parent(100, 100));
    // The frame's corner is now at (1800, -100), so the unchanged local (100, 100) puts the child
    // at (1900, 0).
    EXPECT_EQ(doc->layout().layouts.at(2).center, (Point{1900, 0}));
}

TEST(Moving, NudgeInsideARotatedScaledFrame)
{
    TestDocument doc(boardWith({frameAt(1, 0, 0, 400, 200, 90, 2), childOf(2, 1, 100, 50)}));
    // False is passed here where the drops pass true. The canvas offset (10, 0) turns back by 90
    // degrees to (0, -10) and halves to (0, -5), so y goes from 50 to 45.
    ASSERT_TRUE(doc->moveItems({2}, false, {10, 0}));
    expectPosition(doc->item(2)->position, 100, 50 - 5);
}

// The cell is carried over frame 5 at x 3000, yet it must stay with grid 1. The offset goes into
// the grid position's third value, 10 + 3000 = 3010, and its first two stay 0.
TEST(Moving, GridCellsMoveButAreNeverReparented)
{
    BoardItem cell = childOf(2, 1, 10, 10);
    cell.kind = ItemKind::gridText;
    cell.position = ItemPosition::Grid{0, 0, 10, 10};
    TestDocument doc(
        boardWith({frameAt(5, 3000, 0, 400, 400), canvasItem(1, QStringLiteral("grid"), 0, 0, 200, 200), cell}));
    ASSERT_TRUE(doc->moveItems({2}, true, {3000, 0}));
    EXPECT_EQ(doc->item(2)->parent, 1);
    EXPECT_EQ(doc->item(2)->position, (ItemPosition{ItemPosition::Grid{0, 0, 3010, 10}}));
}

// Another item sharing the moved item's id must survive the re-parenting move
// and its undo.
TEST(Moving, ReparentingKeepsAnItemSharingTheID)
{
    TestDocument doc(boardWith({
        noteAt(1, -500, 0),
        frameAt(2, 0, 0, 400, 200),
        noteAt(1, 700, 700), // shares id 1
        childOf(3, 2, 50, 50),
    }));
    const Board original = doc->board();

    // The first item with id 1 moves to (0, 0) inside the frame and goes to the end. The list
    // shifts up, so the twin passes from index 2 to 1.
    ASSERT_TRUE(doc->moveItems({1}, true, {500, 0}));
    ASSERT_EQ(doc->board().items.size(), 4u);
    EXPECT_EQ(doc->board().items[1], original.items[2]); // the twin, unchanged
    EXPECT_EQ(doc->board().items.back().parent, 2);
    doc->undo();
    EXPECT_EQ(doc->board(), original);
    // Redo removes and appends again, so a lookup by id alone could drop the twin here. The count
    // must still be 4.
    doc->redo();
    ASSERT_EQ(doc->board().items.size(), 4u);
}

TEST(Moving, DraggingOutKeepsAnItemSharingTheID)
{
    TestDocument doc(boardWith({frameAt(2, 0, 0, 400, 200), childOf(1, 2, 50, 50), noteAt(1, 700, 700)}));
    const Board original = doc->board();
    // The child sits at canvas (-150, -50) and leaves for (-1150, -50). The order becomes frame,
    // twin, moved item.
    ASSERT_TRUE(doc->moveItems({1}, true, {-1000, 0}));
    ASSERT_EQ(doc->board().items.size(), 3u);
    EXPECT_EQ(doc->board().items[1], original.items[2]);
    EXPECT_FALSE(doc->board().items[2].parent);
    doc->undo();
    EXPECT_EQ(doc->board(), original);
}

TEST(Moving, ReparentingAFrameWithContentsSharingIDs)
{
    // A frame dropped into nothing is not re-parented, but a note holding
    // contents is: the contents (one of them sharing an id with a bystander)
    // move to the top with it.
    TestDocument doc(boardWith({
        frameAt(1, 0, 0, 400, 400),
        childOf(2, 1, 100, 100, 80, 80, QStringLiteral("shape")),
        childOf(3, 2, 10, 10, 10, 10),
        noteAt(3, 5000, 5000),
    }));
    const Board original = doc->board();
    // The shape's centre goes from (-100, -100) to (900, -100), outside the frame. The order
    // becomes frame, bystander, shape, child.
    ASSERT_TRUE(doc->moveItems({2}, true, {1000, 0}));
    EXPECT_EQ(doc->board().items.size(), 4u);
    EXPECT_EQ(doc->board().items[1], original.items[3]);
    EXPECT_EQ(doc->board().items[2].id, 2);
    // The child's position is relative to the shape, so it changes place in the list but none of
    // its values.
    EXPECT_EQ(doc->board().items[3], original.items[2]);
    doc->undo();
    EXPECT_EQ(doc->board(), original);
}
