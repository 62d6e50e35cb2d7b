/*
 * Exercises BoardDocument through the TestDocument fixture, whose writer records boards and whose
 * autosave timer is driven by hand. Three ways of changing a board are told apart: commit,
 * moveItems, createItem and deleteSelection leave an undo step, apply changes and dirties the
 * document without recording one, and updateItem and updateItems show a change without touching
 * history, the unsaved flag or the timer. The tests therefore check board, revision, history and
 * dirty state side by side, since a wrong path could still produce the right board.
 */
#include "BoardDocumentFixtures.h"

#include "core/Document/HitTesting/HitTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zuvo;
using namespace zuvo::documenttest;

TEST(BoardDocument, StartsCleanWithDerivedGeometry)
{
    TestDocument doc(boardWith({noteAt(3, 0, 0), frameAt(10, 500, 0, 200, 100), noteAt(7, 900, 0)}));
    EXPECT_FALSE(doc->hasUnsavedChanges());
    EXPECT_EQ(doc->revision(), 0);
    EXPECT_TRUE(doc->selection().empty());
    EXPECT_FALSE(doc->history().canUndo());
    EXPECT_EQ(doc->layout().layouts.size(), 3u);
    // The query square spans -10 to 10 both ways, so it meets note 3 at the origin; the frame
    // starts at x = 400 and note 7 is centred on 900.
    EXPECT_EQ(doc->cullingIndex().query(Rect(-10, -10, 20, 20)), (std::vector<std::int64_t>{3}));
    // The largest id plus one, 10 + 1, not one more than the last item's 7.
    EXPECT_EQ(doc->nextItemID(), 11);
    EXPECT_FALSE(doc.timer->isPending());
}

TEST(BoardDocument, NextItemIDCases)
{
    EXPECT_EQ(TestDocument(boardWith({}))->nextItemID(), 0);
    // A board of negative ids continues from its largest, -8 + 1, so the 0 of an empty board is
    // not a lower limit.
    EXPECT_EQ(TestDocument(boardWith({noteAt(-8, 0, 0)}))->nextItemID(), -7);
    // At the top of the range no id can be formed, and nothing new is made.
    TestDocument full(boardWith({noteAt(std::numeric_limits<std::int64_t>::max(), 0, 0)}));
    EXPECT_FALSE(full->nextItemID());
    EXPECT_FALSE(full->createItem(NewItemKind::makeSticker(), {0, 0}, {0, 0}, 1));
    // The note's own id 1 is free on this board, yet the insert is refused, because inserted items
    // need a fresh id.
    EXPECT_FALSE(full->insertItems({noteAt(1, 0, 0)}, {24, 24}));
    EXPECT_EQ(full->board().items.size(), 1u);
    EXPECT_EQ(full->revision(), 0);
}

TEST(BoardDocument, ItemLookupReachesTheFirstOfItemsSharingAnID)
{
    TestDocument doc(boardWith({noteAt(4, 0, 0), noteAt(4, 300, 0), noteAt(5, 600, 0)}));
    ASSERT_NE(doc->item(4), nullptr);
    EXPECT_EQ(doc->item(4)->position, ItemPosition::canvas(0, 0));
    EXPECT_EQ(doc->item(99), nullptr);

    // Dirties the document through an unrelated item, so the save follows a real edit that touches
    // neither duplicate.
    doc->moveItems({5}, false, {10, 0});
    doc->save();
    ASSERT_EQ(doc.writes.size(), 1u);
    EXPECT_EQ(doc.writes[0].items.size(), 3u); // both items with id 4 are saved
}

TEST(BoardDocument, EmptyEditStillNotifiesAndMarksDirty)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0)}));
    SignalCount board(*doc, &BoardDocument::boardChanged);
    SignalCount revision(*doc, &BoardDocument::revisionChanged);
    SignalCount dirty(*doc, &BoardDocument::hasUnsavedChangesChanged);
    EXPECT_TRUE(doc->apply(BoardEdit(), true));
    EXPECT_EQ(board.count(), 1);
    EXPECT_EQ(revision.count(), 1);
    EXPECT_EQ(doc->revision(), 1);
    EXPECT_TRUE(doc->hasUnsavedChanges());
    EXPECT_EQ(dirty.count(), 1);
    doc->apply(BoardEdit(), true);
    EXPECT_EQ(dirty.count(), 1);            // already dirty: no second notification
    EXPECT_FALSE(doc->history().canUndo()); // apply records nothing itself
}

