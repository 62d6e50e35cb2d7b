/*
 * Checks how board items become overview rows and then kanban columns. Most tests build a few
 * items, run buildOverviewItems with a board and its layouts, and compare ids in the order
 * returned; the column tests pass rows on to buildKanbanColumns. Parents decide the frame of a row
 * and layouts decide its place, so the two inputs can be tested apart, with an empty or handmade
 * LayoutMap where only one matters. The cycles, repeated ids and non-finite coordinates stand for
 * damaged boards, which must still give a definite result.
 */
#include "BoardWindowTestBoards.h"
#include "core/BoardWindow/Overview/OverviewDerivation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace zuvo {
namespace {

using namespace zuvo::test;

// Keeps the order of the rows, so comparing its result checks the sorting as well as the
// selection.
std::vector<std::int64_t> idsOf(const std::vector<BoardOverviewItem>& items)
{
    std::vector<std::int64_t> ids;
    for (const BoardOverviewItem& item : items)
        ids.push_back(item.id);
    return ids;
}

// Runs the usual path from items through layout to rows. The temporary CanvasLayout lives until
// the end of the return expression, which is long enough for the call that reads its layouts.
std::vector<BoardOverviewItem> overviewOf(const std::vector<BoardItem>& items)
{
    const Board board = boardOf(items);
    return buildOverviewItems(board, CanvasLayout(board).layouts);
}

// Gives a shape a fill colour under "bc" and an opacity under "bo". The short text is needed
// because shapes without text are not listed at all.
BoardItem shapeWithFill(std::int64_t id, double x, double y, int color, double opacity)
{
    BoardItem item = withText(canvasItem(id, QStringLiteral("shape"), x, y), QStringLiteral("<p>s</p>"));
    item = withStyle(item, QStringLiteral("bc"), JSONValue(color));
    return withStyle(item, QStringLiteral("bo"), JSONValue(opacity));
}

TEST(OverviewDerivationTests, ListsOnlyNotesShapesAndTextsThatHaveText)
{
    // Has no text of its own; its text comes from the html in its source, with the spaces around
    // it trimmed.
    BoardItem fromSource = canvasItem(4, QStringLiteral("shape"), 0, 300);
    JSONObject source;
    source.set(QStringLiteral("html"), QStringLiteral("<p>  from the source  </p>"));
    fromSource.source = JSONValue(source);
    const auto items = overviewOf({
        withText(frameAt(1, 0, 0, 50, 50), QStringLiteral("<p>Frame</p>")),
        withText(canvasItem(2, QStringLiteral("image"), 0, 100), QStringLiteral("<p>image</p>")),
        withCaption(connectorBetween(3, 1, 2), QStringLiteral("<p>caption</p>")),
        fromSource,
        withText(noteAt(5, 0, 400), QStringLiteral("<p>   </p>")),
        withText(noteAt(6, 0, 500), QStringLiteral("<p></p>")),
        noteAt(7, 0, 600),
        withText(canvasItem(8, QStringLiteral("text"), 0, 700), QStringLiteral("<p>Title &amp; more</p>")),
    });
    // Rows come from top to bottom, so 4 at y 300 precedes 8 at y 700. Frames, images and
    // connectors drop out by kind, and notes 5, 6 and 7 because nothing is left after trimming.
    ASSERT_EQ(idsOf(items), (std::vector<std::int64_t>{4, 8}));
    EXPECT_EQ(items[0].text, QStringLiteral("from the source"));
    EXPECT_EQ(items[0].type, BoardItemType::shape);
    EXPECT_EQ(items[0].typeLabel(), QStringLiteral("Shape"));
    // Rows hold plain text: the tags are gone and the entity is decoded.
    EXPECT_EQ(items[1].text, QStringLiteral("Title & more"));
    EXPECT_EQ(items[1].typeLabel(), QStringLiteral("Text"));
}

TEST(OverviewDerivationTests, FramesAreFoundThroughParentsAndCyclesEndTheWalk)
{
    const auto items = overviewOf({
        withText(frameAt(1, 500, 500, 1000, 1000), QStringLiteral("<p> Sprint 1 </p>")),
        frameAt(2, 3000, 500, 1000, 1000), // untitled
        withText(childOf(10, 1, 100, 100, 300, 300, QStringLiteral("shape")), QStringLiteral("<p>group</p>")),
        withText(childOf(11, 10, 20, 20), QStringLiteral("<p>in a shape in frame 1</p>")),
        withText(childOf(12, 2, 100, 100), QStringLiteral("<p>in frame 2</p>")),
        withText(childOf(13, 14, 0, 0), QStringLiteral("<p>loop a</p>")),
        withText(childOf(14, 13, 0, 0), QStringLiteral("<p>loop b</p>")),
        withText(childOf(15, 99, 0, 0), QStringLiteral("<p>missing parent</p>")),
        withText(noteAt(16, 5000, 5000), QStringLiteral("<p>free</p>")),
    });
    struct Expected {
        std::int64_t id;
        std::optional<std::int64_t> frameID;
        const char* frame;
    };
    // Item 11 is reached in two steps, through shape 10 to frame 1. Items 13 and 14 are each
    // other's parent, and 15 names an id that does not exist; both walks end without a frame
    // instead of failing.
    const Expected expected[] = {
        {10, 1, "Sprint 1"},
        {11, 1, "Sprint 1"},
        {12, 2, "Untitled frame"},
        {13, std::nullopt, "No frame"},
        {14, std::nullopt, "No frame"},
        {15, std::nullopt, "No frame"},
        {16, std::nullopt, "No frame"},
    };
    for (const Expected& e : expected) {
        // Searches by id because rows come back in reading order, not in the order of this table.
        const auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.id == e.id; });
        ASSERT_NE(it, items.end()) << e.id;
        EXPECT_EQ(it->frameID, e.frameID) << e.id;
        EXPECT_EQ(it->frame, QString::fromLatin1(e.frame)) << e.id;
    }
}

