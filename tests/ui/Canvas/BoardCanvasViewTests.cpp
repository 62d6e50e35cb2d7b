// The render pass: loading, fitting, z order, placeholders, statistics, the
// drag preview, culling and the caches that keep panning cheap.
#include "ui/Canvas/CanvasFixtureBoard.h"
#include "ui/Canvas/CanvasTestSupport.h"

#include "core/Model/Items/GridGeometry.h"
#include "core/Model/RichText/RichText.h"
#include "ui/Canvas/Layers/ConnectorLayer.h"
#include "ui/Canvas/Layers/DownloadProgressLayer.h"
#include "ui/Canvas/Scene/ShapePaths.h"
#include "ui/Canvas/Text/TextLayer.h"
#include "ui/Canvas/Text/TextLayoutStats.h"
#include "ui/Canvas/CanvasRenderer.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace zuvo::canvastest {
namespace {

// Builds a document held purely in memory: the path is nullopt and the writer is empty. The caller
// owns the result and gives views only the raw pointer, so it must keep the returned pointer alive
// for as long as a view has that document loaded.
std::unique_ptr<BoardDocument> documentOf(std::vector<BoardItem> items)
{
    Board board;
    board.items = std::move(items);
    return std::make_unique<BoardDocument>(std::move(board), std::nullopt, BoardDocument::Writer{});
}

// The text goes into the paragraph unescaped, so a < or & in it would be read as markup. The note
// is 100 × 100 with its centre at (x, y).
BoardItem noteWithText(std::int64_t id, double x, double y, const QString& text)
{
    BoardItem item = canvasItem(id, QStringLiteral("sticker"), x, y, 100, 100);
    item.text = QStringLiteral("<p>%1</p>").arg(text);
    return item;
}

// The ends are fractions of the joined items' boxes: (1.0, 0.5) is the middle of the right edge of
// from, and (0.0, 0.5) the middle of the left edge of to. The connector has no position of its
// own, since its route follows from its ends.
BoardItem connectorBetween(std::int64_t id, std::int64_t from, std::int64_t to)
{
    BoardItem item;
    item.id = id;
    item.miroID = QStringLiteral("m%1").arg(id);
    item.kind = ItemKind::line;
    item.position = ItemPosition::None{};
    item.connector = Connector{ConnectorEnd{1.0, 0.5, from}, ConnectorEnd{0.0, 0.5, to}, {}, {}};
    return item;
}

TEST(BoardCanvasView, AnEmptyBoardShowsTheOriginAtZoomOne)
{
    auto document = documentOf({});
    BoardCanvasView view;
    view.resize(800, 600);
    // Moves the view away from the defaults first. Otherwise the check after the load would also
    // pass if load left the viewport untouched.
    view.setViewport({{40, 40}, 3});
    view.load(document.get(), {});
    EXPECT_EQ(view.viewport(), Viewport{});
    EXPECT_FALSE(view.needsFit());
    // The first value is the zoom; the four counts after it are zero on an empty board.
    EXPECT_EQ(view.stats(), (BoardCanvasView::Stats{1, 0, 0, 0, 0}));
}

TEST(BoardCanvasView, WithoutADocumentNothingRenders)
{
    BoardCanvasView view;
    view.resize(800, 600);
    view.render();
    // A render without a document has to return before it counts as a pass, or this would be 1.
    EXPECT_EQ(view.renderer().renderPassCount(), 0u);
    view.fitIfNeeded(); // an empty layout: the default viewport
    EXPECT_EQ(view.viewport(), Viewport{});
}

TEST(BoardCanvasView, ALoadIntoAViewWithoutSizeFitsOnTheFirstLayoutWithOne)
{
    auto document = documentOf({canvasItem(1, QStringLiteral("shape"), 1000, 1000, 200, 100)});
    BoardCanvasView view;
    view.resize(0, 0);
    view.load(document.get(), {});
    // A fit into a 0 × 0 view has no meaningful zoom, so load keeps the viewport at its default
    // and records that a fit is still owed.
    EXPECT_TRUE(view.needsFit());
    EXPECT_EQ(view.viewport(), Viewport{});

    view.resize(800, 600);
    view.show(); // the pending resize reaches the view
    // Qt holds back the resize event of a hidden widget until it is shown, so both show and event
    // processing come before the checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.needsFit());
    // Item positions are centres: a 200 × 100 shape at (1000, 1000) starts at (900, 950).
    EXPECT_EQ(view.viewport(), Viewport::fit(Rect(900, 950, 200, 100), Size{800, 600}, 48));
}

TEST(BoardCanvasView, FramesLieBelowEveryOtherItemInTheirOwnOrder)
{
    // The sticker comes first in the list, so list order alone would put it beneath both frames
    // and the z(3) < z(1) check would fail.
    auto document = documentOf({canvasItem(1, QStringLiteral("sticker"), 0, 0, 100, 100),
                                canvasItem(2, QStringLiteral("frame"), 0, 0, 400, 400),
                                canvasItem(3, QStringLiteral("frame"), 0, 0, 300, 300),
                                canvasItem(4, QStringLiteral("shape"), 50, 50, 100, 100)});
    BoardCanvasView view;
    view.resize(800, 600);
    view.load(document.get(), {});
    const auto z = [&](std::int64_t id) { return view.renderer().itemLayers().at(id)->zValue; };
    EXPECT_LT(z(2), z(3));
    EXPECT_LT(z(3), z(1));
    EXPECT_LT(z(1), z(4));
    // Frame 2 has index 1 on a board of 4 items, which gives 1 - 4 = -3. Subtracting the item
    // count puts a frame below zero while keeping the frames in list order.
    EXPECT_EQ(z(2), 1 - 4);
}

TEST(BoardCanvasView, ANoteKeepsOneCopyOfItsRunsAcrossItsLayerAndCaches)
{
    // A note of many runs is read once and its run list shared, not copied,
    // by the renderer's cache, the layer's content and its layout key.
    QString html;
    // Bold and italic alternate so that no two neighbouring runs share a style. Runs of equal
    // style could be merged, and the count of 200 below would no longer hold.
    for (int k = 0; k < 200; ++k)
        html += k % 2 ? QStringLiteral("<strong>b%1</strong>").arg(k) : QStringLiteral("<em>i%1</em>").arg(k);
    BoardItem note = canvasItem(1, QStringLiteral("sticker"), 0, 0, 200, 200);
    note.text = QStringLiteral("<p>%1</p>").arg(html);
    auto document = documentOf({note});
    BoardCanvasView view;
    view.resize(800, 600);
    view.load(document.get(), {});
    const ItemLayer& layer = *view.renderer().itemLayers().at(1);
    ASSERT_EQ(layer.content.runs.size(), 200u);
    // Must stop the test on failure, because the key is dereferenced on the next line.
    ASSERT_TRUE(layer.textKey.has_value());
    // Compares storage, not values: two separate but equal copies would pass an equality check and
    // still cost the memory this test guards.
    EXPECT_TRUE(layer.textKey->runs.sharesStorageWith(layer.content.runs));
    EXPECT_TRUE(view.renderer().textRuns(layer.content.item).sharesStorageWith(layer.content.runs));
    EXPECT_EQ(layer.content.runs, RichText::runs(*note.text));
}

TEST(BoardCanvasView, AnUnknownKindIsAPlaceholderShowingItsKind)
{
    auto document = documentOf({canvasItem(1, QStringLiteral("foo"), 0, 0, 100, 100)});
    BoardCanvasView view;
    view.resize(800, 600);
    view.load(document.get(), {});
    const ItemLayer& layer = *view.renderer().itemLayers().at(1);
    EXPECT_EQ(layer.content.text, QStringLiteral("foo"));
    EXPECT_TRUE(layer.content.isPlaceholder);
    EXPECT_TRUE(layer.content.runs.empty());
    // Counts as a placeholder but not as a missing image, since the item is not a picture. The two
    // statistics are kept apart for this reason.
    EXPECT_EQ(view.stats().placeholderItems, 1);
    EXPECT_EQ(view.stats().missingImages, 0);
}

TEST(BoardCanvasView, PicturesWithoutFilesArePlaceholdersCountedMissing)
{
    // Four cases in turn: a picture with no resource, one with a resource but no title, one with a
    // title, and one whose resource is being downloaded.
    BoardItem noResource = canvasItem(1, QStringLiteral("image"), 0, 0, 200, 150);
    BoardItem unnamed = canvasItem(2, QStringLiteral("image"), 300, 0, 200, 150);
    unnamed.image = ImageResource{QStringLiteral("r2"), {}, {}, {}, {}};
    BoardItem named = canvasItem(3, QStringLiteral("image"), 600, 0, 200, 150);
    named.image = ImageResource{QStringLiteral("r3"), {}, QStringLiteral("Diagram"), {}, {}};
    BoardItem downloading = canvasItem(4, QStringLiteral("image"), 900, 0, 200, 150);
    downloading.image = ImageResource{QStringLiteral("r4"), {}, QStringLiteral("Later"), {}, {}};
    auto document = documentOf({noResource, unnamed, named, downloading});

    BoardCanvasView view;
    view.resize(1200, 400);
    view.load(document.get(), {});
    // Progress is keyed by the resource id, not the item id. No render call follows, so the layers
    // read below must already be up to date when this returns.
    view.setImageProgress({{QStringLiteral("r4"), 0.5}});

    const auto text = [&](std::int64_t id) { return view.renderer().itemLayers().at(id)->content.text; };
    // The label falls back in steps: the title if there is one, otherwise the item's kind. A
    // downloading picture shows no label even though it has a title, because the progress bar
    // stands in its place.
    EXPECT_EQ(text(1), QStringLiteral("image"));
    EXPECT_EQ(text(2), QStringLiteral("image"));
    EXPECT_EQ(text(3), QStringLiteral("Diagram"));
    EXPECT_EQ(text(4), QString());
    const ItemLayer& bar = *view.renderer().itemLayers().at(4);
    ASSERT_NE(bar.progressBar, nullptr);
    EXPECT_EQ(bar.content.loading, ItemLayer::Loading::downloading(0.5));
    // The fill is measured against the bar's own width, so the check holds at whatever zoom the
    // load chose.
    EXPECT_DOUBLE_EQ(bar.progressBar->fill->bounds.width(), 0.5 * bar.progressBar->bounds.width());
    // The downloading picture is counted in both numbers too: until its file is there, it is a
    // placeholder and its image is missing.
    EXPECT_EQ(view.stats().placeholderItems, 4);
    EXPECT_EQ(view.stats().missingImages, 4);
}

TEST(BoardCanvasView, StatisticsAreReportedOnlyWhenTheyChange)
{
    auto document = documentOf({canvasItem(1, QStringLiteral("shape"), 0, 0, 100, 100)});
    BoardCanvasView view;
    view.resize(800, 600);
    std::vector<BoardCanvasView::Stats> reports;
    // Set before the load, because load renders by itself and its report is the first one
    // expected.
    view.onStatsChange = [&](const BoardCanvasView::Stats& stats) { reports.push_back(stats); };
    view.load(document.get(), {});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.back().visibleItems, 1);

