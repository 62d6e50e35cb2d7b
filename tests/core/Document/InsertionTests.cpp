// Inserted content whose parent or connector item stays behind, and edits the
// document refuses because they hold a number board.json cannot.
#include "BoardDocumentFixtures.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zuvo;
using namespace zuvo::documenttest;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The columns add up to 150 and the rows to 100, matching the item's size before its scale of 2.
BoardItem gridOf(std::int64_t id, double x, double y)
{
    BoardItem grid = canvasItem(id, QStringLiteral("grid"), x, y, 150, 100);
    grid.scale = 2;
    const auto entry = [](double size) { return JSONObject{{QStringLiteral("size"), size}}; };
    grid.source = JSONObject{{QStringLiteral("gridRoot"),
                              JSONObject{{QStringLiteral("columnsOrder"), JSONArray{"c1", "c2"}},
                                         {QStringLiteral("rowsOrder"), JSONArray{"r1", "r2"}},
                                         {QStringLiteral("columns"), JSONObject{{"c1", entry(100)}, {"c2", entry(50)}}},
                                         {QStringLiteral("rows"), JSONObject{{"r1", entry(40)}, {"r2", entry(60)}}}}}};
    return grid;
}

// Column and row must be keys that gridOf defines, such as c2 and r2. The unusual rotation and
// scale let the test see that insertion keeps the cell's own values.
BoardItem cellOf(std::int64_t id, std::int64_t grid, const char* column, const char* row)
{
    BoardItem cell = canvasItem(id, QStringLiteral("grid_text"), 0, 0, 1, 1);
    cell.parent = grid;
    cell.position = ItemPosition::Grid{0, 0, 0, 0};
    cell.rotation = 15;
    cell.scale = 3;
    cell.source = JSONObject{
        {QStringLiteral("_position"), JSONObject{{QStringLiteral("column"), column}, {QStringLiteral("row"), row}}}};
    return cell;
}

} // namespace

TEST(Insertion, AnItemWithoutItsParentBecomesTopLevelWhereItWasDrawn)
{
    // A grid cell copied without its grid, and a frame child without its frame.
    TestDocument doc(boardWith(
        {gridOf(1, 500, 500), cellOf(2, 1, "c2", "r2"), frameAt(3, 0, 0, 200, 100, 90), childOf(4, 3, 50, 25)}));
    // Both layouts are copied before the insertion, since inserting changes the document's layout.
    const ItemLayout cellDrawn = doc->layout().layouts.at(2);
    const ItemLayout childDrawn = doc->layout().layouts.at(4);
    // The items are copies too, so the originals can still be compared once the list has grown.
    const BoardItem cell = doc->board().items[1];
    const BoardItem child = doc->board().items[3];
    ASSERT_TRUE(doc->insertItems({cell, child}, {10, -20}));

    const auto& items = doc->board().items;
    ASSERT_EQ(items.size(), 6u);
    // The first two members are references, so the board must not change while the cases are
    // checked.
    struct Expected {
        const BoardItem& inserted;
        const BoardItem& original;
        Point drawn;
    };
    for (const Expected& e :
         {Expected{items[4], cell, cellDrawn.center}, Expected{items[5], child, childDrawn.center}}) {
        SCOPED_TRACE(e.original.id);
        EXPECT_FALSE(e.inserted.parent);
        // For the child, (50, 25) in the 200 by 100 frame is (-50, -25) from its centre. The
        // quarter turn makes that (25, -50), and the offset (10, -20) gives (35, -70).
        EXPECT_EQ(e.inserted.position, ItemPosition::canvas(e.drawn.x + 10, e.drawn.y - 20));
        EXPECT_EQ(e.inserted.size, e.original.size);
        // The child keeps its own rotation and does not take on the frame's 90 degrees.
        EXPECT_EQ(e.inserted.rotation, e.original.rotation);
        EXPECT_EQ(e.inserted.scale, e.original.scale);
        // Laid out, drawn and selectable like any top-level item.
        EXPECT_TRUE(doc->layout().layouts.contains(e.inserted.id));
        EXPECT_TRUE(doc->selection().contains(e.inserted.id));
    }
    // The inserted items form the selection, and a group box exists only if they can be laid out.
    EXPECT_TRUE(doc->groupBounds().has_value());
}