// The overview resolves frames for the whole board at once; on every parent
// graph it must agree with the walk of one item at a time.
TEST(OverviewDerivationTests, FramesOfAWholeBoardAgreeWithTheSingleWalkOnHostileParentGraphs)
{
    // The fixed seed gives the same boards on each run, so a failure reported for a round can be
    // reproduced.
    std::mt19937 random(42);
    for (int round = 0; round < 300; ++round) {
        // Between 2 and 13 items, small enough for random parents to form cycles often.
        const int n = 2 + int(random() % 12);
        std::vector<BoardItem> items;
        for (int i = 0; i < n; ++i) {
            const bool frame = random() % 3 == 0;
            BoardItem item = withText(noteAt(i, i * 10.0, 0), QStringLiteral("<p>x</p>"));
            if (frame)
                item.kind = ItemKind::frame;
            // About one item in five gets no parent; the others draw an id from 0 to n.
            if (random() % 5 != 0)
                item.parent = std::int64_t(random() % (n + 1)); // n has no item; cycles and self-loops abound
            items.push_back(item);
        }
        if (random() % 4 == 0) // a repeated id
            items.push_back(items[random() % items.size()]);
        const Board board = boardOf(items);
        // Holds pointers into board.items, so the board must stay unchanged and alive while the
        // map is in use.
        ItemMap byID;
        for (const BoardItem& item : board.items)
            byID.emplace(item.id, &item);

        // Rows are those of the first item with each id; a row's frame is the
        // frame of that item. Frames themselves are not listed, but the notes
        // cover every path through frames, missing ids and cycles.
        const auto listed = buildOverviewItems(board, LayoutMap{});
        // Compares two ways to the same answer: the frame resolved for the whole board and the one
        // found by walking up from this item alone.
        for (const BoardOverviewItem& row : listed) {
            const BoardItem& item = *byID.at(row.id);
            const BoardItem* frame = containingFrame(item, byID);
            EXPECT_EQ(row.frameID, frame ? std::optional<std::int64_t>(frame->id) : std::nullopt)
                << "round " << round << " item " << item.id;
        }
    }
}