TEST(BoardDocument, SelectionLosesIDsOfRemovedItemsOnly)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0), noteAt(2, 300, 0), noteAt(3, 600, 0)}));
    SignalCount selection(*doc, &BoardDocument::selectionChanged);
    doc->setSelection({1, 2});
    // Setting an equal selection is no change, so the count below stays at 1.
    doc->setSelection({1, 2});
    EXPECT_EQ(selection.count(), 1);

    BoardEdit edit;
    // The 1 is the item's place in the board's list, where note 2 sits; it is not an id.
    edit.remove(1, *doc->item(2));
    doc->commit(edit);
    EXPECT_EQ(doc->selection(), (IDSet{1}));
    EXPECT_EQ(selection.count(), 2);
    doc->undo();
    // Undo puts note 2 back on the board but not into the selection, which is not part of the
    // history.
    EXPECT_EQ(doc->selection(), (IDSet{1}));
    doc->moveItems({1}, false, {5, 5});
    EXPECT_EQ(selection.count(), 2); // nothing dropped: no notification
}

TEST(BoardDocument, UndoAndRedoOnEmptyStacksChangeNothing)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0)}));
    doc->undo();
    doc->redo();
    EXPECT_EQ(doc->revision(), 0);
    EXPECT_FALSE(doc->hasUnsavedChanges());
}

TEST(BoardDocument, LiveUpdatesRaiseTheRevisionWithoutHistoryOrDirt)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0), noteAt(2, 300, 0)}));
    SignalCount board(*doc, &BoardDocument::boardChanged);
    // An empty live update raises the revision but sends no boardChanged: the counter above still
    // reads 1 after the next update.
    doc->updateItems({});
    EXPECT_EQ(doc->revision(), 1);

    BoardItem moved = *doc->item(1);
    moved.position = ItemPosition::canvas(40, 0);
    BoardItem unknown = noteAt(99, 0, 0);
    // The unknown id 99 is passed over and does not stop the items around it from being updated.
    doc->updateItems({moved, unknown, noteAt(2, 333, 0)});
    EXPECT_EQ(board.count(), 1); // once for the whole update
    EXPECT_EQ(doc->revision(), 2);
    EXPECT_EQ(doc->layout().layouts.at(1).center, (Point{40, 0}));
    EXPECT_EQ(doc->hitTest({333, 0}, 1), 2);

    // A single update for an unknown id does nothing at all, unlike the empty list above, which
    // raised the revision.
    doc->updateItem(unknown);
    EXPECT_EQ(doc->revision(), 2);
    EXPECT_FALSE(doc->history().canUndo());
    EXPECT_FALSE(doc->hasUnsavedChanges());
    EXPECT_FALSE(doc.timer->isPending());
}

// Nothing board.json cannot hold may reach the board, through edits or live updates.
TEST(BoardDocument, NonFiniteValuesAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TestDocument doc(boardWith({noteAt(1, 0, 0)}));
    const Board original = doc->board();

    BoardItem bad = *doc->item(1);
    bad.rotation = nan;
    doc->updateItem(bad);
    BoardItem wide = *doc->item(1);
    wide.size = ItemSize{inf, 10};
    doc->updateItems({wide});
    EXPECT_EQ(doc->board(), original);

    BoardEdit edit;
    edit.setChange(1, *doc->item(1), bad);
    EXPECT_FALSE(doc->commit(edit));
    BoardItem added = noteAt(5, 0, 0);
    // Numbers inside the free-form style are checked as well, not just fields such as rotation and
    // size.
    added.style.set(QStringLiteral("fs"), inf);
    BoardEdit insert;
    insert.add(added);
    EXPECT_FALSE(doc->commit(insert));
    EXPECT_FALSE(doc->moveItems({1}, false, {nan, 0}));

    // Both numbers are finite on their own; only their sum, 2e308, exceeds the largest double of
    // about 1.8e308.
    TestDocument far(boardWith({noteAt(1, 1e308, 0)}));
    EXPECT_FALSE(far->moveItems({1}, true, {1e308, 0})); // would overflow to infinity
    EXPECT_FALSE(far->history().canUndo());

    EXPECT_EQ(doc->board(), original);
    EXPECT_FALSE(doc->history().canUndo());
    EXPECT_FALSE(doc->hasUnsavedChanges());
}

