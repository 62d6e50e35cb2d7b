/*
 * Exercises selection, deletion, copy and paste, insertion and text edits on a board document.
 * Each test builds a small board from the fixtures, wraps it in a TestDocument, runs one kind of
 * edit and compares the resulting items, often with the selection and undo history too. Deleting
 * and copying read the current selection, so it has to be set first. Pasting takes two steps:
 * copySelection fills the clipboard with detached items, and insertItems adds them under new ids,
 * moved by an offset.
 */
#include "BoardDocumentFixtures.h"

#include "core/Document/Layout/DocumentGeometry.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zuvo;
using namespace zuvo::documenttest;

namespace {

// Keeps list order and repeated ids, so a comparison also checks the order of the items.
std::vector<std::int64_t> idsOf(const Board& board)
{
    std::vector<std::int64_t> ids;
    for (const auto& item : board.items)
        ids.push_back(item.id);
    return ids;
}

// The id still exists on the board, but Tab passes over such an item and a connector end attached
// to it has no place.
BoardItem unplaced(std::int64_t id)
{
    BoardItem item = noteAt(id, 0, 0);
    item.position = ItemPosition::None{};
    return item;
}

} // namespace

TEST(Editing, TabCyclesThroughSelectableItemsInListOrder)
{
    // Only 5, 8 and 2 can be selected. Their ids are out of numeric order, so stepping by id
    // instead of by list position would fail.
    TestDocument doc(boardWith(
        {noteAt(5, 0, 0), connectorBetween(6, 5, 8), unplaced(7), frameAt(8, 900, 0, 100, 100), noteAt(2, 300, 0)}));
    doc->selectNext(false);
    EXPECT_EQ(doc->selection(), (IDSet{5}));
    doc->selectNext(false);
    EXPECT_EQ(doc->selection(), (IDSet{8})); // skips the connector and the unplaced note
    doc->selectNext(false);
    doc->selectNext(false);
    EXPECT_EQ(doc->selection(), (IDSet{5})); // wraps
    // Backwards from the first selectable item wraps to the last one.
    doc->selectNext(true);
    EXPECT_EQ(doc->selection(), (IDSet{2}));
    // With several items selected, 5 is what follows 2, the later of the two in the list. Stepping
    // on from 8 would give 2 instead.
    doc->setSelection({2, 8});
    doc->selectNext(false);
    EXPECT_EQ(doc->selection(), (IDSet{5}));
    // With nothing selected, going backwards starts at the last selectable item.
    doc->setSelection({});
    doc->selectNext(true);
    EXPECT_EQ(doc->selection(), (IDSet{2}));
}

TEST(Editing, DeletingAFrameTakesItsContentsAndOneUndoBringsThemBack)
{
    // Item 4 sits in item 3, which sits in frame 2, so the deletion has to follow parents through
    // more than one level.
    TestDocument doc(boardWith({noteAt(1, 900, 0), frameAt(2, 0, 0, 400, 300), childOf(3, 2, 100, 100),
                                childOf(4, 3, 10, 10, 20, 20, QStringLiteral("text")), noteAt(5, 1200, 0)}));
    const Board original = doc->board();
    doc->setSelection({2});
    doc->deleteSelection();
    EXPECT_EQ(idsOf(doc->board()), (std::vector<std::int64_t>{1, 5}));
    EXPECT_TRUE(doc->selection().empty());
    // Three items go but only one edit is recorded, which is why a single undo is enough.
    EXPECT_EQ(doc->history().undoStack.size(), 1u);
    doc->undo();
    // Comparing whole boards also requires the items to return to their old list positions,
    // between notes 1 and 5.
    EXPECT_EQ(doc->board(), original);
}

