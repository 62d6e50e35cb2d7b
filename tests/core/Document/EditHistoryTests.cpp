#include "BoardDocumentFixtures.h"

#include "core/Document/History/BoardEdit.h"
#include "core/Document/History/EditHistory.h"

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::documenttest;

namespace {

std::vector<BoardItem> numberedItems(int count)
{
    std::vector<BoardItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back(noteAt(i, i * 10, 0));
    return items;
}

std::vector<std::int64_t> idsOf(const std::vector<BoardItem>& items)
{
    std::vector<std::int64_t> ids;
    for (const auto& item : items)
        ids.push_back(item.id);
    return ids;
}

BoardItem movedTo(BoardItem item, double x, double y)
{
    item.position = ItemPosition::canvas(x, y);
    return item;
}

} // namespace

TEST(BoardEdit, RemovalsAndAdditionsRoundTripTheOrder)
{
    const auto original = numberedItems(7);
    BoardEdit edit;
    edit.remove(2, original[2]);
    edit.remove(5, original[5]);
    edit.add(noteAt(9, 0, 0));

    auto items = original;
    edit.apply(items, true);
    EXPECT_EQ(idsOf(items), (std::vector<std::int64_t>{0, 1, 3, 4, 6, 9}));
    edit.apply(items, false);
    EXPECT_EQ(items, original);
}

TEST(BoardEdit, ChangedEntriesReplaceTheFirstItemWithTheIDOnly)
{
    auto items = numberedItems(3);
    items.push_back(noteAt(1, 500, 500)); // shares id 1
    const auto original = items;

    BoardEdit edit;
    edit.setChange(1, items[1], movedTo(items[1], 7, 7));
    edit.setChange(42, noteAt(42, 0, 0), noteAt(42, 1, 1)); // not on the list
    edit.apply(items, true);
    EXPECT_EQ(items[1].position, ItemPosition::canvas(7, 7));
    EXPECT_EQ(items[3], original[3]);
    edit.apply(items, false);
    EXPECT_EQ(items, original);
}

// An item that merely shares an id with a removed or added one is never taken out.
TEST(BoardEdit, RemovalAndReinsertionGoByPositionNotByID)
{
    auto items = numberedItems(4);
    items.push_back(noteAt(2, 900, 900)); // twin of item 2, at position 4
    const auto original = items;

    BoardEdit edit; // moves the first item 2 to the front of the drawing order
    edit.remove(2, items[2]);
    edit.add(movedTo(items[2], 1, 1));
    edit.apply(items, true);
    EXPECT_EQ(items.size(), original.size());
    EXPECT_EQ(items[3], original[4]); // the twin is still there, untouched
    EXPECT_EQ(items.back().position, ItemPosition::canvas(1, 1));
    edit.apply(items, false);
    EXPECT_EQ(items, original);

    // Recorded twice, both items with the id go.
    BoardEdit both;
    both.remove(2, original[2]);
    both.remove(4, original[4]);
    items = original;
    both.apply(items, true);
    EXPECT_EQ(idsOf(items), (std::vector<std::int64_t>{0, 1, 3}));
    both.apply(items, false);
    EXPECT_EQ(items, original);
}

TEST(BoardEdit, AppliedToADifferentListFallsBackToIDs)
{
    auto items = numberedItems(3);
    BoardEdit edit;
    edit.remove(0, items[2]); // the recorded position does not hold id 2 any more
    edit.apply(items, true);
    EXPECT_EQ(idsOf(items), (std::vector<std::int64_t>{0, 1}));

    BoardEdit late;
    late.remove(10, noteAt(8, 0, 0));
    late.apply(items, false);
    EXPECT_EQ(idsOf(items), (std::vector<std::int64_t>{0, 1, 8})); // index past the end: appended
}

TEST(BoardEdit, EqualityRules)
{
    const auto items = numberedItems(3);
    BoardEdit a;
    a.setChange(0, items[0], movedTo(items[0], 1, 1));
    a.setChange(2, items[2], movedTo(items[2], 3, 3));
    BoardEdit b;
    b.setChange(2, items[2], movedTo(items[2], 3, 3));
    b.setChange(0, items[0], movedTo(items[0], 1, 1));
    EXPECT_EQ(a, b);

    BoardEdit r1;
    r1.remove(0, items[0]);
    r1.remove(1, items[1]);
    BoardEdit r2;
    r2.remove(1, items[1]);
    r2.remove(0, items[0]);
    EXPECT_FALSE(r1 == r2);
    EXPECT_TRUE(BoardEdit().isEmpty());
    EXPECT_FALSE(r1.isEmpty());
}

TEST(EditHistory, KeepsTheNewest200AndRecordingClearsRedo)
{
    EditHistory history;
    for (int i = 0; i < 201; ++i) {
        BoardEdit edit;
        edit.add(noteAt(i, 0, 0));
        history.record(std::move(edit));
    }
    ASSERT_EQ(history.undoStack.size(), 200u);
    EXPECT_EQ(history.undoStack.front().added().front().id, 1); // the first edit is gone
    EXPECT_EQ(history.undoStack.back().added().front().id, 200);

    history.redoStack.push_back(history.undoStack.back());
    history.undoStack.pop_back();
    BoardEdit next;
    next.add(noteAt(500, 0, 0));
    history.record(std::move(next));
    EXPECT_TRUE(history.redoStack.empty());
    EXPECT_EQ(history.undoStack.size(), 200u);
}

// A run of moves of the same items shares storage between edits; every edit must
// still hold exactly the values it was made with, and replay exactly.
TEST(EditHistory, SharedStorageKeepsEveryEditsValues)
{
    auto items = numberedItems(40);
    items[3].position = ItemPosition::parent(5, 6, QStringLiteral("frame"));
    items[3].parent = 0;
    items.push_back(canvasItem(77, QStringLiteral("text"), 1, 1)); // never moved
    const auto original = items;

    EditHistory history;
    std::vector<BoardEdit> made;
    for (int step = 1; step <= 5; ++step) {
        BoardEdit edit;
        for (std::size_t i = 0; i < 40; ++i) {
            BoardItem after = items[i];
            if (auto* p = after.position.get<ItemPosition::Canvas>())
                p->x += step;
            else if (auto* q = after.position.get<ItemPosition::Parent>())
                q->y -= step;
            if (step == 3 && i == 7)
                after.rotation = 45; // one edit that is not a pure move
            edit.setChange(after.id, items[i], after);
        }
        made.push_back(edit);
        edit.apply(items, true);
        history.record(std::move(edit));
    }
    ASSERT_EQ(history.undoStack.size(), 5u);
    for (std::size_t k = 0; k < made.size(); ++k)
        EXPECT_EQ(history.undoStack[k], made[k]) << "edit " << k;

    const auto final = items;
    for (auto it = history.undoStack.rbegin(); it != history.undoStack.rend(); ++it)
        it->apply(items, false);
    EXPECT_EQ(items, original);
    for (const auto& edit : history.undoStack)
        edit.apply(items, true);
    EXPECT_EQ(items, final);
}
