// The board cache draws what direct drawing draws, after pans, zooms, moves,
// edits, undo and pictures arriving, and a pan draws only what it uncovers.
#include "CanvasHarness.h"
#include "ui/Canvas/CanvasFixtureBoard.h"
#include "ui/Canvas/CanvasTestSupport.h"

#include "support/BoardBuilders.h"
#include "ui/Canvas/CanvasRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace zuvo::canvastest {
namespace {

// The cached frame against a direct drawing of every layer. One view keeps one
// device ratio: a change of ratio draws the whole cache afresh.
void expectCacheMatches(BoardCanvasView& view, const char* step, double ratio)
{
    SCOPED_TRACE(step);
    const QImage cached = view.renderer().drawFrame(ratio, false);
    const QImage direct = view.renderer().drawFrame(ratio, true);
    EXPECT_LE(mismatch(cached, direct), 0.001) << "at device ratio " << ratio;
}

// A board of a few hundred notes, shapes, frames with children and connectors
// between neighbours, spread over a few thousand points.
std::vector<BoardItem> generatedItems()
{
    std::mt19937 random(5);
    const auto between = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    std::vector<BoardItem> items;
    std::int64_t id = 1;
    for (int f = 0; f < 6; ++f) {
        const std::int64_t frame = id++;
        items.push_back(frameAt(frame, between(-2000, 2000), between(-1500, 1500), 600, 400));
        for (int c = 0; c < 5; ++c)
            items.push_back(childOf(id++, frame, between(50, 550), between(50, 350), 60, 60));
    }
    const std::int64_t firstNote = id;
    for (int n = 0; n < 200; ++n) {
        BoardItem note = noteAt(id++, between(-2500, 2500), between(-1800, 1800), between(40, 220), between(40, 220));
        note.text = QStringLiteral("<p>note %1</p>").arg(n);
        if (n % 7 == 0)
            note.rotation = between(-60, 60);
        items.push_back(note);
    }
    for (int c = 0; c < 80; ++c) {
        const std::int64_t from = firstNote + std::int64_t(random() % 200);
        const std::int64_t to = firstNote + std::int64_t(random() % 200);
        if (from != to)
            items.push_back(connectorBetween(id++, from, to));
    }
    return items;
}

class CanvasCacheAtRatio : public ::testing::TestWithParam<double> {};

TEST_P(CanvasCacheAtRatio, CachedDrawingEqualsDirectDrawingThroughPansZoomsAndEdits)
{
    const double ratio = GetParam();
    const auto expectCacheMatches = [&](BoardCanvasView& view, const char* step) {
        zuvo::canvastest::expectCacheMatches(view, step, ratio);
    };
    CanvasHarness h(generatedItems());
    h.view.zoomToFit();
    expectCacheMatches(h.view, "fit");

    // Pans by whole and by fractional view points, several times.
    Viewport viewport = h.view.viewport();
    for (const Point step : {Point{37, 0}, Point{0, -23}, Point{-11.5, 7.25}, Point{400, 300}}) {
        viewport.origin = viewport.origin + step * (1 / viewport.zoom);
        h.view.setViewport(viewport);
        h.view.render();
        expectCacheMatches(h.view, "pan");
    }
    for (const double factor : {2.5, 4.0, 0.3}) {
        h.view.zoom(factor);
        expectCacheMatches(h.view, "zoom");
    }
    // Pans where connectors are wider than a pixel and drawn antialiased.
    h.view.zoom(8);
    viewport = h.view.viewport();
    for (const Point step : {Point{37, 0}, Point{-11.5, 7.25}, Point{400, 300}, Point{-5, -3}}) {
        viewport.origin = viewport.origin + step * (1 / viewport.zoom);
        h.view.setViewport(viewport);
        h.view.render();
        expectCacheMatches(h.view, "pan zoomed in");
    }
    h.view.zoomToFit();
    h.view.renderer().drawFrame(ratio, false);

    // A move, a text edit, undo of both, a delete: no stale pixel anywhere.
    const std::int64_t note = 40;
    ASSERT_TRUE(h.doc().moveItems({note}, false, {300, -200}));
    h.view.render();
    expectCacheMatches(h.view, "move");
    ASSERT_TRUE(h.doc().setText(note + 1, QStringLiteral("<p>a much longer text than before</p>")));
    h.view.render();
    expectCacheMatches(h.view, "edit");
    h.doc().undo();
    h.view.render();
    expectCacheMatches(h.view, "undo edit");
    h.doc().undo();
    h.view.render();
    expectCacheMatches(h.view, "undo move");
    h.doc().setSelection({note, note + 2});
    h.doc().deleteSelection();
    h.view.render();
    expectCacheMatches(h.view, "delete");

    // A drag preview of a frame with its children and its connectors.
    h.view.setDragPreview(ItemIDSet{1, 2, 3, 4, 5, 6}, Point{250, 120});
    h.view.render();
    expectCacheMatches(h.view, "drag preview");
    h.view.setDragPreview({}, Point{});
    h.view.render();
    expectCacheMatches(h.view, "drag ended");
}

// The cache's rows slide through a larger buffer: pans that carry them past
// the buffer's ends, right and down then back left and up, each stay equal to
// direct drawing, as do edits after them and a pan's strips.
// Without connectors: their hairlines differ by a few levels of antialiasing
// where a strip clips them, which over many pans hides nothing but blurs the
// comparison; the pieces of notes, frames and text must match exactly.
TEST_P(CanvasCacheAtRatio, PansWrappingAroundTheCacheEdgeEqualDirectDrawing)
{
    const double ratio = GetParam();
    std::vector<BoardItem> items = generatedItems();
    std::erase_if(items, [](const BoardItem& item) { return item.connector.has_value(); });
    CanvasHarness h(items);
    h.view.zoomToFit();
    h.view.zoom(2);
    expectCacheMatches(h.view, "start", ratio);
    Viewport viewport = h.view.viewport();
    const auto pan = [&](Point step) {
        viewport.origin = viewport.origin + step * (1 / viewport.zoom);
        h.view.setViewport(viewport);
        h.view.render();
    };
    // Steps that do not divide the view's size, so the seam lands anywhere;
    // each direction passes the image's edge at least once.
    for (int i = 0; i < 4; ++i) {
        pan(Point{347, 263});
        expectCacheMatches(h.view, "right and down", ratio);
    }
    for (int i = 0; i < 6; ++i) {
        pan(Point{-331, -307});
        expectCacheMatches(h.view, "left and up", ratio);
    }
    pan(Point{-211, 59});
    expectCacheMatches(h.view, "left and down", ratio);
    pan(Point{307, -43});
    expectCacheMatches(h.view, "right and up", ratio);

    // With the seam inside the view, an edit's dirty area is drawn across it.
    for (const std::int64_t note : {40, 80, 120, 160}) {
        ASSERT_TRUE(h.doc().moveItems({note}, false, {150, 90}));
        h.view.render();
        expectCacheMatches(h.view, "move across the seam", ratio);
    }
    h.doc().undo();
    h.view.render();
    expectCacheMatches(h.view, "undo across the seam", ratio);

    // Still only the uncovered strips are drawn, in view pixels.
    h.view.renderer().drawFrame(ratio, false);
    pan(Point{-10, -6});
    h.view.renderer().drawFrame(ratio, false);
    const CanvasRenderer::CachePaint& painted = h.view.renderer().lastCachePaint();
    EXPECT_FALSE(painted.whole);
    const QSize pixels(int(h.view.width() * ratio), int(h.view.height() * ratio));
    QRegion drawn;
    for (const QRect& rect : painted.rects)
        drawn += rect;
    const int columns = int(10 * ratio), rows = int(6 * ratio);
    EXPECT_EQ(drawn, QRegion(QRect(0, 0, columns, pixels.height())) + QRegion(QRect(0, 0, pixels.width(), rows)));
    expectCacheMatches(h.view, "strips", ratio);
}

INSTANTIATE_TEST_SUITE_P(DeviceRatios, CanvasCacheAtRatio, ::testing::Values(1.0, 2.0));

// A pan that changes nothing but the origin only moves the layers that stay in
// view: after many such pans, with an edit and a drag preview among them, the
// view draws what a view opened at the same place on the same board draws.
TEST(CanvasCache, APannedViewDrawsWhatAFreshViewDrawsThere)
{
    CanvasHarness panned(generatedItems());
    panned.view.zoomToFit();
    panned.view.zoom(3);
    Viewport viewport = panned.view.viewport();
    const auto pan = [&](Point step) {
        viewport.origin = viewport.origin + step * (1 / viewport.zoom);
        panned.view.setViewport(viewport);
        panned.view.render();
        panned.view.renderer().drawFrame(1, false);
    };
    for (int i = 0; i < 12; ++i)
        pan(Point{37, 19});
    ASSERT_TRUE(panned.doc().moveItems({60}, false, {120, 80}));
    panned.view.render();
    for (int i = 0; i < 6; ++i)
        pan(Point{-53, 11});
    panned.view.setDragPreview(ItemIDSet{61}, Point{40, 40});
    panned.view.render();
    panned.view.setDragPreview({}, Point{});
    panned.view.render();
    for (int i = 0; i < 6; ++i)
        pan(Point{-17.5, -31});

    CanvasHarness fresh(generatedItems());
    ASSERT_TRUE(fresh.doc().moveItems({60}, false, {120, 80}));
    fresh.view.setViewport(viewport);
    fresh.view.render();
    EXPECT_EQ(panned.view.stats(), fresh.view.stats());
    EXPECT_LE(mismatch(panned.view.renderer().drawFrame(1, false), fresh.view.renderer().drawFrame(1, true)), 0.001);
}

TEST(CanvasCache, TheFixtureBoardMatchesAsPicturesArrive)
{
    const auto expectCacheMatches = [](BoardCanvasView& view, const char* step) {
        zuvo::canvastest::expectCacheMatches(view, step, 1);
    };
    FixtureBundle fixture;
    BoardCanvasView view;
    view.resize(1400, 900);
    view.load(fixture.document.get(), fixture.assets);
    expectCacheMatches(view, "decoding");
    ASSERT_TRUE(waitForDecodes(view));
    view.render();
    expectCacheMatches(view, "arrived");
    view.zoom(1.8);
    expectCacheMatches(view, "zoomed");
    ASSERT_TRUE(waitForDecodes(view)); // a sharper decode for the larger photo
    view.render();
    expectCacheMatches(view, "sharper");
    view.zoomToFit();
    expectCacheMatches(view, "fit");
}

TEST(CanvasCache, APanDrawsOnlyTheUncoveredStrips)
{
    CanvasHarness h(generatedItems());
    h.view.zoomToFit();
    const double ratio = 2;
    h.view.renderer().drawFrame(ratio, false);
    EXPECT_TRUE(h.view.renderer().lastCachePaint().whole);

    // 10 view points right and 6 down: a 20-pixel column and a 12-pixel row.
    Viewport viewport = h.view.viewport();
    viewport.origin = viewport.origin + Point{10, 6} * (1 / viewport.zoom);
    h.view.setViewport(viewport);
    h.view.render();
    h.view.renderer().drawFrame(ratio, false);
    const CanvasRenderer::CachePaint& painted = h.view.renderer().lastCachePaint();
    EXPECT_FALSE(painted.whole);
    const QSize pixels(int(h.view.width() * ratio), int(h.view.height() * ratio));
    QRegion drawn;
    for (const QRect& rect : painted.rects)
        drawn += rect;
    const QRegion strips = QRegion(QRect(pixels.width() - 20, 0, 20, pixels.height()))
                           + QRegion(QRect(0, pixels.height() - 12, pixels.width(), 12));
    EXPECT_EQ(drawn, strips);

    // Nothing changed: nothing is drawn into the cache.
    h.view.render();
    h.view.renderer().drawFrame(ratio, false);
    EXPECT_TRUE(h.view.renderer().lastCachePaint().rects.empty());
    EXPECT_EQ(h.view.renderer().lastCachePaint().layers, 0u);

    // A selection change draws no board layer: the handles are drawn over the cache.
    h.doc().setSelection({40});
    h.view.render();
    h.view.renderer().drawFrame(ratio, false);
    EXPECT_TRUE(h.view.renderer().lastCachePaint().rects.empty());

    // The cache holds at most two view-sized images.
    EXPECT_LE(h.view.renderer().cacheBytes(), 2 * qint64(pixels.width()) * pixels.height() * 4);
}

// A long diagonal connector whose box covers the view though its line passes
// it by: the pans that bring its line into view and take it out again draw
// the strips and along the line, not the rest of the box.
TEST(CanvasCache, APanBringingALongConnectorIntoViewDrawsAlongItsLine)
{
    CanvasHarness h({freeConnector(1, {0, 0}, {3000, 3000})}, Viewport{{1500, 200}, 1});
    h.view.renderer().drawFrame(1, false);
    ASSERT_TRUE(h.view.renderer().connectorLayers().empty());
    Viewport viewport = h.view.viewport();
    for (const Point step : {Point{-100, 60}, Point{100, -60}}) {
        for (int i = 0; i < 6; ++i) {
            viewport.origin = viewport.origin + step;
            h.view.setViewport(viewport);
            h.view.render();
            h.view.renderer().drawFrame(1, false);
            QRegion drawn;
            for (const QRect& rect : h.view.renderer().lastCachePaint().rects)
                drawn += rect;
            SCOPED_TRACE(testing::Message() << "origin " << viewport.origin.x << ", " << viewport.origin.y);
            EXPECT_FALSE(drawn.intersects(QRect(400, 80, 400, 380))); // far from the strips and the line
            expectCacheMatches(h.view, "pan", 1);
        }
        EXPECT_EQ(h.view.renderer().connectorLayers().size(), step.x < 0 ? 1u : 0u);
    }
}

TEST(CanvasCache, AMoveDrawsOnlyAroundWhatMoved)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 600, 500), noteAt(3, 900, 100)});
    h.view.renderer().drawFrame(1, false);
    ASSERT_TRUE(h.doc().moveItems({1}, false, {50, 0}));
    h.view.render();
    h.view.renderer().drawFrame(1, false);
    const CanvasRenderer::CachePaint& painted = h.view.renderer().lastCachePaint();
    EXPECT_FALSE(painted.whole);
    QRegion drawn;
    for (const QRect& rect : painted.rects)
        drawn += rect;
    // The note's old and new places (with its shadow), not the other notes.
    EXPECT_TRUE(drawn.contains(QPoint(100, 100)));
    EXPECT_TRUE(drawn.contains(QPoint(200, 100)));
    EXPECT_FALSE(drawn.intersects(QRect(550, 450, 100, 100)));
    EXPECT_FALSE(drawn.intersects(QRect(850, 50, 100, 100)));
    EXPECT_LE(painted.layers, 2u); // the grid and the note
}

TEST(CanvasCache, ADragRoutesOnlyTheConnectorsOfWhatMoves)
{
    // Two notes joined by a connector, and two other notes joined by another.
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 400, 100), noteAt(3, 100, 500), noteAt(4, 400, 500),
                     connectorBetween(5, 1, 2), connectorBetween(6, 3, 4)});
    const std::uint64_t before = h.view.renderer().connectorRouteCount();
    for (int step = 1; step <= 5; ++step) {
        h.view.setDragPreview(ItemIDSet{1}, Point{10.0 * step, 0});
        h.view.render();
    }
    EXPECT_EQ(h.view.renderer().connectorRouteCount() - before, 5u); // connector 5 once a step; 6 never
}

} // namespace
} // namespace zuvo::canvastest
