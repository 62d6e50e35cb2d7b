/*
 * Checks what the document stores when the user draws a new item or connector. Each test builds a
 * board, calls createItem or createConnector with a start point, an end point and a scale, and
 * then reads back the board, the selection and sometimes the layout or history. Creation returns
 * the new id, or nothing when the input cannot be used, in which case the board stays as it was.
 */
#include "BoardDocumentFixtures.h"
#include "support/ItemKindPrinting.h"

#include "core/Document/Editing/ItemCreation.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zuvo;
using namespace zuvo::documenttest;

namespace {

// One drawing gesture and the item expected from it. Equal start and end points stand for a click.
struct CreationCase {
    const char* name;
    NewItemKind kind;
    Point start;
    Point end;
    // The inverse of the zoom: zoom 2 is a scale of 0.5.
    double scale;
    // Size before storedScale is applied. A shape dragged over 40 by 20 at scale 0.5 is stored as
    // 80 by 40 with a scale of 0.5.
    ItemSize storedSize;
    double storedScale;
    Point centre;
};

} // namespace

TEST(Creation, SizesAndPlacesNewItems)
{
    // A clicked text starts at the click and is centred on it vertically: 100 + 320 / 2 = 260. A
    // clicked sticker is centred on the click. Frames keep a scale of 1 and take the factor into
    // their size, so scale 2 gives 1600 by 900. A dragged sticker becomes a square with the longer
    // side, growing from the upper left corner of the drag, whichever way it was drawn. A dragged
    // text takes the width only and keeps its height of 40.
    const CreationCase cases[] = {
        {"text click", NewItemKind::makeText(), {100, 50}, {100, 50}, 1, {320, 40}, 1, {260, 50}},
        {"sticker click at zoom 2", NewItemKind::makeSticker(), {10, 10}, {10, 10}, 0.5, {200, 200}, 0.5, {10, 10}},
        {"frame click at zoom 0.5", NewItemKind::makeFrame(), {0, 0}, {0, 0}, 2, {1600, 900}, 1, {0, 0}},
        {"sticker drag", NewItemKind::makeSticker(), {0, 0}, {300, 100}, 1, {300, 300}, 1, {150, 150}},
        {"sticker drag backwards", NewItemKind::makeSticker(), {300, 100}, {0, 0}, 1, {300, 300}, 1, {150, 150}},
        {"text drag", NewItemKind::makeText(), {0, 0}, {500, 200}, 1, {500, 40}, 1, {250, 20}},
        {"thin drag is a click", NewItemKind::makeText(), {0, 0}, {300, 5}, 1, {320, 40}, 1, {160, 0}},
        {"shape drag at zoom 2",
         NewItemKind::makeShape(ShapeKind::ellipse),
         {0, 0},
         {40, 20},
         0.5,
         {80, 40},
         0.5,
         {20, 10}},
        {"frame drag", NewItemKind::makeFrame(), {0, 0}, {8, 8}, 1, {8, 8}, 1, {4, 4}},
    };
    for (const auto& c : cases) {
        // A fresh board for each case, which is why the id and the selection are 0 every time.
        TestDocument doc(boardWith({}));
        const auto id = doc->createItem(c.kind, c.start, c.end, c.scale);
        // Must stop the test on failure, as the next line reads the last item and an empty list
        // has none.
        ASSERT_EQ(id, 0) << c.name;
        const BoardItem& item = doc->board().items.back();
        EXPECT_EQ(item.kind, c.kind.itemKind()) << c.name;
        EXPECT_EQ(item.size, c.storedSize) << c.name;
        EXPECT_EQ(item.scale, c.storedScale) << c.name;
        EXPECT_EQ(item.position, ItemPosition::canvas(c.centre.x, c.centre.y)) << c.name;
        EXPECT_EQ(item.style, defaultItemStyle(c.kind)) << c.name;
        EXPECT_EQ(item.rotation, 0) << c.name;
        EXPECT_TRUE(item.source.isNull()) << c.name;
        EXPECT_EQ(doc->selection(), (IDSet{0})) << c.name;
    }
}

TEST(Creation, DefaultStyles)
{
    // Whole objects are compared, so an added or missing key fails as well as a changed value.
    EXPECT_EQ(defaultItemStyle(NewItemKind::makeText()),
              (JSONObject{{"fs", 24}, {"ffn", "Noto Sans"}, {"tc", 1710618}, {"bc", -1}, {"ta", "l"}}));
    EXPECT_EQ(defaultItemStyle(NewItemKind::makeFrame()), (JSONObject{{"bc", 16777215}, {"fs", 14}}));
    EXPECT_EQ(defaultItemStyle(NewItemKind::makeSticker()),
              (JSONObject{{"sbc", 16775601}, {"fs", 24}, {"ffn", "Noto Sans"}, {"ta", "c"}, {"tav", "m"}}));
    const auto rounded = defaultItemStyle(NewItemKind::makeShape(ShapeKind::roundedRectangle));
    EXPECT_EQ(*rounded.find(QStringLiteral("st")), JSONValue(7));
    EXPECT_EQ(*rounded.find(QStringLiteral("brr")), JSONValue(16));
    const auto diamond = defaultItemStyle(NewItemKind::makeShape(ShapeKind::diamond));
    EXPECT_EQ(*diamond.find(QStringLiteral("st")), JSONValue(8));
    EXPECT_EQ(*diamond.find(QStringLiteral("brr")), JSONValue(0));
    // Only two keys are checked by value for shapes; the count notices added or dropped ones.
    EXPECT_EQ(diamond.size(), 8u);
    EXPECT_EQ(shapeStyleCode(ShapeKind::rectangle), 3);
    EXPECT_EQ(shapeStyleCode(ShapeKind::rightArrow), 12);
    EXPECT_EQ(shapeStyleCode(ShapeKind::cloud), 22);
}

