/*
 * Checks how CanvasLayout turns stored item positions into world-space boxes, connector paths and
 * bounds, and how translatedPosition carries a world-space drag back into stored coordinates.
 * Expected numbers follow one rule: a child's coordinates are measured from its parent's unrotated
 * top-left corner in unscaled units, multiplied by the parent's scale, then turned about the
 * parent's centre. Some tests lay out a whole board and look items up by id, while others call
 * itemLayout directly with a parent layout and grid. Grid cells are also compared with
 * GridGeometry, because both work out the same rectangles and must not drift apart.
 */
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/PositionTranslation.h"
#include "core/Model/Items/GridGeometry.h"

#include "core/Document/GeometryTestItems.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zuvo {
namespace {

using namespace geometrytest;

// Gives null for an item that received no place. The pointer leads into the layout's own map, so
// it must not outlive the layout.
const ItemLayout* layoutOf(const CanvasLayout& layout, std::int64_t id)
{
    const auto found = layout.layouts.find(id);
    return found == layout.layouts.end() ? nullptr : &found->second;
}

// The point is the frame's centre and the size is the unscaled one: at scale 1 the top-left corner
// is (x - 100, y - 50), at scale 2 it is (x - 200, y - 100).
BoardItem frame(std::int64_t id, double x, double y, double rotation = 0, double scale = 1)
{
    BoardItem item = makeItem(id, ItemPosition::canvas(x, y), ItemSize{200, 100}, QStringLiteral("frame"));
    item.rotation = rotation;
    item.scale = scale;
    return item;
}

TEST(CanvasLayoutItems, CanvasItemTakesItsCentreSizeTimesScaleAndRotation)
{
    BoardItem item = makeItem(1, ItemPosition::canvas(10, 20), ItemSize{100, 50});
    item.scale = 2;
    item.rotation = 30;
    const CanvasLayout layout(boardOf({item}));
    const ItemLayout* placed = layoutOf(layout, 1);
    ASSERT_NE(placed, nullptr);
    // The fields are centre, size, rotation, scale, approximate flag and outline. The size already
    // includes the scale, 100 × 50 times 2, although the scale is kept beside it, so code that
    // uses both must not multiply again.
    EXPECT_EQ(*placed, (ItemLayout{{10, 20}, {200, 100}, 30, 2, false, ShapeKind::rectangle}));
}

TEST(CanvasLayoutItems, ItemsWithoutPlaceGetNoLayout)
{
    BoardItem orphan = makeChild(2, 99, 0, 0);
    // Three reasons for having no place: no position, a parent that is not on the board, and no
    // size from any source.
    const CanvasLayout layout(
        boardOf({makeItem(1, ItemPosition::None{}), orphan, makeItem(3, ItemPosition::canvas(0, 0), std::nullopt)}));
    EXPECT_TRUE(layout.layouts.empty());
}

TEST(CanvasLayoutItems, ChildOfFrameFollowsTheFramesRotationAndScale)
{
    struct Case {
        double rotation;
        double scale;
        Point expected;
    };
    // Frame centred at (100, 100), stored size 200 × 100; the child sits at the
    // frame's top-left corner.
    for (const Case& c :
         {Case{0, 1, {0, 50}}, Case{90, 1, {150, 0}}, Case{0, 2, {-100, 0}}, Case{180, 1, {200, 150}}}) {
        SCOPED_TRACE(c.rotation);
        const CanvasLayout layout(boardOf({frame(1, 100, 100, c.rotation, c.scale), makeChild(2, 1, 0, 0)}));
        const ItemLayout* child = layoutOf(layout, 2);
        ASSERT_NE(child, nullptr);
        // From the centre the corner lies at (-100, -50). A quarter turn makes that (50, -100),
        // which gives (150, 0); scale 2 makes it (-200, -100), which gives (-100, 0).
        expectNear(child->center, c.expected);
        // A parent's rotation and scale move the child but are not its own.
        EXPECT_EQ(child->size, (Size{10, 10}));
        EXPECT_EQ(child->rotation, 0);
        EXPECT_EQ(child->scale, 1);
        EXPECT_FALSE(child->isApproximate);
    }
}

TEST(CanvasLayoutItems, NestedParentsResolveInAnyBoardOrder)
{
    // Grandchild listed first: its chain is resolved on demand.
    const CanvasLayout layout(
        boardOf({makeChild(3, 2, 5, 5), makeChild(2, 1, 100, 50, ItemSize{10, 10}), frame(1, 100, 100)}));
    ASSERT_NE(layoutOf(layout, 3), nullptr);
    // (100, 50) is the middle of the 200 × 100 frame and (5, 5) the middle of the 10 × 10 child,
    // so all three centres coincide.
    expectNear(layoutOf(layout, 2)->center, {100, 100});
    expectNear(layoutOf(layout, 3)->center, {100, 100});
}

TEST(CanvasLayoutItems, MutualParentsArePlacedOnlyWhenOneHasAPlaceOfItsOwn)
{
    BoardItem a = makeChild(1, 2, 0, 0);
    BoardItem b = makeChild(2, 1, 0, 0);
    // Each item waits for the other's place. The search along the parents has to end here and
    // leave both out.
    EXPECT_TRUE(CanvasLayout(boardOf({a, b})).layouts.empty());

    // Item 1 still names item 2 as its parent, but a canvas position needs no parent, which breaks
    // the circle.
    a.position = ItemPosition::canvas(50, 50);
    // Both list orders are tried because resolving may enter the circle from either item.
    for (const auto& items : {std::vector{a, b}, std::vector{b, a}}) {
        const CanvasLayout layout(boardOf(items));
        ASSERT_NE(layoutOf(layout, 1), nullptr);
        ASSERT_NE(layoutOf(layout, 2), nullptr);
        expectNear(layoutOf(layout, 1)->center, {50, 50});
        // Item 2 sits at the top-left corner of item 1, a 10 × 10 box around (50, 50), hence (45,
        // 45).
        expectNear(layoutOf(layout, 2)->center, {45, 45});
    }
}

TEST(CanvasLayoutItems, DuplicateIdsUseTheFirstItem)
{
    // The second frame 5 is ignored both as an item and as a parent: child 6 sits at the middle of
    // the first frame, (0, 0), and not at (1000, 1000).
    const CanvasLayout layout(boardOf({frame(5, 0, 0), frame(5, 1000, 1000), makeChild(6, 5, 100, 50)}));
    expectNear(layoutOf(layout, 5)->center, {0, 0});
    expectNear(layoutOf(layout, 6)->center, {0, 0});
}

// A two by two grid whose columns (100 + 50) and rows (40 + 60) add up to its stored size. At
// scale 2 it covers 300 × 200 around (500, 500), so its unrotated top-left corner is (350, 400).
BoardItem gridItem(std::int64_t id, double rotation)
{
    BoardItem grid = makeItem(id, ItemPosition::canvas(500, 500), ItemSize{150, 100}, QStringLiteral("grid"));
    grid.scale = 2;
    grid.rotation = rotation;
    const auto entry = [](double size) { return JSONObject{{QStringLiteral("size"), size}}; };
    grid.source = JSONObject{{QStringLiteral("gridRoot"),
                              JSONObject{{QStringLiteral("columnsOrder"), JSONArray{"c1", "c2"}},
                                         {QStringLiteral("rowsOrder"), JSONArray{"r1", "r2"}},
                                         {QStringLiteral("columns"), JSONObject{{"c1", entry(100)}, {"c2", entry(50)}}},
                                         {QStringLiteral("rows"), JSONObject{{"r1", entry(40)}, {"r2", entry(60)}}}}}};
    return grid;
}

// The cell is found by the column and row ids under _position. The indices 9, 9 fit no cell of the
// small table, and scale 3 and rotation 45 differ from the grid's, so a layout that used the
// item's own values for a found cell would fail the tests.
BoardItem cellItem(std::int64_t id, std::int64_t grid, const char* column, const char* row,
                   std::optional<ItemSize> size = ItemSize{1, 1})
{
    BoardItem cell = makeItem(id, ItemPosition::Grid{9, 9, 0, 0}, size, QStringLiteral("grid_text"));
    cell.parent = grid;
    cell.scale = 3;
    cell.rotation = 45;
    cell.source = JSONObject{
        {QStringLiteral("_position"), JSONObject{{QStringLiteral("column"), column}, {QStringLiteral("row"), row}}}};
    return cell;
}

TEST(CanvasLayoutGrid, FoundCellTakesTheCellRectangleAndTheGridsTransform)
{
    struct Case {
        double rotation;
        Point center;
    };
    // Cell c2/r2 spans (100, 40, 50, 60) in grid units; the grid is 300 × 200 in the world.
    for (const Case& c : {Case{0, {600, 540}}, Case{90, {460, 600}}}) {
        SCOPED_TRACE(c.rotation);
        const CanvasLayout layout(boardOf({gridItem(1, c.rotation), cellItem(2, 1, "c2", "r2")}));
        const ItemLayout* cell = layoutOf(layout, 2);
        ASSERT_NE(cell, nullptr);
        // The cell's middle is (125, 70) in grid units and (250, 140) after scaling, which from
        // the corner (350, 400) gives (600, 540). For the quarter turn, the offset (100, 40) from
        // the grid's centre becomes (-40, 100), which gives (460, 600).
        expectNear(cell->center, c.center);
        // The cell's 50 × 60 times the grid's scale 2; the item's own 1 × 1 size and scale 3 play
        // no part.
        EXPECT_EQ(cell->size, (Size{100, 120}));
        EXPECT_EQ(cell->rotation, c.rotation);
        EXPECT_EQ(cell->scale, 2);
        EXPECT_FALSE(cell->isApproximate);
    }
}

TEST(CanvasLayoutGrid, CellRectanglesAgreeWithTheGridGeometry)
{
    const BoardItem grid = gridItem(1, 0);
    const auto geometry = GridGeometry::fromItem(grid);
    ASSERT_TRUE(geometry.has_value());
    // The same box that gridItem gets in a full layout, written out by hand so that itemLayout can
    // be called for one cell at a time.
    const ItemLayout gridLayout{{500, 500}, {300, 200}, 0, 2, false, ShapeKind::rectangle};
    for (const char* column : {"c1", "c2"})
        for (const char* row : {"r1", "r2"}) {
            const auto rect = geometry->cellRect(column, row);
            const auto cell = CanvasLayout::itemLayout(cellItem(2, 1, column, row), gridLayout, &grid);
            ASSERT_TRUE(rect && cell);
            EXPECT_EQ(cell->size, (Size{rect->width() * 2, rect->height() * 2}));
            // (350, 400) is the grid's top-left corner, 500 - 150 and 500 - 100.
            expectNear(cell->center, Point{350 + rect->midX() * 2, 400 + rect->midY() * 2});
        }
}

TEST(CanvasLayoutGrid, IrregularTablesAgreeWithTheGridGeometry)
{
    // A repeated column id (its first place counts), a column without a size, one
    // whose size is text, and a row that is not an object.
    BoardItem grid = gridItem(1, 0);
    grid.source = JSONObject{
        {QStringLiteral("gridRoot"),
         JSONObject{{QStringLiteral("columnsOrder"), JSONArray{"a", "b", 7, "a", "c", "d"}},
                    {QStringLiteral("rowsOrder"), JSONArray{"r", "s"}},
                    {QStringLiteral("columns"), JSONObject{{"a", JSONObject{{"size", 10}}},
                                                           {"b", JSONObject{}},
                                                           {"c", JSONObject{{"size", "30"}}},
                                                           {"d", JSONObject{{"size", 40}}}}},
                    {QStringLiteral("rows"), JSONObject{{"r", 5}, {"s", JSONObject{{"size", 20}}}}}}}};
    const auto geometry = GridGeometry::fromItem(grid);
    ASSERT_TRUE(geometry.has_value());
    const ItemLayout gridLayout{{0, 0}, {300, 200}, 0, 1, false, ShapeKind::rectangle};
    // The ids x and t appear nowhere in the table, so both sides must also agree on whether an
    // unknown id has a cell.
    for (const char* column : {"a", "b", "c", "d", "x"})
        for (const char* row : {"r", "s", "t"}) {
            SCOPED_TRACE(std::string(column) + row);
            const auto rect = geometry->cellRect(column, row);
            // Without a size of its own the item has nothing to fall back on when its cell is
            // missing, so a layout exists exactly when GridGeometry finds a rectangle.
            const auto cell = CanvasLayout::itemLayout(cellItem(2, 1, column, row, std::nullopt), gridLayout, &grid);
            ASSERT_EQ(cell.has_value(), rect.has_value());
            if (rect) {
                EXPECT_EQ(cell->size, (Size{rect->width(), rect->height()}));
                expectNear(cell->center, Point{-150 + rect->midX(), -100 + rect->midY()});
            }
        }
}

TEST(CanvasLayoutGrid, UnknownCellFallsBackToItsOwnSizeAndStoredPoint)
{
    const CanvasLayout layout(
        boardOf({gridItem(1, 0), cellItem(2, 1, "cX", "r1"), cellItem(3, 1, "cX", "r1", std::nullopt)}));
    const ItemLayout* cell = layoutOf(layout, 2);
    ASSERT_NE(cell, nullptr);
    expectNear(cell->center, {350, 400}); // stored (0, 0) through the grid
    // Outside a known cell the item keeps its own size times its own scale, 1 × 3, and its own
    // rotation. The grid only helps to place the stored point.
    EXPECT_EQ(cell->size, (Size{3, 3}));
    EXPECT_EQ(cell->rotation, 45);
    EXPECT_TRUE(cell->isApproximate);
    // The same unknown cell without a stored size cannot be given a box at all.
    EXPECT_EQ(layoutOf(layout, 3), nullptr);
}

TEST(CanvasLayoutItems, StringIndexItemsArePlacedApproximately)
{
    BoardItem withPoint = makeItem(2, ItemPosition::StringIndex{1, 0});
    withPoint.parent = 1;
    withPoint.source = JSONObject{{QStringLiteral("x"), 40}, {QStringLiteral("y"), 50}};
    BoardItem withoutPoint = makeItem(3, ItemPosition::StringIndex{1, 1});
    withoutPoint.parent = 1;
    BoardItem orphan = makeItem(4, ItemPosition::StringIndex{1, 2});

    const CanvasLayout layout(boardOf({frame(1, 100, 100, 90), withPoint, withoutPoint, orphan}));
    ASSERT_NE(layoutOf(layout, 2), nullptr);
    // The point from the source is taken as a world point. Read inside the turned frame, (40, 50)
    // would have landed at (100, 40) instead.
    expectNear(layoutOf(layout, 2)->center, {40, 50});
    EXPECT_TRUE(layoutOf(layout, 2)->isApproximate);
    ASSERT_NE(layoutOf(layout, 3), nullptr);
    // With no point of its own the item is put at its parent's centre.
    expectNear(layoutOf(layout, 3)->center, {100, 100});
    EXPECT_TRUE(layoutOf(layout, 3)->isApproximate);
    // Neither a point nor a parent leaves nothing to place the item by.
    EXPECT_EQ(layoutOf(layout, 4), nullptr);
}

TEST(CanvasLayoutItems, SizeComesFromTheFirstSourceThatHasOne)
{
    const auto imageItem = [] {
        BoardItem item = makeItem(1, ItemPosition::canvas(0, 0), std::nullopt, QStringLiteral("image"));
        item.scale = 0.5;
        item.image = ImageResource{QStringLiteral("r"), QString(), std::nullopt, 640.0, 480.0};
        return item;
    };
    BoardItem picture = imageItem();
    BoardItem cropped = imageItem();
    cropped.source = JSONObject{
        {QStringLiteral("crop"), JSONObject{{"x", -10}, {"y", 0}, {"width", 100}, {"height", 50}}}};
    // The points span 10 × 20 and the expected box is 14 × 24, so a stroke's box is 4 larger than
    // its points each way.
    BoardItem stroke = makeItem(1, ItemPosition::canvas(0, 0), std::nullopt, QStringLiteral("paint"));
    stroke.source = JSONObject{{QStringLiteral("points"), waypointList({{0, 0}, {10, 20}})}};
    BoardItem sourceSized = makeItem(1, ItemPosition::canvas(0, 0), std::nullopt, QStringLiteral("kanban"));
    sourceSized.source = JSONObject{{QStringLiteral("width"), 30}, {QStringLiteral("height"), 40}};
    BoardItem textSized = sourceSized;
    // A width given as text is not read as a number, and a height alone makes no size.
    textSized.source = JSONObject{{QStringLiteral("width"), "30"}, {QStringLiteral("height"), 40}};
    // Has a stored size, a crop and an image size at once. The stored 7 × 9 wins, halved by the
    // scale to 3.5 × 4.5.
    BoardItem stored = cropped;
    stored.size = ItemSize{7, 9};

    struct Case {
        BoardItem item;
        std::optional<Size> size;
    };
    // The crop comes before the full image: 100 × 50 at scale 0.5 gives 50 × 25, where the picture
    // alone gives 320 × 240. The crop's negative x has no effect on the size.
    const Case cases[] = {{picture, Size{320, 240}},   {cropped, Size{50, 25}},   {stroke, Size{14, 24}},
                          {sourceSized, Size{30, 40}}, {textSized, std::nullopt}, {stored, Size{3.5, 4.5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.kindName().toStdString());
        const auto placed = CanvasLayout::itemLayout(c.item, std::nullopt, nullptr);
        ASSERT_EQ(placed.has_value(), c.size.has_value());
        if (placed) {
            EXPECT_EQ(placed->size, *c.size);
        }
    }
}

TEST(CanvasLayoutItems, ShapeOutlineComesFromTheShapeCode)
{
    struct Case {
        const char* kind;
        // A fraction is cut off, so 4.9 counts as 4. Text, unlisted codes such as 3 and numbers
        // too large for an integer fall back to the rectangle, and the code is read only for items
        // of kind shape.
        JSONValue st;
        ShapeKind shape;
    };
    const Case cases[] = {
        {"shape", 4, ShapeKind::ellipse},        {"shape", 4.9, ShapeKind::ellipse},
        {"shape", 8, ShapeKind::diamond},        {"shape", 12, ShapeKind::rightArrow},
        {"shape", 22, ShapeKind::cloud},         {"shape", 3, ShapeKind::rectangle},
        {"shape", "4", ShapeKind::rectangle},    {"shape", 1e300, ShapeKind::rectangle},
        {"shape", -1e300, ShapeKind::rectangle}, {"sticker", 4, ShapeKind::rectangle},
    };
    for (const Case& c : cases) {
        BoardItem item = makeItem(1, ItemPosition::canvas(0, 0), ItemSize{10, 10}, QString::fromUtf8(c.kind));
        item.style = JSONObject{{QStringLiteral("st"), c.st}};
        const auto placed = CanvasLayout::itemLayout(item, std::nullopt, nullptr);
        ASSERT_TRUE(placed.has_value());
        EXPECT_EQ(placed->shape, c.shape) << c.kind;
    }
}

TEST(CanvasLayoutConnectors, LineKindComesFromLt)
{
    struct Case {
        // Empty means that the style has no lt key at all, which gives a straight line.
        std::optional<JSONValue> lt;
        ConnectorLineKind kind;
    };
    // Fractions are cut towards zero, so 1.9 is an elbow and -0.5 is straight like 0. Text,
    // unknown codes and huge numbers are straight too.
    const Case cases[] = {
        {std::nullopt, ConnectorLineKind::straight},     {JSONValue(1), ConnectorLineKind::elbow},
        {JSONValue(1.9), ConnectorLineKind::elbow},      {JSONValue(2), ConnectorLineKind::curved},
        {JSONValue(-0.5), ConnectorLineKind::straight},  {JSONValue("2"), ConnectorLineKind::straight},
        {JSONValue(1e300), ConnectorLineKind::straight}, {JSONValue(3), ConnectorLineKind::straight}};
    for (const Case& c : cases) {
        JSONObject style;
        if (c.lt)
            style.set(QStringLiteral("lt"), *c.lt);
        EXPECT_EQ(connectorLineKind(style), c.kind);
        const CanvasLayout layout(boardOf({makeConnector(1, freeEnd(0, 0), freeEnd(300, 400), style)}));
        ASSERT_EQ(layout.connectorSources.count(1), 1u);
        // The layout must record the same kind that the free function reads from the style.
        EXPECT_EQ(layout.connectorSources.at(1).kind, c.kind);
    }
}

TEST(CanvasLayoutConnectors, ConnectorsAreRoutedAndListedByTheirAttachedItems)
{
    const BoardItem a = makeItem(1, ItemPosition::canvas(0, 0), ItemSize{100, 100});
    const BoardItem b = makeItem(2, ItemPosition::canvas(300, 0), ItemSize{100, 100});
    const CanvasLayout layout(boardOf({
        makeConnector(10, attachedEnd(1), attachedEnd(2)), a,
        makeConnector(11, attachedEnd(1, 0.5, 0), attachedEnd(1, 0.5, 1)), // both ends on one item
        makeConnector(12, freeEnd(0, 0), attachedEnd(99)),                 // cannot be placed
        makeConnector(13, freeEnd(0, 0), attachedEnd(99, 0.5, 0.5)),       // drawn at its stored numbers
        b, makeConnector(12, freeEnd(0, 0), freeEnd(5, 5)),                // a later item with a used id
    }));
    // Only the two boxes have layouts; connectors are kept in the path and source maps instead.
    EXPECT_EQ(layout.layouts.size(), 2u);
    // Ends attached without a point on the item meet the facing edges, x = 50 on item 1 and x =
    // 250 on item 2.
    expectPath(layout.connectorPaths.at(10), {{50, 0}, {250, 0}});
    expectPath(layout.connectorPaths.at(13), {{0, 0}, {0.5, 0.5}});
    // The first connector 12 cannot be placed, and the later one with the same id does not step
    // in, although both of its ends are free.
    EXPECT_EQ(layout.connectorPaths.count(12), 0u);
    // Equal sizes, together with the lookup of each path's id below, prove that both maps hold the
    // same ids.
    EXPECT_EQ(layout.connectorSources.size(), layout.connectorPaths.size());
    for (const auto& [id, path] : layout.connectorPaths)
        EXPECT_EQ(layout.connectorSources.count(id), 1u);
    EXPECT_EQ(layout.connectorSources.at(11).connector.start.y, 0.0);
    // Connector 11 has both ends on item 1 but is listed there once.
    EXPECT_EQ(layout.connectorsByItem.at(1), (std::vector<std::int64_t>{10, 11}));
    EXPECT_EQ(layout.connectorsByItem.at(2), (std::vector<std::int64_t>{10}));
    // Connector 13 is listed under the absent item it names, while 12, which has no path, is left
    // out.
    EXPECT_EQ(layout.connectorsByItem.at(99), (std::vector<std::int64_t>{13}));
    EXPECT_EQ(layout.connectorsByItem.size(), 3u);
}

TEST(CanvasLayoutBounds, EmptyBoardHasNullBounds)
{
    const CanvasLayout layout{Board{}};
    EXPECT_TRUE(layout.layouts.empty());
    EXPECT_TRUE(layout.connectorPaths.empty());
    EXPECT_TRUE(layout.bounds().isNull());
}

TEST(CanvasLayoutBounds, CoverRotatedBoxesAndConnectorPaths)
{
    BoardItem turned = makeItem(1, ItemPosition::canvas(0, 0), ItemSize{100, 50});
    turned.rotation = 90;
    EXPECT_EQ(CanvasLayout(boardOf({turned})).bounds(), Rect(-25, -50, 50, 100));

    turned.rotation = 45;
    const Rect diagonal = CanvasLayout(boardOf({turned})).bounds();
    // At 45 degrees the box is as wide as the sum of both sides over the square root of two, 150 /
    // 1.414 or about 106.07.
    EXPECT_NEAR(diagonal.width(), 150 / std::sqrt(2.0), 1e-9);

    const CanvasLayout withLine(boardOf({makeConnector(2, freeEnd(500, -300), freeEnd(600, 700))}));
    // A board with no boxes still has bounds, taken from the connector's path alone.
    EXPECT_EQ(withLine.bounds(), Rect(500, -300, 100, 1000));
}

TEST(CanvasLayoutBounds, PathBoundsHoldEveryPoint)
{
    EXPECT_TRUE(pathBounds({}).isNull());
    // A single point gives a rectangle with a place but no extent, whereas no points give a null
    // one.
    EXPECT_EQ(pathBounds({{3, 4}}), Rect(3, 4, 0, 0));
    EXPECT_EQ(pathBounds({{3, 4}, {-1, 10}, {2, -6}}), Rect(-1, -6, 4, 16));
}

TEST(ItemLayoutGeometry, CornersAndBoxPointsTurnWithTheItem)
{
    const ItemLayout layout{{100, 100}, {40, 20}, 90, 1, false, ShapeKind::rectangle};
    const auto corners = layoutCorners(layout);
    // The order is top-left, top-right, bottom-right, bottom-left as seen before turning. The
    // top-left offset (-20, -10) turns into (10, -20), which gives (110, 80).
    const std::vector<Point> expected{{110, 80}, {110, 120}, {90, 120}, {90, 80}};
    expectPath({corners.begin(), corners.end()}, expected);
    // Box points are fractions of the unrotated box: (1, 0.5) is the middle of the right side,
    // which a quarter turn brings to the bottom.
    expectNear(layout.boxPoint({1, 0.5}), {100, 120});
}

TEST(ItemLayoutGeometry, LocalPointMeasuresFromTheTopLeftInUnscaledUnits)
{
    const ItemLayout scaled{{100, 100}, {200, 100}, 0, 2, false, ShapeKind::rectangle};
    // The centre is (100, 50) away from the top-left corner in the world, and dividing by scale 2
    // gives (50, 25).
    expectNear(scaled.localPoint({100, 100}), {50, 25});
    expectNear(scaled.localPoint({0, 50}), {0, 0});
    const ItemLayout turned{{0, 0}, {200, 100}, 90, 1, false, ShapeKind::rectangle};
    expectNear(turned.localPoint({50, -100}), {0, 0}); // the top-left corner after a quarter turn
    const ItemLayout flat{{0, 0}, {10, 10}, 0, 0, false, ShapeKind::rectangle};
    expectNear(flat.localPoint({0, 0}), {5, 5}); // scale 0 counts as 1
}

TEST(PositionTranslation, MovesPositionsInTheirParentsFrame)
{
    const ItemLayout parent{{0, 0}, {100, 100}, 90, 2, false, ShapeKind::rectangle};
    const auto movedCanvas = translatedPosition(ItemPosition::canvas(1, 2), 10, -5, std::nullopt);
    ASSERT_TRUE(movedCanvas.has_value());
    EXPECT_EQ(*movedCanvas, ItemPosition::canvas(11, -3));

    const auto movedChild = translatedPosition(ItemPosition::parent(20, 30, QStringLiteral("frame")), 10, 0, parent);
    ASSERT_TRUE(movedChild.has_value());
    const auto* p = movedChild->get<ItemPosition::Parent>();
    ASSERT_NE(p, nullptr);
    // The drag (10, 0) is turned back by 90 degrees to (0, -10) and divided by scale 2, so y falls
    // by 5 while x stays.
    EXPECT_NEAR(p->x, 20, 1e-12);
    EXPECT_NEAR(p->y, 25, 1e-12);
    EXPECT_EQ(p->container, QStringLiteral("frame"));

    const auto movedCell = translatedPosition(ItemPosition::Grid{3, 4, 0, 0}, 0, 10, parent);
    ASSERT_TRUE(movedCell.has_value());
    // The drag (0, 10) becomes (5, 0) in the grid's units. Only the stored point moves; the cell
    // indices 3 and 4 stay.
    EXPECT_EQ(*movedCell, (ItemPosition::Grid{3, 4, 5, 0}));
}

TEST(PositionTranslation, RefusesWhatCannotBeMoved)
{
    // A parent of scale 0 gives no way to turn a world distance into a stored one, so the move is
    // refused here, unlike localPoint, which counts 0 as 1.
    ItemLayout flat{{0, 0}, {100, 100}, 0, 0, false, ShapeKind::rectangle};
    EXPECT_FALSE(translatedPosition(ItemPosition::parent(0, 0), 10, 0, std::nullopt));
    EXPECT_FALSE(translatedPosition(ItemPosition::parent(0, 0), 10, 0, flat));
    flat.scale = std::nan("");
    EXPECT_FALSE(translatedPosition(ItemPosition::Grid{0, 0, 0, 0}, 10, 0, flat));
    // These two kinds hold no coordinates that a drag could change.
    EXPECT_FALSE(translatedPosition(ItemPosition::StringIndex{1, 2}, 10, 0, std::nullopt));
    EXPECT_FALSE(translatedPosition(ItemPosition::None{}, 10, 0, std::nullopt));
    // The sum 3.4e308 overflows to infinity, which must not end up in a position.
    EXPECT_FALSE(translatedPosition(ItemPosition::canvas(1.7e308, 0), 1.7e308, 0, std::nullopt));
}

} // namespace
} // namespace zuvo
