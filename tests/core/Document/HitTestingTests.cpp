#include "BoardDocumentFixtures.h"

#include "core/Document/HitTesting/HitTesting.h"

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::documenttest;

namespace {

BoardItem paintStrokeAt(std::int64_t id, double x, double y)
{
    // A diagonal stroke from the box's top-left to its bottom-right corner.
    BoardItem item = canvasItem(id, QStringLiteral("paint"), x, y, 104, 104);
    item.source = JSONObject{{"points", JSONArray{JSONObject{{"x", 0}, {"y", 0}}, JSONObject{{"x", 100}, {"y", 100}}}}};
    return item;
}

} // namespace

TEST(HitTesting, ToleranceIsSixScreenPoints)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0, 100, 50)}));
    EXPECT_EQ(doc->hitTest({52.9, 0}, 2), 1);
    EXPECT_FALSE(doc->hitTest({53.1, 0}, 2));
    EXPECT_EQ(doc->hitTest({55.9, 0}, 1), 1);
    EXPECT_FALSE(doc->hitTest({56.1, 0}, 1));
    EXPECT_FALSE(doc->hitTest({0, 0}, 0)); // no zoom, no answer
}

TEST(HitTesting, RotatedItemsAreHitInTheirOwnFrame)
{
    TestDocument doc(boardWith({[] {
        BoardItem item = noteAt(1, 0, 0, 200, 20);
        item.rotation = 90;
        return item;
    }()}));
    EXPECT_EQ(doc->hitTest({0, 95}, 1), 1);
    EXPECT_FALSE(doc->hitTest({95, 0}, 1));
}

TEST(HitTesting, FramesAreHitOnlyNearTheirBorder)
{
    TestDocument doc(boardWith({frameAt(1, 0, 0, 400, 200)}));
    EXPECT_FALSE(doc->hitTest({200 - 20, 0}, 1)); // 20 points inside, over empty frame area
    EXPECT_EQ(doc->hitTest({200 - 5, 0}, 1), 1);
    EXPECT_EQ(doc->hitTest({200 + 5, 0}, 1), 1);
    EXPECT_FALSE(doc->hitTest({200 + 7, 0}, 1));
    EXPECT_EQ(doc->hitTest({0, -100 + 2.9}, 2), 1);
    EXPECT_FALSE(doc->hitTest({0, -100 + 3.1}, 2));
}

TEST(HitTesting, ItemsOnAFrameComeBeforeTheFrame)
{
    // The frame comes later in the list but is drawn beneath the note.
    TestDocument doc(boardWith({noteAt(1, 195, 0, 40, 40), frameAt(2, 0, 0, 400, 200), noteAt(3, 500, 500)}));
    EXPECT_EQ(doc->hitTest({198, 0}, 1), 1);
    EXPECT_LT(doc->zOrderKey(2), doc->zOrderKey(1));
    EXPECT_EQ(doc->zOrderKey(2), 1 - 3);
    EXPECT_EQ(doc->zOrderKey(3), 2);
    EXPECT_EQ(doc->zOrderKey(42), 0);
}

TEST(HitTesting, LaterItemsAreOnTop)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0), noteAt(2, 30, 0)}));
    EXPECT_EQ(doc->hitTest({20, 0}, 1), 2);
    EXPECT_EQ(doc->hitTest({-40, 0}, 1), 1);
}

TEST(HitTesting, ConnectorsAreHitAlongTheirPath)
{
    TestDocument doc(boardWith({freeConnector(1, {0, 0}, {200, 0})}));
    EXPECT_EQ(doc->hitTest({100, 5.5}, 1), 1);
    EXPECT_FALSE(doc->hitTest({100, 6.5}, 1));
    EXPECT_EQ(doc->hitTest({-4, 4}, 1), 1); // within the end point's tolerance circle
    EXPECT_FALSE(doc->hitTest({-5, 5}, 1));
}