    view.render();
    view.render();
    EXPECT_EQ(reports.size(), 1u);

    // Zoom is part of the statistics, so halving it forces a new report even if the item counts
    // stay the same.
    view.setViewport({view.viewport().origin, view.viewport().zoom / 2});
    view.render();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_DOUBLE_EQ(reports.back().zoom, view.viewport().zoom);
}

TEST(BoardCanvasView, LayersArePlacedFromTheLayoutAndTheViewport)
{
    BoardItem turned = canvasItem(1, QStringLiteral("shape"), 300, 200, 100, 50);
    turned.rotation = 30;
    auto document = documentOf({turned});
    BoardCanvasView view;
    view.resize(800, 600);
    view.load(document.get(), {});
    // Replaces the viewport fitted by load with round numbers, so that the expected positions can
    // be worked out by hand.
    view.setViewport({{100, 50}, 2});
    view.render();

    EXPECT_EQ(view.renderer().rootLayer().frame(), QRectF(0, 0, 800, 600)); // also while hidden
    const ItemLayer& layer = *view.renderer().itemLayers().at(1);
    // The size is scaled by the zoom only: 100 × 50 at zoom 2 gives 200 × 100. The rotation is
    // kept apart in localTransform and does not widen the bounds.
    EXPECT_EQ(layer.bounds, QRectF(0, 0, 200, 100));
    // The centre goes through the viewport: (300 - 100) × 2 = 400 and (200 - 50) × 2 = 300.
    EXPECT_EQ(viewPosition(view, layer), QPointF(400, 300));
    EXPECT_EQ(layer.localTransform, CanvasViewMapping::itemRotation(30));
    // Out of any window the backing scale is 2.
    EXPECT_DOUBLE_EQ(layer.pixelRatio, 2);
    EXPECT_DOUBLE_EQ(view.backingScale(), 2);
}