TEST(Editing, DeletingDetachesOrRemovesConnectors)
{
    // Connector 3 joins both notes. Connector 4 starts on note 1 and ends at the free point (900,
    // 900), which replaces the end made by the builder.
    const Board board = boardWith({noteAt(1, 0, 0), noteAt(2, 400, 0), connectorBetween(3, 1, 2), [] {
                                       BoardItem half = connectorBetween(4, 1, 0);
                                       half.connector->end = ConnectorEnd{900.0, 900.0, std::nullopt};
                                       return half;
                                   }()});
    {
        TestDocument doc(board);
        doc->setSelection({1});
        doc->deleteSelection();
        // Both connectors lose their start; each becomes free where it was drawn.
        EXPECT_EQ(idsOf(doc->board()), (std::vector<std::int64_t>{2, 3, 4}));
        // The note is centred on (0, 0), so (50, 0) is the middle of its right side, where the
        // line to note 2 left it.
        EXPECT_EQ(doc->item(3)->connector->start, (ConnectorEnd{50.0, 0.0, std::nullopt}));
        // The other end stays attached to note 2, because only the deleted item's end is
        // rewritten.
        EXPECT_EQ(doc->item(3)->connector->end, board.items[2].connector->end);
        EXPECT_EQ(doc->item(4)->connector->start, (ConnectorEnd{50.0, 0.0, std::nullopt}));
    }
    {
        TestDocument doc(board);
        doc->setSelection({1, 2});
        doc->deleteSelection();
        // Connector 3 loses the items at both ends and is removed with them. Connector 4 survives
        // because its other end was already free.
        EXPECT_EQ(idsOf(doc->board()), (std::vector<std::int64_t>{4}));
        doc->undo();
        EXPECT_EQ(doc->board(), board);
    }
    {
        TestDocument doc(board);
        doc->setSelection({3});
        doc->deleteSelection();
        EXPECT_EQ(idsOf(doc->board()), (std::vector<std::int64_t>{1, 2, 4}));
    }
    {
        TestDocument doc(board);
        doc->setSelection({42});
        doc->deleteSelection();
        // An id that is not on the board deletes nothing, so the selection stays and no empty undo
        // step is recorded.
        EXPECT_EQ(doc->selection(), (IDSet{42}));
        EXPECT_FALSE(doc->history().canUndo());
    }
}

TEST(Editing, DeletingKeepsConnectorsSharingAnID)
{
    TestDocument doc(
        boardWith({noteAt(1, 0, 0), noteAt(2, 400, 0), connectorBetween(3, 1, 2), connectorBetween(3, 2, 1)}));
    const Board original = doc->board();
    doc->setSelection({1});
    doc->deleteSelection();
    // Note 2 and both connectors remain, so index 1 is the first connector and index 2 its twin.
    ASSERT_EQ(doc->board().items.size(), 3u);
    EXPECT_FALSE(doc->board().items[1].connector->start.attachedItem); // the first is detached
    EXPECT_EQ(doc->board().items[2], original.items[3]);               // its twin is kept as it was
    doc->undo();
    EXPECT_EQ(doc->board(), original);
}

TEST(Editing, AnEndThatCannotBePlacedBecomesFreeAtTheOrigin)
{
    BoardItem hanging = connectorBetween(3, 1, 2);
    hanging.connector->end = ConnectorEnd{std::nullopt, std::nullopt, 2}; // unplaced item, no stored point
    BoardItem nowhere = unplaced(2);
    TestDocument doc(boardWith({noteAt(1, 0, 0), nowhere, hanging}));
    // The set names the items about to go. The result comes back as a value with an outcome, so
    // the test reads the new connector from there and not from the board.
    const auto outcome = doc->detachConnector(*doc->item(3)->connector, {1});
    ASSERT_EQ(outcome.outcome, ConnectorDetachment::Outcome::changed);
    // Note 1 does have a place. It is the other end that has none, and the start still falls back
    // to (0, 0).
    EXPECT_EQ(outcome.connector.start, (ConnectorEnd{0.0, 0.0, std::nullopt}));
}

TEST(Editing, CopyAndPasteANoteOutOfAFrame)
{
    // The frame is centred on the origin, so its top-left corner is (-200, -100). The child at
    // (100, 100) from that corner is therefore at (-100, 0) on the canvas.
    TestDocument doc(boardWith({frameAt(1, 0, 0, 400, 200), childOf(2, 1, 100, 100)}));
    doc->setSelection({2});
    doc->copySelection();
    ASSERT_EQ(doc->clipboard().size(), 1u);
    // The frame is not part of the copy, so the note is stored as a top-level item in canvas
    // coordinates.
    EXPECT_FALSE(doc->clipboard()[0].parent);
    EXPECT_EQ(doc->clipboard()[0].position, ItemPosition::canvas(-100, 0));

    ASSERT_TRUE(doc->insertItems(doc->clipboard(), {24, 24}));
    const BoardItem& pasted = doc->board().items.back();
    // New ids continue after the highest one on the board, here 2.
    EXPECT_EQ(pasted.id, 3);
    // The clipboard position plus the offset: -100 + 24 and 0 + 24.
    EXPECT_EQ(pasted.position, ItemPosition::canvas(-76, 24));
    EXPECT_TRUE(pasted.miroID.startsWith(QStringLiteral("zuvo-")));
    EXPECT_EQ(pasted.miroID.size(), 5 + 36);
    EXPECT_EQ(doc->selection(), (IDSet{3}));
}