TEST(OverviewDerivationTests, AFrameIsNeverItsOwnFrameThroughACycle)
{
    const std::vector<BoardItem> board = {
        withText(childOf(1, 2, 0, 0, 50, 50, QStringLiteral("frame")), QStringLiteral("<p>F</p>")),
        withText(childOf(2, 1, 0, 0), QStringLiteral("<p>note under F</p>")),
        withText(childOf(3, 3, 0, 0), QStringLiteral("<p>own parent</p>")),
    };
    ItemMap byID;
    for (const BoardItem& item : board)
        byID.emplace(item.id, &item);
    // From frame 1 the walk goes to note 2 and back to frame 1. Arriving at the start ends it, so
    // the frame does not count as its own container.
    EXPECT_EQ(containingFrame(board[0], byID), nullptr);
    // The same cycle entered from the note does give a frame, because frame 1 is its direct
    // parent.
    EXPECT_EQ(containingFrame(board[1], byID), &board[0]);
    EXPECT_EQ(containingFrame(board[2], byID), nullptr);
    const auto items = overviewOf(board);
    ASSERT_EQ(items.size(), 2u);
    // Two rows are listed, since the frame itself is not one: note 2 lies in frame 1, and note 3,
    // its own parent, in none.
    for (const BoardOverviewItem& item : items)
        EXPECT_EQ(item.frameID, item.id == 2 ? std::optional<std::int64_t>(1) : std::nullopt);
}

TEST(OverviewDerivationTests, ColoursAndTheirNames)
{
    const auto items = overviewOf({
        withStyle(withText(noteAt(1, 0, 0), QStringLiteral("<p>a</p>")), QStringLiteral("sbc"), JSONValue(0xFF9D48)),
        withText(noteAt(2, 0, 200), QStringLiteral("<p>b</p>")), // the default sticky yellow
        shapeWithFill(3, 0, 400, 0x123456, 1),
        shapeWithFill(4, 0, 600, 0xFF9D48, 0), // fully transparent
        withText(canvasItem(5, QStringLiteral("text"), 0, 800), QStringLiteral("<p>no fill</p>")),
    });
    // The items lie 200 apart from top to bottom, so row 0 is item 1, row 1 is item 2 and so on.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].colorName, QStringLiteral("Orange"));
    ASSERT_TRUE(items[0].color.has_value());
    // The red byte of 0xFF9D48 is 0xFF, that is 255 of 255, which gives 1.0.
    EXPECT_DOUBLE_EQ(items[0].color->red, 1.0);
    EXPECT_TRUE(items[1].color.has_value());
    // A colour without a known name is shown as its hex value.
    EXPECT_EQ(items[2].colorName, QStringLiteral("#123456"));
    // With opacity 0 nothing of the fill can be seen, so the item counts as uncoloured even though
    // a colour is set.
    EXPECT_FALSE(items[3].color.has_value());
    EXPECT_EQ(items[3].colorName, QStringLiteral("No color"));
    EXPECT_FALSE(items[4].color.has_value());
    EXPECT_EQ(items[4].colorName, QStringLiteral("No color"));
}

TEST(OverviewDerivationTests, ReadingOrderUsesTheRotatedBoxThenLeftThenIdAndPutsUnplacedItemsLast)
{
    BoardItem rotated = withText(noteAt(5, 1000, 100, 200, 20), QStringLiteral("<p>rotated</p>"));
    rotated.rotation = 90; // box 20 wide, 200 tall: its top is 0
    BoardItem unplaced = withText(noteAt(1, 0, 0), QStringLiteral("<p>no layout</p>"));
    // Without a position the item gets no layout, so it has no corner to sort by.
    unplaced.position = ItemPosition::None{};
    const auto items = overviewOf({
        unplaced,
        withText(noteAt(4, 300, 100), QStringLiteral("<p>top 50, right</p>")),
        withText(noteAt(3, 100, 100), QStringLiteral("<p>top 50, left</p>")),
        withText(noteAt(7, 500, 500), QStringLiteral("<p>same corner, higher id</p>")),
        withText(noteAt(6, 500, 500), QStringLiteral("<p>same corner, lower id</p>")),
        rotated,
    });
    // The rotated note has its top at 100 - 100 = 0 and comes first; unrotated it would start at
    // 90, below the notes at 50. Notes 3 and 4 share a top and go by their left edge, 6 and 7
    // share a corner and go by id. Item 1 is last despite the lowest id.
    EXPECT_EQ(idsOf(items), (std::vector<std::int64_t>{5, 3, 4, 6, 7, 1}));
}

