// Irregular and hostile boards: degenerate parents, parent chains far deeper than
// any stack, cycles, huge numbers and random garbage. The layout, the culling
// index and the routing must finish, never crash and never produce a number that
// is not finite.
#include "core/Document/Connectors/Arrowhead.h"
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/CullingIndex.h"
#include "core/Document/Layout/Viewport.h"

#include "core/Document/GeometryTestItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <random>

namespace zuvo {
namespace {

using namespace geometrytest;

// Length of the long chains and cycles. Resolving with one nested call per level would need 100000
// calls on the stack at once.
constexpr std::int64_t deep = 100000;

// True only when all the numbers of the layout are finite; one infinite or NaN field is enough to
// fail it.
bool isFiniteLayout(const ItemLayout& l)
{
    return isFinite(l.center) && std::isfinite(l.size.width) && std::isfinite(l.size.height)
           && std::isfinite(l.rotation) && std::isfinite(l.scale);
}

// Uses EXPECT and not ASSERT, so one run reports each bad item and connector point instead of
// stopping at the first.
void expectAllFinite(const CanvasLayout& layout)
{
    for (const auto& [id, l] : layout.layouts)
        EXPECT_TRUE(isFiniteLayout(l)) << "item " << id;
    for (const auto& [id, path] : layout.connectorPaths)
        for (const Point& p : path)
            EXPECT_TRUE(isFinite(p)) << "connector " << id;
    // A layout with nothing placed may have null bounds, so null is accepted beside finite.
    const Rect bounds = layout.bounds();
    EXPECT_TRUE(bounds.isNull() || bounds.isFinite());
}

// The frame itself has a valid place and size, so the scale passed in is the only irregular thing
// about it.
BoardItem scaledFrame(std::int64_t id, double scale)
{
    BoardItem frame = makeItem(id, ItemPosition::canvas(100, 100), ItemSize{200, 100}, QStringLiteral("frame"));
    frame.scale = scale;
    return frame;
}

TEST(LayoutRobustness, ParentWithoutUsableScaleGivesChildrenNoLayout)
{
    // Item 3 is placed by grid cell and item 2 by an offset in its parent, so two ways of
    // depending on the parent's scale are covered.
    BoardItem cell = makeItem(3, ItemPosition::Grid{0, 0, 10, 10}, ItemSize{5, 5}, QStringLiteral("grid_text"));
    cell.parent = 1;
    for (const double scale : {0.0, -0.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(scale);
        const CanvasLayout layout(boardOf({scaledFrame(1, scale), makeChild(2, 1, 10, 10), cell}));
        // Checks with count because the wanted result is a missing entry, on which at() would
        // throw.
        EXPECT_EQ(layout.layouts.count(2), 0u);
        EXPECT_EQ(layout.layouts.count(3), 0u);
        expectAllFinite(layout);
    }
    // A frame of scale 0 is itself placed, with no extent.
    const CanvasLayout flat(boardOf({scaledFrame(1, 0)}));
    ASSERT_EQ(flat.layouts.count(1), 1u);
    // The extent is size times scale: 200 × 0 and 100 × 0 give 0 by 0, while the entry itself
    // stays in the map.
    EXPECT_EQ(flat.layouts.at(1).size, (Size{0, 0}));
}

// Builds items 0 to length - 1, where item 0 has the given position and each later item has the
// one before it as parent.
std::vector<BoardItem> chain(std::int64_t length, ItemPosition root, bool childrenFirst)
{
    std::vector<BoardItem> items;
    items.reserve(static_cast<std::size_t>(length));
    items.push_back(makeItem(0, std::move(root), ItemSize{10, 10}));
    // Offsets count from the parent's top left corner. A root centred on (7, 8) with size 10 by 10
    // has its corner at (2, 3), and adding (5, 5) gives (7, 8) again. The centre therefore stays
    // the same at any depth, which lets the tests check the last item against the root.
    for (std::int64_t id = 1; id < length; ++id)
        items.push_back(makeChild(id, id - 1, 5, 5));
    // Reversed, the list starts with the deepest item, so a pass in list order meets it before any
    // of its ancestors has a layout. Parents first is the easy order.
    if (childrenFirst)
        std::reverse(items.begin(), items.end());
    return items;
}

TEST(LayoutRobustness, VeryDeepParentChainsResolveWithoutRecursion)
{
    for (const bool childrenFirst : {true, false}) {
        const CanvasLayout placed(boardOf(chain(deep, ItemPosition::canvas(7, 8), childrenFirst)));
        ASSERT_EQ(placed.layouts.size(), static_cast<std::size_t>(deep));
        // Item 99999 has 99999 ancestors, so a wrong step or a rounding drift anywhere on the way
        // up would show here.
        expectNear(placed.layouts.at(deep - 1).center, {7, 8});

        // The same chain under an unplaceable root: every child fails, each once.
        const CanvasLayout failed(boardOf(chain(deep, ItemPosition::None{}, childrenFirst)));
        EXPECT_TRUE(failed.layouts.empty());
    }
}

TEST(LayoutRobustness, PublicResolverHandlesDeepChainsAndLeavesVisitingAsGiven)
{
    const std::vector<BoardItem> items = chain(deep, ItemPosition::canvas(1, 2), true);
    ItemMap byID;
    // The map holds pointers into items, so that vector must outlive it and must not grow or be
    // reordered while the map is in use.
    for (const BoardItem& item : items)
        byID.emplace(item.id, &item);
    LayoutMap memo;
    ItemIDSet visiting;
    // Only the deepest item is asked for, yet memo must end up with a layout for each of the
    // 100000 items on the way to the root.
    const auto top = CanvasLayout::resolveLayout(deep - 1, memo, byID, visiting);
    ASSERT_TRUE(top.has_value());
    expectNear(top->center, {1, 2});
    EXPECT_EQ(memo.size(), static_cast<std::size_t>(deep));
    EXPECT_TRUE(visiting.empty());

    // An id already being visited by the caller is a cycle: none, nothing stored.
    LayoutMap fresh;
    // From 5 the walk goes up through 4, 3, 2 and 1 to 0, which busy already holds. The same items
    // resolve above with an empty set, so this failure belongs to the caller's set and must not be
    // remembered in fresh.
    ItemIDSet busy{0};
    EXPECT_FALSE(CanvasLayout::resolveLayout(5, fresh, byID, busy).has_value());
    EXPECT_TRUE(fresh.empty());
    EXPECT_EQ(busy, (ItemIDSet{0}));
}

// Each item has the next one as parent and the last has item 0, so length 3 gives 0 → 1 → 2 → 0.
// None has a position that stands without its parent.
std::vector<BoardItem> cycle(std::int64_t length)
{
    std::vector<BoardItem> items;
    for (std::int64_t id = 0; id < length; ++id)
        items.push_back(makeChild(id, (id + 1) % length, 5, 5));
    return items;
}

TEST(LayoutRobustness, LongParentCyclesFinish)
{
    EXPECT_TRUE(CanvasLayout(boardOf(cycle(deep))).layouts.empty());

    // One member with a place of its own anchors the whole cycle.
    std::vector<BoardItem> anchored = cycle(deep);
    // Item 50000 keeps its parent but no longer needs it for its place, which breaks the loop.
    // Item 50001 is then the farthest away: its parents run up to 99999, on to 0 and from there to
    // 50000.
    anchored[deep / 2].position = ItemPosition::canvas(3, 4);
    const CanvasLayout layout(boardOf(anchored));
    EXPECT_EQ(layout.layouts.size(), static_cast<std::size_t>(deep));
    expectNear(layout.layouts.at(0).center, {3, 4});

    // A chain that runs into a cycle from outside it.
    std::vector<BoardItem> tail = cycle(3);
    // Item 11 leads to 10 and then to 0, inside the cycle. Neither is a member of it, so a check
    // that only looks for a return to the starting item would loop forever.
    tail.push_back(makeChild(10, 0, 5, 5));
    tail.push_back(makeChild(11, 10, 5, 5));
    EXPECT_TRUE(CanvasLayout(boardOf(tail)).layouts.empty());
}

TEST(LayoutRobustness, SelfParentIsACycle)
{
    BoardItem self = makeChild(1, 1, 0, 0);
    EXPECT_TRUE(CanvasLayout(boardOf({self})).layouts.empty());
    // With a canvas position the parent is not needed for the place, so even an item that is its
    // own parent gets a layout.
    self.position = ItemPosition::canvas(0, 0);
    EXPECT_EQ(CanvasLayout(boardOf({self})).layouts.size(), 1u);
}

TEST(LayoutRobustness, HugeNumbersGiveFiniteLayoutsOrNone)
{
    const double huge = 1e300;
    BoardItem farAway = makeItem(1, ItemPosition::canvas(huge, -huge), ItemSize{10, 10});
    BoardItem oversized = makeItem(2, ItemPosition::canvas(0, 0), ItemSize{huge, huge});
    // 1e300 × 1e300 is 1e600, far above the largest double of about 1.8e308, so the scaled size
    // would be infinite.
    oversized.scale = huge;
    BoardItem bigFrame = makeItem(3, ItemPosition::canvas(0, 0), ItemSize{10, 10});
    bigFrame.scale = 1e10;
    BoardItem child = makeChild(4, 3, huge, huge);
    BoardItem spun = makeItem(5, ItemPosition::canvas(0, 0), ItemSize{10, 10});
    // A huge angle is still a finite number, so item 5 must keep its layout.
    spun.rotation = huge;
    // 1.7e308 is itself a finite double, but it leaves almost no room for further sums; item 1 at
    // 1e300 is accepted and this one is not.
    BoardItem edge = makeItem(6, ItemPosition::canvas(1.7e308, 0), ItemSize{10, 10});
    BoardItem wide = makeItem(7, ItemPosition::canvas(-huge, 0), ItemSize{huge, 10});

    const CanvasLayout layout(boardOf(
        {farAway, oversized, bigFrame, child, spun, edge, wide, makeConnector(8, attachedEnd(1), attachedEnd(7)),
         makeConnector(9, freeEnd(huge, huge), freeEnd(-huge, -huge), JSONObject{{QStringLiteral("lt"), 1}})}));
    expectAllFinite(layout);
    EXPECT_EQ(layout.layouts.count(1), 1u);
    EXPECT_EQ(layout.layouts.count(2), 0u); // its size is beyond any number
    EXPECT_EQ(layout.layouts.count(3), 1u);
    EXPECT_EQ(layout.layouts.count(4), 0u); // 10^300 inside a frame scaled 10^10
    EXPECT_EQ(layout.layouts.count(5), 1u);
    EXPECT_EQ(layout.layouts.count(6), 0u); // beyond the world range
    EXPECT_EQ(layout.layouts.count(7), 1u);
    EXPECT_EQ(layout.connectorPaths.count(8), 1u);
    EXPECT_EQ(layout.connectorPaths.count(9), 1u);

    // Items 1 and 7 alone stretch from about -1.5e300 to 1e300 in x, so fitting them into 800 by
    // 600 needs an extremely small zoom, and the origin must survive that.
    const Viewport fitted = Viewport::fit(layout.bounds(), {800, 600}, 48);
    EXPECT_TRUE(fitted.origin.isFinite());
}

// Random boards made of every irregularity the data may hold.
Board randomBoard(unsigned seed, int count)
{
    // The standard fixes the output of mt19937, and the draws use % instead of a library
    // distribution, so a seed that fails can be replayed. Adding or moving a draw changes all the
    // values after it.
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const double numbers[] = {0, -0.0, 1, -1, 0.5, 90, 45, 1e6, -1e6, 1e300, -1e300, 1.7e308, -1.7e308, 3e-310};
    // About a third of the values come from the 14 special numbers, the rest are whole numbers
    // from -2000 to 1999. Subtracting 2000.0 makes the result a double, so a small unsigned draw
    // does not wrap around.
    const auto number = [&] { return pick(3) == 0 ? numbers[pick(14)] : (random() % 4000) - 2000.0; };
    // For count 400 this gives -10 to 409, so some references point outside the regular ids 0 to
    // 399.
    const auto id = [&] { return static_cast<std::int64_t>(pick(count + 20)) - 10; };

    Board board;
    for (int i = 0; i < count; ++i) {
        BoardItem item;
        // One item in ten takes a random id, which creates duplicates and leaves its own index
        // possibly unused.
        item.id = pick(10) == 0 ? id() : i;
        const char* kinds[] = {"shape", "frame", "grid", "grid_text", "image", "paint", "line", "x"};
        item.setKindName(QString::fromUtf8(kinds[pick(8)]));
        if (pick(3) == 0)
            item.parent = id();
        switch (pick(6)) {
        case 0:
            item.position = ItemPosition::None{};
            break;
        case 1:
            item.position = ItemPosition::Canvas{number(), number()};
            break;
        case 2:
            item.position = ItemPosition::Parent{number(), number(), std::nullopt};
            break;
        case 3:
            item.position = ItemPosition::Grid{pick(3), pick(3), number(), number()};
            break;
        // Cases 4 and 5 both land here, so about a third of the items refer to another item by id.
        default:
            item.position = ItemPosition::StringIndex{id(), pick(5)};
            break;
        }
        if (pick(4) != 0)
            item.size = ItemSize{number(), number()};
        item.rotation = number();
        // Half the items keep scale 1, so that enough parents stay usable and their children reach
        // the later checks.
        item.scale = pick(2) == 0 ? 1 : number();
        item.style = JSONObject{{QStringLiteral("st"), number()}, {QStringLiteral("lt"), number()}};
        // Set whatever the item's kind is. The grid data names column c twice in its order, and
        // its sizes may be zero, negative or huge.
        item.source = JSONObject{
            {QStringLiteral("x"), number()},
            {QStringLiteral("y"), number()},
            {QStringLiteral("points"), waypointList({{number(), number()}, {number(), number()}})},
            {QStringLiteral("_position"), JSONObject{{"column", "c"}, {"row", "r"}}},
            {QStringLiteral("gridRoot"), JSONObject{{"columnsOrder", JSONArray{"c", "c"}},
                                                    {"rowsOrder", JSONArray{"r"}},
                                                    {"columns", JSONObject{{"c", JSONObject{{"size", number()}}}}},
                                                    {"rows", JSONObject{{"r", JSONObject{{"size", number()}}}}}}}};
        if (pick(4) == 0) {
            // Each field is drawn on its own, so an end may have x without y, nothing at all, or
            // an attachment to an id that no item holds.
            const auto end = [&]() {
                ConnectorEnd e;
                if (pick(2) == 0)
                    e.x = number();
                if (pick(3) != 0)
                    e.y = number();
                if (pick(2) == 0)
                    e.attachedItem = id();
                return e;
            };
            item.connector = Connector{end(), end(), waypointList({{number(), number()}}), {}};
            if (pick(2) == 0)
                item.connector->waypoints = {};
        }
        board.items.push_back(std::move(item));
    }
    return board;
}

TEST(LayoutRobustness, RandomIrregularBoardsStayFiniteAndQueryable)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const CanvasLayout layout(boardOf(randomBoard(seed, 400).items));
        expectAllFinite(layout);

        std::vector<std::pair<std::int64_t, Rect>> entries;
        // These boxes leave out the rotation; the index only needs finite rectangles of very
        // different sizes here.
        for (const auto& [id, l] : layout.layouts)
            entries.emplace_back(
                id, Rect(l.center.x - l.size.width / 2, l.center.y - l.size.height / 2, l.size.width, l.size.height));
        for (const auto& [id, path] : layout.connectorPaths) {
            // A negative inset grows the box by 8 on each side, so a straight horizontal or
            // vertical path still has an area.
            entries.emplace_back(id, pathBounds(path).insetBy(-8, -8));
            if (const auto head = arrowheadGeometry(path, 18)) {
                EXPECT_TRUE(isFinite(head->tip) && isFinite(head->firstWing) && isFinite(head->notch));
            }
        }
        const CullingIndex index(entries, 1024);
        // The widths go from 2000 over 2e15 to 2e300. Visiting the cells under the largest ones
        // one by one would never finish, so returning at all is part of the test.
        for (const Rect& query : {Rect(-1000, -1000, 2000, 2000), Rect(-1e300, -1e300, 2e300, 2e300),
                                  Rect(-1e15, -1e15, 2e15, 2e15), layout.bounds()}) {
            const auto found = index.query(query);
            EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
        }
    }
}

} // namespace
} // namespace zuvo