TEST(Editing, PastedConnectorsFollowTheirCopiedItems)
{
    TestDocument doc(
        boardWith({noteAt(1, 0, 0), noteAt(2, 400, 0), connectorBetween(3, 1, 2), connectorBetween(4, 1, 9)}));
    doc->setSelection({1, 2, 3});
    doc->copySelection();
    ASSERT_EQ(doc->clipboard().size(), 3u); // connector 4 hangs on an item that is not copied
    ASSERT_TRUE(doc->insertItems(doc->clipboard(), {24, 24}));
    const auto& items = doc->board().items;
    ASSERT_EQ(items.size(), 7u);
    // The copies take ids 5, 6 and 7 in clipboard order, so index 4 is the copy of note 1 and
    // index 6 that of the connector.
    EXPECT_EQ(items[4].id, 5);
    EXPECT_EQ(items[6].connector->start.attachedItem, 5);
    EXPECT_EQ(items[6].connector->end.attachedItem, 6);
    // The pasted connector 7 is left out of the selection, which holds just the two notes.
    EXPECT_EQ(doc->selection(), (IDSet{5, 6}));

    // The clipboard is unchanged: a second paste lands at the same place.
    ASSERT_TRUE(doc->insertItems(doc->clipboard(), {24, 24}));
    EXPECT_EQ(doc->board().items[7].id, 8);
    EXPECT_EQ(doc->board().items[7].position, items[4].position);
}

TEST(Editing, CopyingAFrameKeepsItsContentsRelative)
{
    TestDocument doc(boardWith({frameAt(1, 0, 0, 400, 200), childOf(2, 1, 100, 100), childOf(3, 1, 300, 50)}));
    // Item 2 is selected as well as its frame but must be copied once. Item 3 is not selected and
    // comes along with the frame.
    doc->setSelection({1, 2});
    doc->copySelection();
    ASSERT_EQ(doc->clipboard().size(), 3u);
    ASSERT_TRUE(doc->insertItems(doc->clipboard(), {24, 24}));
    EXPECT_EQ(doc->item(4)->position, ItemPosition::canvas(24, 24));
    EXPECT_EQ(doc->item(5)->parent, 4);
    // Only the frame takes the offset. Adding it to a child's relative position too would move
    // that child twice.
    EXPECT_EQ(doc->item(5)->position, ItemPosition::parent(100, 100));
    EXPECT_EQ(doc->item(6)->parent, 4);
    EXPECT_EQ(doc->selection(), (IDSet{4}));
    doc->undo();
    EXPECT_EQ(doc->board().items.size(), 3u);
}

TEST(Editing, CopyingNothingMovableKeepsTheClipboard)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0), connectorBetween(2, 1, 1)}));
    doc->setSelection({1});
    doc->copySelection();
    // A connector alone has nothing movable to copy, so the note and connector copied before stay
    // on the clipboard.
    doc->setSelection({2});
    doc->copySelection();
    ASSERT_EQ(doc->clipboard().size(), 2u);
    // An empty insertion reports false and leaves the selection as it was.
    EXPECT_FALSE(doc->insertItems({}, {24, 24}));
    EXPECT_EQ(doc->selection(), (IDSet{2}));
}