TEST(OverviewDerivationTests, CoordinatesThatAreNotNumbersNeverSortFirst)
{
    const Board board = boardOf({
        withText(noteAt(1, 0, 0), QStringLiteral("<p>nan</p>")),
        withText(noteAt(2, 0, 0), QStringLiteral("<p>placed</p>")),
        withText(noteAt(3, 0, 0), QStringLiteral("<p>unplaced</p>")),
        withText(noteAt(4, 0, 0), QStringLiteral("<p>infinite</p>")),
    });
    // Comparisons with NaN are false both ways, which would break the consistent order that
    // sorting needs, so such corners have to be replaced before comparing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    LayoutMap layouts;
    // The layouts are written by hand, which gives full control over the corners; item 3 is left
    // out on purpose to have none.
    layouts.insert({1, ItemLayout{Point{nan, nan}, Size{10, 10}}});
    layouts.insert({2, ItemLayout{Point{1e9, 1e9}, Size{10, 10}}});
    // Compared as it is, minus infinity would come before any real position.
    layouts.insert({4, ItemLayout{Point{-inf, 0}, Size{10, 10}, nan}});
    const auto items = buildOverviewItems(board, layouts);
    ASSERT_EQ(items.size(), 4u);
    // Even at a billion, item 2 has the only usable corner. The order among the other three is not
    // fixed here.
    EXPECT_EQ(items[0].id, 2);
    // An item without a layout gets the largest finite double for both coordinates, which sorts it
    // behind real positions.
    EXPECT_EQ(boundingTopLeft(3, layouts),
              (Point{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()}));
}

TEST(OverviewDerivationTests, FrameColumnsFollowFramePositionsWithNoFrameLast)
{
    const std::vector<BoardItem> board = {
        withText(noteAt(20, -500, -500), QStringLiteral("<p>outside</p>")),
        withText(frameAt(3, 1500, 500, 1000, 1000), QStringLiteral("<p>Right</p>")),
        withText(frameAt(1, 500, 500, 1000, 1000), QStringLiteral("<p>Left</p>")),
        withText(frameAt(2, 500, 2500, 1000, 1000), QStringLiteral("<p>Below</p>")),
        withText(frameAt(4, 0, 0, 10, 10), QStringLiteral("<p>Empty</p>")),
        withText(childOf(10, 3, 100, 100), QStringLiteral("<p>r1</p>")),
        withText(childOf(11, 1, 100, 100), QStringLiteral("<p>l1</p>")),
        withText(childOf(12, 2, 100, 100), QStringLiteral("<p>b1</p>")),
        withText(childOf(13, 1, 100, 300), QStringLiteral("<p>l2</p>")),
        withText(childOf(14, 1, 100, 200, 50, 50, QStringLiteral("shape")), QStringLiteral("<p>not a card</p>")),
    };
    const Board b = boardOf(board);
    const CanvasLayout layout(b);
    const auto items = buildOverviewItems(b, layout.layouts);
    // Takes the same layouts as the rows, since the columns are ordered by where their frames lie.
    const auto columns = buildKanbanColumns(items, KanbanGrouping::frame, layout.layouts);
    // Four columns from four frames and the free note: frame 4 holds no card and gets no column,
    // and shape 14 is no card, so it is missing from column 1.
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0].id, QStringLiteral("frame-1"));
    EXPECT_EQ(columns[0].title, QStringLiteral("Left"));
    EXPECT_EQ(idsOf(columns[0].cards), (std::vector<std::int64_t>{11, 13}));
    // Frames 1 and 3 both have their top at 0, so the left edge decides, 0 before 1000. Frame 2
    // starts at 2000 and follows.
    EXPECT_EQ(columns[1].id, QStringLiteral("frame-3"));
    EXPECT_EQ(columns[2].id, QStringLiteral("frame-2"));
    // Last by rule, not by position: its note lies above and to the left of the three frames with
    // columns.
    EXPECT_EQ(columns[3].id, QStringLiteral("frame-none"));
    EXPECT_EQ(columns[3].title, QStringLiteral("No frame"));
    EXPECT_EQ(idsOf(columns[3].cards), (std::vector<std::int64_t>{20}));
    for (const KanbanColumn& column : columns)
        EXPECT_FALSE(column.color.has_value());
}