TEST(BoardCanvasView, ADragPreviewDrawsDraggedItemsAndTheirConnectorsMoved)
{
    // Item 2 lies far outside the view; the drag brings it next to item 1.
    auto document = documentOf({canvasItem(1, QStringLiteral("shape"), 100, 100, 100, 100),
                                canvasItem(2, QStringLiteral("shape"), 10000, 100, 100, 100),
                                connectorBetween(3, 1, 2)});
    BoardCanvasView view;
    view.resize(800, 600);
    view.load(document.get(), {});
    view.setViewport({{0, 0}, 1});
    view.render();
    // Confirms that item 2 is culled at the start; otherwise its appearance during the drag would
    // prove nothing.
    ASSERT_FALSE(view.renderer().itemLayers().contains(2));
    // This reference is used again after the drag, so it relies on the renderer updating the same
    // connector layer rather than replacing it. The rectangle taken from it next is a copy and
    // keeps the old extent.
    const ConnectorLayer& connector = *view.renderer().connectorLayers().at(3);
    const QRectF before = layerToView(view, connector).mapRect(connector.line->path.boundingRect());

    // The offset is in world units and applies to the listed ids only: 10000 - 9600 = 400, which
    // lies inside the 800 wide view. Culling has to use the moved position, or item 2 would still
    // get no layer.
    view.setDragPreview({2}, Point{-9600, 0});
    view.render();
    ASSERT_TRUE(view.renderer().itemLayers().contains(2));
    EXPECT_EQ(viewPosition(view, *view.renderer().itemLayers().at(2)), QPointF(400, 100));
    // displayCenter takes the stored centre and adds the offset only for a dragged item, so item 1
    // comes back unchanged.
    EXPECT_EQ(view.renderer().displayCenter(2, {10000, 100}), (Point{400, 100}));
    EXPECT_EQ(view.renderer().displayCenter(1, {100, 100}), (Point{100, 100}));
    const QRectF after = layerToView(view, connector).mapRect(connector.line->path.boundingRect());
    EXPECT_GT(before.right(), 5000);
    // Item 2 is 100 wide and now centred at x = 400, so its left edge is at 400 - 50 = 350.
    EXPECT_NEAR(after.right(), 350, 1); // it now ends at the dragged item's left edge
    EXPECT_EQ(document->layout().layouts.at(2).center, (Point{10000, 100})); // the document is unchanged

    // An empty set ends the preview. Item 2 returns to x = 10000 and loses its layer on the next
    // pass.
    view.setDragPreview({}, {});
    view.render();
    EXPECT_FALSE(view.renderer().itemLayers().contains(2));
}