// Inserted items may reference anything: parents outside the set, cycles,
// duplicate ids, connector ends on missing items.
TEST(Editing, InsertingIrregularItems)
{
    // The frame is turned by 90 degrees and scaled by 2, so a child's canvas position differs
    // clearly from its relative one.
    TestDocument doc(boardWith({frameAt(1, 0, 0, 400, 200, 90, 2)}));
    BoardItem orphan = childOf(10, 1, 5, 5); // its parent is on the board, not in the insertion
    BoardItem lost = childOf(11, 77, 5, 5);  // its parent exists nowhere
    BoardItem a = childOf(12, 13, 0, 0);     // 12 and 13 form a cycle
    BoardItem b = childOf(13, 12, 0, 0);
    BoardItem twin = noteAt(12, 50, 50); // shares an id with a
    BoardItem line = connectorBetween(14, 12, 99);
    BoardItem broken = noteAt(15, std::numeric_limits<double>::infinity(), 0);
    ASSERT_TRUE(doc->insertItems({orphan, lost, a, b, twin, line, broken}, {10, 0}));

    const auto& items = doc->board().items;
    // The frame plus six inserted items, which take ids 2 to 7 in the order given.
    ASSERT_EQ(items.size(), 7u); // the non-finite item is left out
    EXPECT_FALSE(items[1].parent);
    // Top-level where the frame draws it, (190, −390), moved by the offset.
    EXPECT_EQ(items[1].position, ItemPosition::canvas(200, -390));
    // The frame's scale of 2 affects where the orphan lands but is not worked into its size.
    EXPECT_EQ(items[1].size, orphan.size);
    EXPECT_FALSE(items[2].parent);
    // Drawn nowhere: its relative place read as a world point.
    EXPECT_EQ(items[2].position, ItemPosition::canvas(15, 5));
    // Old ids 12 and 13 became 4 and 5, and each still names the other as parent.
    EXPECT_EQ(items[3].parent, 5); // the cycle is kept among the new ids
    EXPECT_EQ(items[4].parent, 4);
    EXPECT_EQ(items[5].position, ItemPosition::canvas(60, 50));
    EXPECT_EQ(items[6].connector->start.attachedItem, 4); // the first item with the old id
    // The end on an item that exists nowhere goes free in the middle of the
    // inserted content, not at its box fractions read as a world point.
    Rect box = Rect::null();
    for (const std::int64_t id : {2, 3, 6})
        box = box.united(rotatedBoundingBox(doc->layout().layouts.at(id)));
    // The box spans the orphan, the lost item and the twin, already moved by the offset. The two
    // items in the cycle do not count towards it.
    EXPECT_EQ(items[6].connector->end, (ConnectorEnd{box.midX(), box.midY(), std::nullopt}));
    // New ids 2, 3 and 6 are selected. The cycle items 4 and 5 and connector 7 are not.
    EXPECT_EQ(doc->selection(), (IDSet{1 + 1, 1 + 2, 1 + 5}));
    // Cycles and a formerly shared id do not keep the board from being written.
    doc->save();
    EXPECT_EQ(doc.writes.size(), 1u);
}

TEST(Editing, InsertedIDsAreCheckedAtTheTopOfTheRange)
{
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    // Two ids are left above the highest one in use. Three items would need an id past the largest
    // 64-bit value, so the whole insertion is refused and nothing is added.
    TestDocument doc(boardWith({noteAt(top - 2, 0, 0)}));
    EXPECT_FALSE(doc->insertItems({noteAt(1, 0, 0), noteAt(2, 0, 0), noteAt(3, 0, 0)}, {0, 0}));
    EXPECT_EQ(doc->board().items.size(), 1u);
    ASSERT_TRUE(doc->insertItems({noteAt(1, 0, 0), noteAt(2, 0, 0)}, {0, 0}));
    EXPECT_EQ(doc->board().items.back().id, top);
}

TEST(Editing, SetTextComparesRuns)
{
    BoardItem withSource = noteAt(2, 300, 0);
    // This note has no text of its own, and its content is read from the source until a text is
    // set.
    withSource.source = JSONObject{{"html", "<p>From source</p>"}};
    BoardItem note = noteAt(1, 0, 0);
    note.text = QStringLiteral("<p>Hello <b>world</b></p>");
    TestDocument doc(boardWith({note, withSource}));

    // The two tags give the same bold run, so the text counts as unchanged although the strings
    // differ.
    EXPECT_FALSE(doc->setText(1, QStringLiteral("<p>Hello <strong>world</strong></p>")));
    EXPECT_FALSE(doc->setText(2, QStringLiteral("<p>From source</p>")));
    // No item has this id, so there is nothing to change.
    EXPECT_FALSE(doc->setText(9, QStringLiteral("<p>x</p>")));
    EXPECT_FALSE(doc->history().canUndo());

    EXPECT_TRUE(doc->setText(2, QStringLiteral("<p>Changed</p>")));
    EXPECT_EQ(doc->item(2)->text, QStringLiteral("<p>Changed</p>"));
    // An edit sets the text and leaves the source alone, so undo only has to clear the text again.
    EXPECT_EQ(doc->item(2)->source, withSource.source);
    doc->undo();
    EXPECT_FALSE(doc->item(2)->text);
}