TEST(OverviewDerivationTests, FramesWithoutLayoutsComeAfterPlacedOnesByID)
{
    LayoutMap layouts;
    layouts.insert({5, ItemLayout{Point{100, 100}, Size{10, 10}}});
    // Frame 5 has a layout and goes before frame 1 despite its higher id; between 1 and 2, which
    // have none, the id decides. Each pair is asked both ways because a sort needs a strict order.
    EXPECT_TRUE(compareFramePosition(5, 1, layouts));
    EXPECT_FALSE(compareFramePosition(1, 5, layouts));
    EXPECT_TRUE(compareFramePosition(1, 2, layouts));
    EXPECT_FALSE(compareFramePosition(2, 1, layouts));
}

TEST(OverviewDerivationTests, ColourColumnsPutTheLargestFirstAndTiesInUnicodeScalarOrder)
{
    // Builds a row directly, without a board. The type keeps its default, which counts as a note
    // here; the colour is the same for all coloured cards, as columns are formed by name.
    auto card = [](std::int64_t id, const char* name, bool colored = true) {
        BoardOverviewItem item;
        item.id = id;
        item.text = QStringLiteral("t");
        item.colorName = QString::fromUtf8(name);
        if (colored)
            item.color = RGBA{0.5, 0.5, 0.5, 1};
        return item;
    };
    std::vector<BoardOverviewItem> notes = {
        card(1, "blue"), card(2, "Yellow"),          card(3, "No color", false), card(4, "Yellow"),
        card(5, "Blue"), card(6, "No color", false), card(7, "#FFFFFF"),         card(8, "Émeraude"),
    };
    BoardOverviewItem shape = card(9, "Zzz");
    // Only notes become cards, so no "Zzz" column may appear.
    shape.type = BoardItemType::shape;
    notes.push_back(shape);
    const auto columns = buildKanbanColumns(notes, KanbanGrouping::color, {});
    std::vector<QString> titles;
    for (const KanbanColumn& column : columns)
        titles.push_back(column.title);
    // "No color" and "Yellow" have two cards each and lead, with N before Y. The single cards
    // follow by code point: # (U+0023), B (U+0042), b (U+0062), É (U+00C9). "Blue" and "blue" stay
    // separate because case counts.
    EXPECT_EQ(titles,
              (std::vector<QString>{"No color", "Yellow", "#FFFFFF", "Blue", "blue", QString::fromUtf8("Émeraude")}));
    EXPECT_EQ(columns[0].id, QStringLiteral("color-No color"));
    EXPECT_FALSE(columns[0].color.has_value());
    EXPECT_EQ(idsOf(columns[1].cards), (std::vector<std::int64_t>{2, 4}));
    EXPECT_TRUE(columns[1].color.has_value());
}

TEST(OverviewDerivationTests, HostileBoardsFinish)
{
    // A parent chain thousands deep closing on itself, a huge text and a self parent.
    std::vector<BoardItem> items;
    const int depth = 20000;
    // Each item has the next one as its parent and the last points back to 0, so the chain is one
    // ring of 20000.
    for (int i = 0; i < depth; ++i)
        items.push_back(withText(childOf(i, (i + 1) % depth, 0, 0), QStringLiteral("<p>n</p>")));
    items.push_back(withText(noteAt(depth, 0, 0), QStringLiteral("<p>") + QString(500000, QChar(u'y')) + "</p>"));
    // The only frame in the ring. Item 4 reaches it in one step but item 6 needs 19999, so walking
    // up separately from each note would take about 200 million steps.
    items[5].kind = ItemKind::frame;
    const Board board = boardOf(items);
    const auto listed = buildOverviewItems(board, CanvasLayout(board).layouts);
    // The ring and the long note make 20001 items; without the frame 20000 remain.
    ASSERT_EQ(listed.size(), std::size_t(depth)); // every note but the frame
    for (const BoardOverviewItem& item : listed) {
        // The long note has no parent and so no frame; the others in the list all belong to the
        // ring.
        if (item.id != depth) {
            EXPECT_EQ(item.frameID, std::optional<std::int64_t>(5)) << item.id;
        }
    }
    EXPECT_EQ(listed.front().id, depth); // the only placed item
    // The text is kept in full, not cut to a preview length.
    EXPECT_EQ(listed.front().text.size(), 500000);
    const auto columns = buildKanbanColumns(listed, KanbanGrouping::frame, {});
    // One column for frame 5 and one for the long note, which has no frame.
    EXPECT_EQ(columns.size(), 2u);
}

} // namespace
} // namespace zuvo