TEST(BoardCanvasView, LiveLayersFollowTheCullingQueryAcrossAPan)
{
    std::vector<BoardItem> items;
    std::int64_t id = 1;
    // Fills 100 rows of 200 columns, 20000 items with ids counted row by row from 1. At a spacing
    // of 150 the last centre is (29850, 14850).
    for (int row = 0; row < 100; ++row)
        for (int column = 0; column < 200; ++column, ++id)
            items.push_back(canvasItem(id, QStringLiteral("shape"), column * 150.0, row * 150.0, 100, 100));
    auto document = documentOf(std::move(items));
    BoardCanvasView view;
    view.resize(1920, 1080);
    view.load(document.get(), {});
    view.setViewport({{1000, 2000}, 1});
    view.render();

    // Asks the document's index directly, giving an expected set that does not come from the
    // renderer. It reads the view's current mapping, so call it only after the viewport has been
    // set.
    const auto query = [&] {
        const auto ids = document->cullingIndex().query(view.mapping().visibleWorldRect());
        return std::set<std::int64_t>(ids.begin(), ids.end());
    };
    const std::set<std::int64_t> first = query();
    EXPECT_EQ(layerIDs(view), first);
    EXPECT_EQ(view.stats().visibleItems, static_cast<std::int64_t>(first.size()));
    EXPECT_EQ(view.stats().totalItems, 20000);
    // Checks the layer tree as well as the map: a layer dropped from the map but still attached to
    // its parent would go on being drawn.
    EXPECT_EQ(view.renderer().boardLayer().children().size(), first.size());

    view.setViewport({{4000, 2600}, 1});
    view.render();
    const std::set<std::int64_t> second = query();
    EXPECT_EQ(layerIDs(view), second);
    EXPECT_EQ(view.renderer().boardLayer().children().size(), second.size());
    for (const std::int64_t gone : first) {
        if (!second.contains(gone)) {
            EXPECT_FALSE(view.renderer().itemLayers().contains(gone)) << gone;
        }
    }

    // Zooming far out draws everything, zooming back in drops all but the view.
    view.setViewport({{-100, -100}, 0.05});
    view.render();
    // At zoom 0.05 the 1920 × 1080 view spans 38400 × 21600 world units from (-100, -100), which
    // covers the whole grid.
    EXPECT_EQ(view.renderer().itemLayers().size(), 20000u);
    view.setViewport({{1000, 2000}, 1});
    view.render();
    EXPECT_EQ(layerIDs(view), first);
}

// A long diagonal connector whose box covers the view but whose line passes
// beside it gets no layer and is not hit; panning onto the line draws it.
TEST(BoardCanvasView, ConnectorsAreCulledByTheirSegments)
{
    BoardItem line = connectorBetween(1, 0, 0);
    // An end without an item holds world coordinates instead of fractions of a box. Both ends are
    // replaced, so the ids of 0 passed above are never looked up.
    line.connector->start = ConnectorEnd{0.0, 0.0, std::nullopt};
    line.connector->end = ConnectorEnd{10000.0, 10000.0, std::nullopt};
    auto document = documentOf({line});
    BoardCanvasView view;
    view.resize(1920, 1080);
    view.load(document.get(), {});
    view.setViewport({{7000, 500}, 1}); // the line is thousands of points below
    view.render();
    // The index answers by bounding box. The line's box runs from (0, 0) to (10000, 10000) and
    // contains the view, so the connector is returned here and the segment test has to reject it
    // afterwards.
    ASSERT_EQ(document->cullingIndex().query(view.mapping().visibleWorldRect()), std::vector<std::int64_t>{1});
    EXPECT_TRUE(view.renderer().connectorLayers().empty());
    EXPECT_EQ(view.stats().visibleItems, 0);
    // The point lies inside the box, but at x = 8000 the line is at y = 8000, so a hit test by box
    // alone would wrongly succeed.
    EXPECT_FALSE(document->hitTest({8000, 1000}, 1));

    // The view now covers x from 7000 to 8920 and y from 6500 to 7580, so the line crosses it from
    // (7000, 7000) to (7580, 7580).
    view.setViewport({{7000, 6500}, 1});
    view.render();
    EXPECT_TRUE(view.renderer().connectorLayers().contains(1));
    EXPECT_EQ(view.stats().visibleItems, 1);
    EXPECT_EQ(document->hitTest({7500, 7500}, 1), 1);
}