TEST(HitTesting, FreehandStrokesAreHitByTheirLine)
{
    TestDocument doc(boardWith({paintStrokeAt(1, 0, 0)}));
    // Corner to corner through the centre; the stroke's half width (2) plus 6.
    EXPECT_EQ(doc->hitTest({0, 0}, 1), 1);
    EXPECT_EQ(doc->hitTest({5, -5}, 1), 1);
    EXPECT_FALSE(doc->hitTest({30, -30}, 1)); // inside the box, far from the line
}

TEST(HitTesting, SegmentDistances)
{
    const std::vector<Point> line{{0, 0}, {10, 0}, {10, 0}, {10, 10}};
    const auto d = segmentDistances(line, {5, 3});
    ASSERT_EQ(d.size(), 3u);
    EXPECT_DOUBLE_EQ(d[0], 3);
    EXPECT_DOUBLE_EQ(d[1], std::hypot(5, 3)); // a zero-length segment: distance to its point
    EXPECT_DOUBLE_EQ(d[2], 5);
    EXPECT_TRUE(segmentDistances({{1, 1}}, {0, 0}).empty());
    EXPECT_DOUBLE_EQ(polylineDistance({{3, 4}}, {0, 0}), 5);
}

// The fast nearness test agrees with the segment distances it stands for.
TEST(HitTesting, NearPolylineAgreesWithSegmentDistances)
{
    const std::vector<std::vector<Point>> lines{
        {{0, 0}, {100, 0}, {100, 50}, {40, -30}},
        {{5, 5}, {5, 5}},
        {{-20, 10}},
    };
    for (const auto& line : lines)
        for (double x = -40; x <= 140; x += 7.25)
            for (double y = -50; y <= 70; y += 6.5)
                for (double d : {0.0, 3.0, 11.0}) {
                    const bool expected = polylineDistance(line, {x, y}) <= d;
                    EXPECT_EQ(isNearPolyline(line, {x, y}, d), expected) << x << ", " << y << " within " << d;
                }
    EXPECT_FALSE(isNearPolyline({}, {0, 0}, 100));
}

TEST(Marquee, SelectsWhatItCovers)
{
    TestDocument doc(boardWith({
        noteAt(1, 0, 0, 100, 100),             // partly covered: selected
        frameAt(2, 0, 0, 400, 300),            // partly covered: not selected
        frameAt(3, 1000, 0, 100, 100),         // wholly covered: selected
        freeConnector(4, {900, 0}, {1200, 0}), // last point on the right edge: not selected
        freeConnector(5, {950, 10}, {1100, 10}), canvasItem(6, QStringLiteral("sticker"), 0, 0), // no layout below
    }));
    BoardItem unplaced = canvasItem(7, QStringLiteral("sticker"), 0, 0);
    unplaced.position = ItemPosition::None{};

    const Rect marquee(-20, -60, 1220, 140);
    EXPECT_EQ(marquee.maxX(), 1200);
    EXPECT_EQ(doc->itemsInRect(marquee), (IDSet{1, 3, 5, 6}));
    EXPECT_EQ(doc->itemsInRect(Rect(-300, -200, 600, 400)), (IDSet{1, 2, 6}));
}

TEST(ItemTree, DescendantsAndMovableRoots)
{
    TestDocument doc(boardWith({
        frameAt(1, 0, 0, 400, 300),
        childOf(2, 1, 100, 100),
        childOf(3, 2, 10, 10),
        connectorBetween(4, 2, 3),
        childOf(5, 6, 0, 0), // 5 and 6 name each other as parent
        childOf(6, 5, 0, 0),
    }));
    EXPECT_EQ(doc->descendants({1}), (IDSet{2, 3}));
    EXPECT_EQ(doc->descendants({2}), (IDSet{3}));
    EXPECT_EQ(doc->descendants({1, 2}), (IDSet{2, 3}));
    EXPECT_EQ(doc->descendants({5}), (IDSet{5, 6})); // the cycle ends, and reaches 5 itself
    EXPECT_EQ(doc->movableRoots({1, 2, 3, 4}), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(doc->movableRoots({4}), std::vector<std::int64_t>{});
    EXPECT_EQ(doc->movableRoots({3, 99}), (std::vector<std::int64_t>{3}));
    EXPECT_EQ(doc->movableRoots({5, 6}), std::vector<std::int64_t>{});
}
