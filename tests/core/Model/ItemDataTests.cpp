/*
 * Checks the readings that board items are drawn from. Paint items are built as loose JSON, read
 * into a stroke of valid points and a width, then measured and scaled into a given size. The other
 * tests settle which positions let an item be transformed and that the supported kinds and their
 * names map to each other both ways.
 */
#include "support/ItemKindPrinting.h"

#include "core/Model/BoardItem.h"
#include "core/Model/Items/ItemData.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

// Sets only the fields a stroke is read from: the kind, the points in the source and the style.
BoardItem paintItem(JSONArray points, JSONObject style = {})
{
    BoardItem item;
    item.kind = ItemKind::paint;
    item.source = JSONObject{{"points", JSONValue(std::move(points))}};
    item.style = std::move(style);
    return item;
}

// Takes JSON values instead of numbers so that a test can put a string or null in a coordinate.
JSONObject pt(JSONValue x, JSONValue y) { return {{"x", std::move(x)}, {"y", std::move(y)}}; }

} // namespace

TEST(ItemData, PaintStroke)
{
    // Of the five entries two survive. A string coordinate, a bare number and a point without y
    // are skipped one by one and do not spoil the stroke.
    const auto stroke = paintItem({pt(0, 0), pt("1", 2), 7, pt(10, 20), JSONObject{{"x", 3}}}, {{"t", 6}});
    const auto read = paintStroke(stroke);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->points, (std::vector<Point>{{0, 0}, {10, 20}}));
    EXPECT_EQ(read->width, 6);

    // A width that is zero, negative, a string or null falls back to 4, as a missing one does.
    for (const JSONValue& t : {JSONValue(0), JSONValue(-1), JSONValue("6"), JSONValue()})
        EXPECT_EQ(paintStroke(paintItem({pt(1, 1)}, {{"t", t}}))->width, 4);
    EXPECT_EQ(paintStroke(paintItem({pt(1, 1)}))->width, 4);

    // With no valid point left there is no stroke at all, not an empty one.
    EXPECT_FALSE(paintStroke(paintItem({pt("1", 1), pt(1, nullptr)})));
    EXPECT_FALSE(paintStroke(paintItem({})));

    BoardItem notPaint = paintItem({pt(1, 1)});
    notPaint.kind = ItemKind::line;
    EXPECT_FALSE(paintStroke(notPaint));
    BoardItem pointsNotArray;
    pointsNotArray.kind = ItemKind::paint;
    pointsNotArray.source = JSONObject{{"points", JSONObject{{"0", pt(1, 1)}}}};
    EXPECT_FALSE(paintStroke(pointsNotArray));
    pointsNotArray.source = nullptr;
    EXPECT_FALSE(paintStroke(pointsNotArray));
}

TEST(ItemData, PaintStrokeExtentAndFit)
{
    const std::vector<Point> points{{0, 0}, {10, 20}};
    // The extent is the largest coordinate plus the width: 10 + 4 and 20 + 4.
    EXPECT_EQ(paintStrokeExtent(points, 4), (Size{14, 24}));
    // Each point moves by half the width and is then scaled by size over extent. Here 28 / 14 and
    // 48 / 24 are both 2, so (10, 20) becomes (12 * 2, 22 * 2).
    EXPECT_EQ(fitPaintPoints(points, {28, 48}, 4), (std::vector<Point>{{4, 4}, {24, 44}}));

    EXPECT_EQ(paintStrokeExtent({}, 4), (Size{4, 4}));
    // The maximum starts from the first point, so negative strokes stay negative.
    EXPECT_EQ(paintStrokeExtent({{-10, -8}, {-6, -20}}, 2), (Size{-4, -6}));

    // A single point becomes a two-point line.
    EXPECT_EQ(fitPaintPoints({{2, 2}}, {12, 12}, 4), (std::vector<Point>{{8, 8}, {8, 8}}));

    // An extent of 0 or less on one axis keeps factor 1 there.
    const auto flat = fitPaintPoints({{-4, 0}, {-4, 6}}, {50, 20}, 4);
    // On x the extent is -4 + 4 = 0, so the factor stays 1 and -4 becomes -2. On y it is 6 + 4 =
    // 10, and 20 / 10 gives the factor 2.
    EXPECT_EQ(flat, (std::vector<Point>{{-2, 2 * 2}, {-2, 8 * 2}}));

    EXPECT_TRUE(fitPaintPoints({}, {10, 10}, 4).empty());
}

TEST(ItemData, Transformable)
{
    struct Case {
        ItemPosition position;
        bool connector;
        bool expected;
    };
    // The last case has a position that would do, but being a connector rules the item out.
    const Case cases[] = {
        {ItemPosition::canvas(1, 2), false, true},     {ItemPosition::parent(1, 2), false, true},
        {ItemPosition::Grid{1, 2, 3, 4}, false, true}, {ItemPosition::StringIndex{1, 2}, false, false},
        {ItemPosition::None{}, false, false},          {ItemPosition::canvas(1, 2), true, false},
    };
    for (const auto& c : cases) {
        BoardItem item;
        item.position = c.position;
        if (c.connector)
            item.connector = Connector{};
        EXPECT_EQ(isTransformable(item), c.expected);
    }
}

TEST(ItemData, SupportedKindsAreTheTenDrawnNames)
{
    QStringList names;
    for (const ItemKind kind : supportedItemKinds) {
        EXPECT_TRUE(isSupportedItemKind(kind));
        EXPECT_EQ(itemKindNamed(itemKindName(kind)), kind);
        EXPECT_EQ(itemKindNamed(itemKindUTF8Name(kind)), kind);
        names.append(itemKindName(kind));
    }
    // The comparison fixes the order of the kinds as well as their names.
    EXPECT_EQ(names, (QStringList{"sticker", "text", "shape", "frame", "image", "grid", "grid_text", "line", "paint",
                                  "kanban"}));
    EXPECT_FALSE(isSupportedItemKind(ItemKind::other));
    // Names match exactly: another case, a trailing space or a hyphen gives other, and so does the
    // word "other" itself.
    for (const char* name : {"card", "Sticker", "sticker ", "grid-text", "", "other"}) {
        EXPECT_EQ(itemKindNamed(QString::fromUtf8(name)), ItemKind::other) << name;
        EXPECT_EQ(itemKindNamed(std::string_view(name)), ItemKind::other) << name;
    }
}