TEST(BoardCanvasView, PanningLaysOutNoTextAndBuildsNoPath)
{
    std::vector<BoardItem> items;
    // Lays out 5 rows of 8 notes with centres from (200, 200) to (1110, 720). They stay well
    // inside the 1600 × 1200 view during the small pans below, so no layer comes or goes.
    for (int i = 0; i < 40; ++i)
        items.push_back(noteWithText(i + 1, 200 + (i % 8) * 130.0, 200 + (i / 8) * 130.0,
                                     QStringLiteral("Note number %1 with words").arg(i)));
    items.push_back(connectorBetween(100, 1, 2));
    items.push_back(connectorBetween(101, 9, 18));
    auto document = documentOf(std::move(items));
    BoardCanvasView view;
    view.resize(1600, 1200);
    view.load(document.get(), {});
    view.setViewport({{0, 0}, 1});
    view.render();
    const auto visible = layerIDs(view);

    // The first two counters are static and include work done by other tests in the process, so
    // only the difference across the pan means anything. They are read after a render at zoom 1,
    // when the caches are already filled.
    const auto layouts = TextLayoutStats::layoutCount();
    const auto paths = ItemLayer::pathBuildCount();
    const auto connectors = view.renderer().connectorPathBuildCount();
    const auto parses = view.renderer().textParseCount();
    for (int step = 0; step < 100; ++step) {
        // Moves x between -30 and 33 in steps of 7, repeating every ten steps. The zoom stays at
        // 1, since a zoom change could call for new paths and text layouts.
        const double dx = (step % 10) * 7.0 - 30;
        view.setViewport({{dx, -dx / 2}, 1});
        view.render();
    }
    EXPECT_EQ(layerIDs(view), visible);
    EXPECT_EQ(TextLayoutStats::layoutCount(), layouts);
    EXPECT_EQ(ItemLayer::pathBuildCount(), paths);
    EXPECT_EQ(view.renderer().connectorPathBuildCount(), connectors);
    EXPECT_EQ(view.renderer().textParseCount(), parses);

    // The connector layer only moved: its drawing is where the mapping puts it.
    const ConnectorLayer& connector = *view.renderer().connectorLayers().at(100);
    const QRectF line = layerToView(view, connector).mapRect(connector.line->path.boundingRect());
    const Point start = view.mapping().worldToView(document->layout().connectorPaths.at(100).front());
    // Connector 100 starts at the right edge of note 1, its leftmost point, so the drawn line's
    // left side must match the mapped start.
    EXPECT_NEAR(line.left(), start.x, 1.5);
}

TEST(BoardCanvasView, ZoomedOutConnectorsDropSubPixelSegments)
{
    BoardItem curved = connectorBetween(3, 1, 2);
    curved.style = JSONObject{{"lt", 2}}; // curved: routed in many short segments
    auto document = documentOf({canvasItem(1, QStringLiteral("shape"), 0, 0, 100, 100),
                                canvasItem(2, QStringLiteral("shape"), 600, 400, 100, 100), curved});
    const std::vector<Point>& routed = document->layout().connectorPaths.at(3);
    // The route needs clearly more than two points, or there would be nothing to drop when zoomed
    // out.
    ASSERT_GT(routed.size(), 8u);
    BoardCanvasView view;
    view.resize(800, 600);
    view.load(document.get(), {});

    // Renders at the given zoom and returns the number of path elements with the first and last
    // points in view coordinates. The points are returned by value, because the next render may
    // rebuild the path.
    const auto drawn = [&](double zoom) {
        view.setViewport({{-100, -100}, zoom});
        view.render();
        const ConnectorLayer& layer = *view.renderer().connectorLayers().at(3);
        const QTransform toView = layerToView(view, layer);
        const QPainterPath& path = layer.line->path;
        return std::pair{path.elementCount(), std::pair{toView.map(QPointF(path.elementAt(0))),
                                                        toView.map(QPointF(path.elementAt(path.elementCount() - 1)))}};
    };
    const auto [fullCount, fullEnds] = drawn(1);
    // At zoom 1 the path has one element for each routed point, so nothing has been dropped yet.
    EXPECT_EQ(fullCount, static_cast<int>(routed.size()));
    // The ends are 500 × 400 world units apart, only 10 × 8 view points at zoom 0.02, so many of
    // the short segments fall below a pixel.
    const auto [smallCount, smallEnds] = drawn(0.02);
    EXPECT_LT(smallCount, fullCount);
    EXPECT_GE(smallCount, 2);
    // The ends stay exactly where the mapping puts them (the layer may draw
    // the line from either end).
    const Point start = view.mapping().worldToView(routed.front());
    // The mapping is that of the last drawn call, zoom 0.02, and so matches smallEnds and not
    // fullEnds.
    const Point end = view.mapping().worldToView(routed.back());
    const auto same = [](QPointF a, Point b) { return std::abs(a.x() - b.x) < 1e-9 && std::abs(a.y() - b.y) < 1e-9; };
    EXPECT_TRUE((same(smallEnds.first, start) && same(smallEnds.second, end))
                || (same(smallEnds.first, end) && same(smallEnds.second, start)));
}