TEST(Creation, NewFramesHaveTheirTitleAndIDsFollowTheLargest)
{
    TestDocument doc(boardWith({noteAt(3, 5000, 0), noteAt(10, 6000, 0), noteAt(7, 7000, 0)}));
    const auto id = doc->createItem(NewItemKind::makeFrame(), {0, 0}, {0, 0}, 1);
    // One above the largest id, 10, although the last item on the board has 7.
    EXPECT_EQ(id, 11);
    EXPECT_EQ(doc->item(11)->text, QStringLiteral("Frame"));
    EXPECT_TRUE(doc->item(11)->miroID.startsWith(QStringLiteral("zuvo-")));
    EXPECT_EQ(doc->createItem(NewItemKind::makeText(), {0, 0}, {0, 0}, 1), 12);
    EXPECT_FALSE(doc->item(12)->text);
}

TEST(Creation, ShapesMadeInAFrameBecomeItsChildren)
{
    TestDocument doc(boardWith({frameAt(1, 0, 0, 800, 400, 90)}));
    const auto shape = doc->createItem(NewItemKind::makeShape(ShapeKind::rectangle), {50, 100}, {50, 100}, 1);
    const BoardItem* made = doc->item(*shape);
    EXPECT_EQ(made->parent, 1);
    // The position is stored relative to the frame, which is turned by 90 degrees. The layout must
    // bring it back to the board point that was clicked.
    ASSERT_TRUE(made->position.is<ItemPosition::Parent>());
    EXPECT_NEAR(doc->layout().layouts.at(*shape).center.x, 50, 1e-9);
    EXPECT_NEAR(doc->layout().layouts.at(*shape).center.y, 100, 1e-9);

    // Drawn inside frame 1, but a new frame does not become a child.
    const auto frame = doc->createItem(NewItemKind::makeFrame(), {0, 0}, {100, 100}, 1);
    EXPECT_FALSE(doc->item(*frame)->parent);

    // Takes back the second frame alone. The selection ends up empty and does not return to the
    // shape.
    doc->undo();
    EXPECT_EQ(doc->item(*frame), nullptr);
    EXPECT_NE(doc->item(*shape), nullptr);
    EXPECT_EQ(doc->selection(), IDSet{});
}

TEST(Creation, Connectors)
{
    TestDocument doc(boardWith({noteAt(1, 300, 0)}));
    // At scale 1 a length of 7 is too short, while 8 is accepted at the end of this test.
    EXPECT_FALSE(doc->createConnector({0, 0}, {7, 0}, 1));
    EXPECT_FALSE(doc->createConnector({0, 0}, {3.9, 0}, 0.5)); // 8 / 0.5 = 16 needed
    EXPECT_FALSE(doc->createConnector({0, 0}, {100, 0}, 0));
    // Refused connectors leave no undo step, and they use up no id: the next one gets 2.
    EXPECT_FALSE(doc->history().canUndo());

    const auto id = doc->createConnector({0, 0}, {260, 0}, 2);
    ASSERT_EQ(id, 2);
    const BoardItem* line = doc->item(2);
    EXPECT_EQ(line->kind, ItemKind::line);
    // A connector has no position or size of its own; its place comes from its two ends.
    EXPECT_EQ(line->position, ItemPosition{ItemPosition::None{}});
    EXPECT_FALSE(line->size);
    EXPECT_EQ(line->style, (JSONObject{{"lc", 3355443}, {"ls", 1}, {"lt", 2}, {"a_start", 0}, {"a_end", 9}}));
    EXPECT_EQ(line->connector->start, (ConnectorEnd{0.0, 0.0, std::nullopt}));
    // The end falls on item 1 and is stored as a relative point, the middle of its left side. The
    // start hits nothing and keeps its board coordinates without an item.
    EXPECT_EQ(line->connector->end, (ConnectorEnd{0.0, 0.5, 1}));
    EXPECT_TRUE(line->connector->waypoints.empty());
    EXPECT_EQ(doc->selection(), (IDSet{2}));
    EXPECT_EQ(doc->createConnector({0, 0}, {8, 0}, 1), 3);
}

TEST(Creation, UnusableInputMakesNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    TestDocument doc(boardWith({}));
    EXPECT_FALSE(doc->createItem(NewItemKind::makeSticker(), {0, 0}, {0, 0}, 0));
    EXPECT_FALSE(doc->createItem(NewItemKind::makeSticker(), {inf, 0}, {0, 0}, 1));
    EXPECT_FALSE(doc->createItem(NewItemKind::makeFrame(), {0, 0}, {0, 0}, 1e306)); // 800·s overflows
    // All three attempts share one document, so this covers each of them.
    EXPECT_TRUE(doc->board().items.empty());
}