// Create a note, drag it into a rotated frame, delete a note a connector hangs
// on; three undos give the original board, three redos the final one.
TEST(BoardDocument, UndoScenarioRestoresTheBoardExactly)
{
    TestDocument doc(boardWith({
        frameAt(4, 1000, 0, 400, 300, 30),
        noteAt(7, 0, 0),
        noteAt(2, 400, 0),
        connectorBetween(9, 7, 2),
    }));
    const Board original = doc->board();
    SignalCount revisions(*doc, &BoardDocument::revisionChanged);

    const auto created = doc->createItem(NewItemKind::makeSticker(), {0, 400}, {0, 400}, 1);
    ASSERT_EQ(created, 10); // the largest id plus one
    EXPECT_EQ(doc->revision(), 1);

    // The drag takes the note from (0, 400) to (1000, 0), the frame's centre, so frame 4 adopts
    // it. Its position is then stored in the frame's turned coordinates, and the layout must lead
    // back to the same world point, within rounding.
    ASSERT_TRUE(doc->moveItems({10}, true, {1000, -400}));
    const BoardItem* dropped = doc->item(10);
    EXPECT_EQ(dropped->parent, 4);
    ASSERT_TRUE(dropped->position.is<ItemPosition::Parent>());
    EXPECT_EQ(doc->board().items.back().id, 10);
    EXPECT_NEAR(doc->layout().layouts.at(10).center.x, 1000, 1e-9);
    EXPECT_NEAR(doc->layout().layouts.at(10).center.y, 0, 1e-9);
    EXPECT_EQ(doc->revision(), 2);

    // Read before the deletion, because the freed connector end must stay where it was drawn while
    // attached to note 2.
    const Point drawnEnd = doc->layout().connectorPaths.at(9).back();
    doc->setSelection({2});
    doc->deleteSelection();
    EXPECT_EQ(doc->item(2), nullptr);
    const Connector& left = *doc->item(9)->connector;
    EXPECT_FALSE(left.end.attachedItem);
    EXPECT_DOUBLE_EQ(*left.end.x, drawnEnd.x);
    EXPECT_DOUBLE_EQ(*left.end.y, drawnEnd.y);
    EXPECT_EQ(left.start.attachedItem, 7);
    // Removing the note and freeing the connector end are one edit, so a single undo reverts both.
    EXPECT_EQ(doc->revision(), 3);
    const Board after = doc->board();

    for (int i = 0; i < 3; ++i)
        doc->undo();
    EXPECT_EQ(doc->board(), original);
    // Undo and redo raise the revision instead of winding it back: three edits and three undos
    // make 6, three redos make 9.
    EXPECT_EQ(doc->revision(), 6);
    for (int i = 0; i < 3; ++i)
        doc->redo();
    EXPECT_EQ(doc->board(), after);
    EXPECT_EQ(doc->revision(), 9);
    EXPECT_EQ(revisions.count(), 9);

    // A new edit after an undo makes the undone one unreachable.
    doc->undo();
    doc->moveItems({7}, false, {1, 1});
    EXPECT_FALSE(doc->history().canRedo());
}

TEST(BoardDocument, HistoryKeepsTheNewest200Edits)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0)}));
    // The moves carry the note to x = 201. With 200 steps kept, undoing them all stops at x = 1,
    // the result of the dropped first move.
    for (int i = 0; i < 201; ++i)
        ASSERT_TRUE(doc->moveItems({1}, false, {1, 0}));
    EXPECT_EQ(doc->history().undoStack.size(), 200u);
    while (doc->history().canUndo())
        doc->undo();
    // The oldest move can no longer be undone.
    EXPECT_EQ(doc->item(1)->position, ItemPosition::canvas(1, 0));
    EXPECT_EQ(doc->history().redoStack.size(), 200u);
}