TEST(BoardCanvasView, TheFirstPassAfterALoadParsesEachTextOnce)
{
    std::vector<BoardItem> items;
    for (int i = 0; i < 30; ++i)
        items.push_back(noteWithText(i + 1, i * 120.0, 0, QStringLiteral("Text %1").arg(i)));
    items.push_back(canvasItem(99, QStringLiteral("shape"), 0, 300, 100, 100)); // no text
    auto document = documentOf(std::move(items));
    BoardCanvasView view;
    view.resize(1600, 800);
    view.load(document.get(), {});
    // Load has already rendered once: 30 notes give 30 parses, and the shape without text adds
    // none. The render that follows must be served from the cache.
    EXPECT_EQ(view.renderer().textParseCount(), 30u);
    view.render();
    EXPECT_EQ(view.renderer().textParseCount(), 30u);

    ASSERT_TRUE(document->setText(5, QStringLiteral("<p>Changed</p>")));
    view.render();
    // Only note 5 is parsed again, 30 + 1 = 31. The next render picks up the edit without another
    // load.
    EXPECT_EQ(view.renderer().textParseCount(), 31u);
    EXPECT_EQ(view.renderer().itemLayers().at(5)->content.text, QStringLiteral("Changed"));
}

TEST(BoardCanvasView, TextRunsComeFromTheTextOrTheSourceHTML)
{
    BoardItem fromSource = canvasItem(1, QStringLiteral("grid_text"), 0, 0, 100, 40);
    // This cell has no text of its own, so its runs come from the source HTML. The second item has
    // both, and there its own text wins.
    fromSource.source = JSONObject{{"html", "<p><b>Cell</b></p>"}};
    BoardItem both = noteWithText(2, 200, 0, QStringLiteral("Own"));
    both.source = JSONObject{{"html", "<p>Ignored</p>"}};
    auto document = documentOf({fromSource, both});
    BoardCanvasView view;
    view.resize(800, 400);
    view.load(document.get(), {});
    EXPECT_EQ(view.renderer().textRuns(document->board().items[0]),
              RichText::runs(QStringLiteral("<p><b>Cell</b></p>")));
    EXPECT_EQ(view.renderer().itemLayers().at(2)->content.text, QStringLiteral("Own"));

    // A source that goes away forgets the runs parsed from it.
    BoardItem cleared = document->board().items[1];
    // The copy keeps its id, so a cache that answered by id alone would still return the runs for
    // "Own". With neither text nor source the result has to be empty.
    cleared.text.reset();
    cleared.source = JSONValue();
    EXPECT_TRUE(view.renderer().textRuns(cleared).empty());
}

TEST(BoardCanvasView, StylesAreCachedByMiroIDAndTableCellsTakeTheirTable)
{
    auto board = fixtureBoard();
    auto document = documentOf(board.items);
    BoardCanvasView view;
    view.resize(800, 600);
    view.load(document.get(), {});

    // A copy, so the changes below reach only the style lookup and not the document.
    BoardItem rectangle = *document->item(ids::rectangle);
    const ResolvedStyle first = view.renderer().resolvedStyle(rectangle);
    EXPECT_EQ(first.fill, (RGBA{1, 0, 0, 1}));
    rectangle.style = JSONObject{{"bc", 255}};
    EXPECT_EQ(view.renderer().resolvedStyle(rectangle), first); // same Miro id: the cached style
    rectangle.miroID = QStringLiteral("other");
    // Under a new Miro id the lookup misses the cache and resolves the edited style: 255 is
    // 0x0000FF, which is pure blue.
    EXPECT_EQ(view.renderer().resolvedStyle(rectangle).fill, (RGBA{0, 0, 1, 1}));

    for (const BoardItem& item : document->board().items) {
        if (item.kind != ItemKind::gridText)
            continue;
        // A cell's style depends on its table, so the expected value is resolved with the parent's
        // grid. The dereferences require each cell in the fixture to have a parent on the board
        // that reads as a grid.
        const GridGeometry grid = *GridGeometry::fromItem(*document->item(*item.parent));
        EXPECT_EQ(view.renderer().styleForItem(item.id), ResolvedStyle::resolve(item, &grid)) << item.id;
    }
    // An id that is not on the board gets the base style instead of failing.
    EXPECT_EQ(view.renderer().styleForItem(12345), ResolvedStyle::base());
}