TEST(Insertion, AConnectorEndOnAnItemLeftBehindBecomesAFreeEndWhereItWasDrawn)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0), noteAt(2, 300, 0)}));
    // The line from note 1 (staying behind) to note 2 (inserted with it).
    ASSERT_TRUE(doc->insertItems({doc->board().items[1], connectorBetween(7, 1, 2)}, {0, 200}));
    const auto& items = doc->board().items;
    ASSERT_EQ(items.size(), 4u);
    // Index 2 is the copy of note 2 and index 3 the connector, after the two notes already there.
    const Connector& line = *items[3].connector;
    // Note 1's right side, (50, 0), moved with the insertion.
    EXPECT_EQ(line.start, (ConnectorEnd{50.0, 200.0, std::nullopt}));
    // The end follows the inserted copy, not the note 2 that was on the board before.
    EXPECT_EQ(line.end.attachedItem, items[2].id);
    EXPECT_TRUE(doc->layout().connectorPaths.contains(items[3].id));
}

TEST(RefusedEdits, ANonFiniteNumberIsRefusedAndTheCallerLearnsIt)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0), noteAt(2, 300, 0)}));
    const Board before = doc->board();
    // Each run returns what the edit reported, so calls with different result types can be checked
    // the same way.
    struct Case {
        const char* name;
        std::function<bool()> run;
    };
    // All cases run in this order on one document, so what one case changes is still there for the
    // next.
    const std::vector<Case> cases = {
        {"insert", [&] { return doc->insertItem(noteAt(9, kInf, 0)).has_value(); }},
        {"insert several",
         [&] {
             return doc->insertItems({noteAt(9, 0, std::nan(""))}, {0, 0});
         }},
        {"move",
         [&] {
             return doc->moveItems({1}, false, {kInf, 0});
         }},
        {"live update", [&] { return doc->updateItem(noteAt(1, std::nan(""), 0)); }},
        {"live updates",
         [&] {
             // One refused item makes the whole call report false, even though the finite change
             // to note 1 is applied.
             return doc->updateItems({noteAt(1, 5, 5), noteAt(2, kInf, 0)});
         }},
        {"rotate",
         [&] {
             // The result is kept until endTransform has run, so a refused rotation does not leave
             // a transform open for the next case.
             doc->beginTransform(1);
             const bool done = doc->rotateItem(1, kInf);
             doc->endTransform(1);
             return done;
         }},
        {"resize",
         [&] {
             doc->beginTransform(1);
             const bool done = doc->resizeItem(1, {0, 0}, {kInf, 10});
             doc->endTransform(1);
             return done;
         }},
        {"rotate a group",
         [&] {
             // A group transform works on the selection, which has to be set before it begins.
             doc->setSelection({1, 2});
             doc->beginGroupTransform();
             const bool done = doc->rotateGroup({0, 0}, std::nan(""));
             doc->endGroupTransform();
             return done;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.run());
    }
    // "live updates" applied its finite item; everything else left the board alone.
    Board expected = before;
    // Comparing the whole board also shows that the refused group and single transforms left no
    // partial change behind.
    expected.items[0] = noteAt(1, 5, 5);
    EXPECT_EQ(doc->board(), expected);

    // A finite edit of the same kinds goes through and says so.
    doc->beginTransform(2);
    // The same call with a finite angle returns true, so the refusals above come from the numbers
    // and not from the way the calls are made.
    EXPECT_TRUE(doc->rotateItem(2, 30));
    doc->endTransform(2);
    EXPECT_TRUE(doc->moveItems({2}, false, {10, 0}));
}