TEST(BoardCanvasView, LoadingAnotherDocumentDropsTheFirstOnesLayersAndDecodes)
{
    FixtureBundle fixture;
    BoardCanvasView view;
    view.resize(1400, 900);
    view.load(fixture.document.get(), fixture.assets);
    // Decoding runs in the background. The test needs it unfinished here, so that the second load
    // happens while a result for the first document is still on its way.
    EXPECT_EQ(view.renderer().imageCache().pendingDecodes(), 1); // the photo is being decoded
    EXPECT_TRUE(view.renderer().itemLayers().contains(ids::photo));

    auto other = documentOf({canvasItem(500, QStringLiteral("shape"), 0, 0, 100, 100)});
    view.load(other.get(), {});
    EXPECT_EQ(layerIDs(view), (std::set<std::int64_t>{500}));
    // Taken before the wait, so that a pass triggered by the late decode would show up as a
    // difference.
    const auto passes = view.renderer().renderPassCount();
    ASSERT_TRUE(waitForDecodes(view));
    EXPECT_FALSE(view.renderer().imageCache().entry(QStringLiteral("photo1")).has_value());
    EXPECT_EQ(view.renderer().imageCache().entryCount(), 0u);
    EXPECT_EQ(view.renderer().renderPassCount(), passes); // the stale decode asked for nothing
    // One item visible out of one in total, with no placeholders or missing images: nothing of the
    // first board is left in the counts.
    EXPECT_EQ(view.stats(), (BoardCanvasView::Stats{view.viewport().zoom, 1, 1, 0, 0}));
}

TEST(BoardCanvasView, BadPictureFilesShowAsMissingAndTheCanvasGoesOn)
{
    test::TempDir dir;
    const QString assetsFolder = dir.file(QStringLiteral("Bad.zuvo/assets"));
    // Random bytes, a PNG header declaring 100000 × 100000 pixels, and text.
    QByteArray hugePNG = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000186a0000186a008060000001f15c489");
    // The explicit length of 12 covers the 4 escaped bytes, the 7 letters and the literal's
    // terminating zero.
    dir.write(QStringLiteral("Bad.zuvo/assets/corrupt.jpg"), QByteArray("\xff\xd8\xff\xe0garbage", 12));
    dir.write(QStringLiteral("Bad.zuvo/assets/huge.png"), hugePNG);
    dir.write(QStringLiteral("Bad.zuvo/assets/text.png"), QByteArray("not a picture at all"));
    // A picture saved in a format Qt cannot draw (HEIC: an ISO media file of brand "heic").
    dir.write(QStringLiteral("Bad.zuvo/assets/phone.heic"),
              QByteArray::fromHex("0000001866747970686569630000000068656963") + QByteArray(64, '\x01'));

    std::vector<BoardItem> items;
    const QStringList names{QStringLiteral("corrupt"), QStringLiteral("huge"), QStringLiteral("text"),
                            QStringLiteral("phone")};
    for (int i = 0; i < names.size(); ++i) {
        BoardItem item = canvasItem(i + 1, QStringLiteral("image"), i * 300.0, 0, 200, 150);
        // The same name serves as resource id, matching the file's base name, and as title. The
        // title is what the placeholder is expected to show.
        item.image = ImageResource{names[i], {}, names[i], {}, {}};
        items.push_back(item);
    }
    items.push_back(canvasItem(9, QStringLiteral("shape"), 0, 300, 100, 100));
    Board board;
    board.items = items;
    BoardDocument document(board, dir.file(QStringLiteral("Bad.zuvo")), BoardDocument::Writer{});

    BoardCanvasView view;
    view.resize(1500, 600);
    view.load(&document, AssetStore(assetsFolder));
    // The files do exist, so a picture that cannot be drawn may only be known as such once its
    // decode has ended. Checking earlier could catch an unfinished state.
    ASSERT_TRUE(waitForDecodes(view));
    view.render();
    for (int i = 0; i < names.size(); ++i) {
        const ItemLayer& layer = *view.renderer().itemLayers().at(i + 1);
        EXPECT_TRUE(layer.content.isPlaceholder) << names[i].toStdString();
        EXPECT_EQ(layer.content.text, names[i]);
        // A failed decode must leave no image on the layer, not even a partial one.
        EXPECT_TRUE(layer.contents.isNull());
    }
    EXPECT_EQ(view.stats().missingImages, 4);
    EXPECT_EQ(view.stats().placeholderItems, 4);
    // The shape next to the bad pictures still gets its layer, so one failure does not end the
    // pass.
    EXPECT_TRUE(view.renderer().itemLayers().contains(9));
}

TEST(BoardCanvasView, IrregularDataDrawsTheFallbacks)
{
    BoardItem oddShape = canvasItem(1, QStringLiteral("shape"), 0, 0, 100, 60);
    oddShape.style = JSONObject{{"st", 999}, {"bc", 0x00FF00}};
    BoardItem oddKanban = canvasItem(2, QStringLiteral("kanban"), 300, 0, 200, 100);
    oddKanban.source = JSONObject{{"kanban", JSONObject{{"columns", "not a list"}}}};
    oddKanban.text = QStringLiteral("<p>Board</p>");
    BoardItem strokeless = canvasItem(3, QStringLiteral("paint"), 600, 0, 100, 100);
    auto document = documentOf({oddShape, oddKanban, strokeless});
    BoardCanvasView view;
    view.resize(1000, 400);
    view.load(document.get(), {});
    // Load fits the board, which could scale the layers. Zoom 1 makes the expected paths below
    // match the items' own sizes, such as 100 × 60.
    view.setViewport({{0, 0}, 1});
    view.render();

    const ItemLayer& shape = *view.renderer().itemLayers().at(1);
    // An st value with no known shape falls back to a plain rectangle.
    EXPECT_EQ(shape.shape->path, shapePath(ShapeKind::rectangle, QRectF(0, 0, 100, 60), 0));
    const ItemLayer& kanban = *view.renderer().itemLayers().at(2);
    // The columns are a string where a list is needed, so no kanban layer is made. The item still
    // draws its outline and its text and is not treated as a placeholder.
    EXPECT_EQ(kanban.kanbanLayer, nullptr);
    EXPECT_FALSE(kanban.shape->path.isEmpty());
    EXPECT_EQ(kanban.content.text, QStringLiteral("Board"));
    EXPECT_FALSE(kanban.content.isPlaceholder);
    const ItemLayer& paint = *view.renderer().itemLayers().at(3);
    // A paint item without stroke data is drawn as a rectangle of its full size.
    EXPECT_EQ(paint.shape->path, shapePath(ShapeKind::rectangle, QRectF(0, 0, 100, 100), 0));
}

// ---- Saving on close and quit

TEST(BoardCanvasViewSaving, ClosingTheWindowSavesTheDocumentAtOnce)
{
    FixtureBundle fixture;
    QWidget window;
    // The window owns the view and deletes it. The fixture is declared before the window, so the
    // document outlives the view.
    auto* view = new BoardCanvasView(&window);
    view->load(fixture.document.get(), fixture.assets);
    window.show();
    fixture.document->markDirty();
    // Marking the document dirty does not write at once, so the write counted after the close
    // comes from the close itself.
    EXPECT_EQ(fixture.writes, 0);
    window.close();
    EXPECT_EQ(fixture.writes, 1);
    // A board that is on disk already is not written again.
    window.show();
    window.close();
    EXPECT_EQ(fixture.writes, 1);
}

TEST(BoardCanvasViewSaving, TheCloseObserverFollowsTheViewIntoAnotherWindow)
{
    FixtureBundle fixture;
    QWidget first;
    QWidget second;
    auto* view = new BoardCanvasView(&first);
    view->load(fixture.document.get(), fixture.assets);
    // The view must stop watching the first window and start watching the second. If it kept the
    // old one, closing the first window would already write.
    view->setParent(&second);
    fixture.document->markDirty();
    first.show();
    first.close();
    EXPECT_EQ(fixture.writes, 0);
    second.show();
    second.close();
    EXPECT_EQ(fixture.writes, 1);

    // A view that is its own window saves when it closes.
    view->setParent(nullptr);
    // The previous close saved the document, so it has to be marked dirty again for another write
    // to happen.
    fixture.document->markDirty();
    view->show();
    view->close();
    EXPECT_EQ(fixture.writes, 2);
    // Without a parent no window deletes the view any more, so the test does, while the fixture's
    // document still exists.
    delete view;
}

TEST(BoardCanvasViewSaving, QuittingTheApplicationSavesTheDocument)
{
    FixtureBundle fixture;
    BoardCanvasView view;
    view.load(fixture.document.get(), fixture.assets);
    fixture.document->markDirty();
    // Emits the signal without ending the test process. It is invoked by name because Qt makes it
    // a private signal, and the direct connection type makes the emission finish before the count
    // is checked. The view is never shown, so closing plays no part here.
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    EXPECT_EQ(fixture.writes, 1);
}

} // namespace
} // namespace zuvo::canvastest
