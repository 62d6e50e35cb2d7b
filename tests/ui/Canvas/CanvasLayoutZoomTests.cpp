// Item bodies, labels and connectors are built at the power of two at or
// below the zoom and shown at the zoom by their layers' scale: a zoom that
// stays within one power of two builds no path again, and draws what a view
// opened at its viewport draws, with lines' least widths, dashes, the
// legibility of text and the level of detail of small shapes as at that zoom.
#include "ui/Canvas/CanvasFixtureBoard.h"

#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/CanvasTestSupport.h"
#include "ui/Canvas/Layers/ItemLayer.h"
#include "ui/Canvas/Text/TextLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zuvo::canvastest {
namespace {

constexpr int viewWidth = 1400;
constexpr int viewHeight = 900;

Viewport centredOn(const BoardDocument& document, double zoom)
{
    const Rect content = document.layout().bounds();
    return Viewport{{content.midX() - viewWidth / 2.0 / zoom, content.midY() - viewHeight / 2.0 / zoom}, zoom};
}

void open(BoardCanvasView& view, const FixtureBundle& fixture, double zoom)
{
    view.resize(viewWidth, viewHeight);
    view.load(fixture.document.get(), fixture.assets);
    view.setViewport(centredOn(*fixture.document, zoom));
    view.render();
    ASSERT_TRUE(waitForDecodes(view));
    view.render();
}

TEST(CanvasLayoutZoom, PowersOfTwoAreTheZoomsLayersAreBuiltAt)
{
    struct Case {
        double zoom;
        double built;
    };
    for (const Case c :
         {Case{1, 1}, Case{1.9, 1}, Case{2, 2}, Case{0.5, 0.5}, Case{0.99, 0.5}, Case{0.3, 0.25}, Case{0.02, 0.015625}})
        EXPECT_EQ(CanvasRenderer::layoutZoom(c.zoom), c.built) << c.zoom;
}

// Zooms in from the first zoom of each row, one step at a time, within one
// power of two (the text of the notes and shapes turns legible on the way
// from 0.07 to 0.12), and back out.
TEST(CanvasLayoutZoom, AZoomWithinAPowerOfTwoBuildsNoPathAndDrawsWhatAFreshViewDraws)
{
    const std::vector<std::vector<double>> rows{
        {0.07, 0.09, 0.12}, {0.26, 0.37, 0.49}, {0.55, 0.7, 0.9}, {1.1, 1.5, 1.9}};
    // The kanban widget keeps its bitmap over a band of scales, and a photo
    // its decode, whatever the zoom's history; a frame, whose title is sized
    // on screen, is built at every zoom: they are left out.
    Board board = fixtureBoard();
    std::erase_if(board.items, [](const BoardItem& item) {
        return item.kind == ItemKind::kanban || item.kind == ItemKind::image || item.kind == ItemKind::frame;
    });
    const FixtureBundle fixture(std::move(board));
    for (const std::vector<double>& zooms : rows) {
        BoardCanvasView view;
        open(view, fixture, zooms.front());
        paintView(view);
        const std::uint64_t connectors = view.renderer().connectorPathBuildCount();
        std::uint64_t paths = 0; // built by this view's steps (the count is every layer's)
        for (const double zoom : zooms) {
            SCOPED_TRACE(zoom);
            const std::uint64_t before = ItemLayer::pathBuildCount();
            view.setViewport(centredOn(*fixture.document, zoom));
            view.render();
            ASSERT_TRUE(waitForDecodes(view));
            view.render();
            paths += ItemLayer::pathBuildCount() - before;
            BoardCanvasView fresh;
            open(fresh, fixture, zoom);
            for (const double ratio : {1.0, 2.0}) {
                const QImage frame = view.renderer().drawFrame(ratio, false);
                // Up to a few pixels where a connector's path, drawn from the
                // world point it was built from, rounds its ends another way.
                EXPECT_LT(mismatch(frame, fresh.renderer().drawFrame(ratio, false)), 1e-5) << ratio;
                EXPECT_EQ(mismatch(frame, view.renderer().drawFrame(ratio, true)), 0) << ratio;
            }
        }
        EXPECT_EQ(view.renderer().connectorPathBuildCount(), connectors) << zooms.front();
        // Back out to the first zoom: the layers that left the view come back as they were.
        const std::uint64_t before = ItemLayer::pathBuildCount();
        view.setViewport(centredOn(*fixture.document, zooms.front()));
        view.render();
        paths += ItemLayer::pathBuildCount() - before;
        EXPECT_EQ(mismatch(view.renderer().drawFrame(1, false), view.renderer().drawFrame(1, true)), 0);
        EXPECT_EQ(paths, 0u) << zooms.front();
        EXPECT_EQ(view.renderer().connectorPathBuildCount(), connectors) << zooms.front();
    }
}

// Shapes and a connector far from the world's origin, all in view from 0.25
// to 0.5: a zoom within that power of two leaves every layer where it stands
// in the board layer, so no layer's extent is measured again, and the traces
// kept still say where each layer draws (a pan then draws its strips from
// them as a fresh frame would).
TEST(CanvasLayoutZoom, AZoomWithinAPowerOfTwoMeasuresNoLayerAgain)
{
    Board board;
    for (int i = 0; i < 12; ++i)
        board.items.push_back(shapeItem(100 + i, 20000 + (i % 4) * 500.0, 15000 + (i / 4) * 400.0, 160, 100,
                                        i % 2 ? 3 : 4, 0x3060C0 + i));
    BoardItem connector;
    connector.id = 200;
    connector.miroID = QStringLiteral("m200");
    connector.kind = ItemKind::line;
    connector.position = ItemPosition::None{};
    connector.connector = Connector{ConnectorEnd{1.0, 0.5, 100}, ConnectorEnd{0.0, 0.5, 105}, {}, {}};
    connector.style = JSONObject{{"a_end", 2}, {"lc", 0x202020}, {"ls", 2}};
    board.items.push_back(connector);
    const FixtureBundle fixture(std::move(board));

    BoardCanvasView view;
    open(view, fixture, 0.26);
    paintView(view);
    ASSERT_EQ(view.renderer().connectorLayers().size(), 1u);
    for (const double zoom : {0.3, 0.37, 0.49, 0.3, 0.26}) {
        SCOPED_TRACE(zoom);
        const std::uint64_t measured = view.renderer().extentMeasureCount();
        Viewport viewport = centredOn(*fixture.document, zoom);
        view.setViewport(viewport);
        view.render();
        paintView(view);
        EXPECT_EQ(view.renderer().extentMeasureCount(), measured);
        EXPECT_EQ(view.renderer().itemLayers().size(), 12u);
        // A pan by whole pixels draws only the strips it uncovers.
        viewport.origin = viewport.origin + Point{-173 / zoom, 61 / zoom};
        view.setViewport(viewport);
        view.render();
        for (const double ratio : {1.0, 2.0})
            EXPECT_EQ(mismatch(view.renderer().drawFrame(ratio, false), view.renderer().drawFrame(ratio, true)), 0)
                << ratio;
    }
}

// Layers a zoom in drops (or a pan takes out of view) are parked with their
// traces: brought back unchanged, none is measured again, and what each
// covers is drawn again as a fresh frame draws it.
TEST(CanvasLayoutZoom, LayersBackInViewAreNotMeasuredAgain)
{
    Board board;
    for (int i = 0; i < 12; ++i)
        board.items.push_back(shapeItem(100 + i, 20000 + (i % 4) * 1200.0, 15000 + (i / 4) * 500.0, 160, 100,
                                        i % 2 ? 3 : 4, 0x3060C0 + i));
    const FixtureBundle fixture(std::move(board));

    BoardCanvasView view;
    open(view, fixture, 0.26);
    paintView(view);
    ASSERT_EQ(view.renderer().itemLayers().size(), 12u);
    const std::uint64_t measured = view.renderer().extentMeasureCount();
    const Viewport fit = centredOn(*fixture.document, 0.26);
    Viewport away = fit;
    away.origin = away.origin + Point{3000, 0};
    for (const auto& [next, all] : {std::pair{centredOn(*fixture.document, 0.49), false}, std::pair{fit, true},
                                    std::pair{away, false}, std::pair{fit, true}}) {
        SCOPED_TRACE(next.zoom);
        view.setViewport(next);
        view.render();
        paintView(view);
        EXPECT_EQ(view.renderer().itemLayers().size() == 12, all);
    }
    EXPECT_EQ(view.renderer().extentMeasureCount(), measured);
    for (const double ratio : {1.0, 2.0})
        EXPECT_EQ(mismatch(view.renderer().drawFrame(ratio, false), view.renderer().drawFrame(ratio, true)), 0)
            << ratio;
}

// Layers a zoom in takes out of view stand where they are for the zoom
// back out; whatever comes between (an edit that deletes one of them, a pan,
// a zoom past the next power of two) lets them go as it lets the others go,
// and the view back out holds and draws what a fresh view there does.
TEST(CanvasLayoutZoom, LayersAZoomInLeavesStandUntilAnotherKindOfPass)
{
    const auto board = [] {
        Board shapes;
        for (int i = 0; i < 12; ++i)
            shapes.items.push_back(shapeItem(100 + i, 20000 + (i % 4) * 1200.0, 15000 + (i / 4) * 500.0, 160, 100,
                                             i % 2 ? 3 : 4, 0x3060C0 + i));
        return shapes;
    };
    struct Case {
        const char* name;
        std::function<void(BoardCanvasView&, const FixtureBundle&)> between;
    };
    const std::vector<Case> cases{
        {"nothing", nullptr},
        {"a layer out of view deleted",
         [](BoardCanvasView& view, const FixtureBundle& fixture) {
             ASSERT_FALSE(view.renderer().itemLayers().contains(100));
             fixture.document->setSelection({100});
             fixture.document->deleteSelection();
             view.render();
         }},
        {"a pan",
         [](BoardCanvasView& view, const FixtureBundle&) {
             Viewport moved = view.viewport();
             moved.origin = moved.origin + Point{-300, 40};
             view.setViewport(moved);
             view.render();
         }},
        {"a zoom past the power of two",
         [](BoardCanvasView& view, const FixtureBundle& fixture) {
             view.setViewport(centredOn(*fixture.document, 0.6));
             view.render();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FixtureBundle fixture(board());
        BoardCanvasView view;
        open(view, fixture, 0.26);
        paintView(view);
        ASSERT_EQ(view.renderer().itemLayers().size(), 12u);
        view.setViewport(centredOn(*fixture.document, 0.49));
        view.render();
        paintView(view);
        ASSERT_LT(view.renderer().itemLayers().size(), 12u);
        // After what comes between, and back out.
        const auto asFresh = [&] {
            BoardCanvasView fresh;
            fresh.resize(viewWidth, viewHeight);
            fresh.load(fixture.document.get(), fixture.assets);
            fresh.setViewport(view.viewport());
            fresh.render();
            EXPECT_EQ(layerIDs(view), layerIDs(fresh));
            EXPECT_EQ(view.stats().visibleItems, fresh.stats().visibleItems);
            const QImage frame = view.renderer().drawFrame(1, false);
            EXPECT_EQ(mismatch(frame, fresh.renderer().drawFrame(1, false)), 0);
            EXPECT_EQ(mismatch(frame, view.renderer().drawFrame(1, true)), 0);
        };
        if (c.between) {
            c.between(view, fixture);
            asFresh();
        }
        view.setViewport(centredOn(*fixture.document, 0.26));
        view.render();
        asFresh();
    }
}

// Shapes with a line of text just past the view's sides (within the margin
// a pass draws), its label legible at 0.12 and not at 0.1, within the same
// power of two: out of the pass at 0.1245 and back at 0.1, each shows its
// label as a fresh view there shows it.
TEST(CanvasLayoutZoom, ALayerBackInViewTakesTheLookOfTheZoomItComesBackAt)
{
    Board board;
    for (int i = 0; i < 8; ++i) // in view throughout
        board.items.push_back(shapeItem(90 + i, 19600 + 110 * i, 15000, 90, 90, 3, 0x3060C0 + i));
    for (const double side : {-1.0, 1.0}) {
        BoardItem item = shapeItem(side < 0 ? 100 : 101, 20000 + side * 6250, 15000, 20, 20, 3, 0xC03060);
        item.text = QStringLiteral("<p>Hi</p>");
        board.items.push_back(item);
    }
    const FixtureBundle fixture(std::move(board));
    const auto labelHidden = [](const BoardCanvasView& view, std::int64_t id) {
        return view.renderer().itemLayers().at(id)->label->hidden;
    };
    BoardCanvasView legible;
    open(legible, fixture, 0.12);
    BoardCanvasView fresh;
    open(fresh, fixture, 0.1);
    ASSERT_FALSE(labelHidden(legible, 100));
    ASSERT_TRUE(labelHidden(fresh, 100));

    BoardCanvasView view;
    open(view, fixture, 0.12);
    paintView(view);
    view.setViewport(centredOn(*fixture.document, 0.1245));
    view.render();
    ASSERT_FALSE(view.renderer().itemLayers().contains(100));
    ASSERT_FALSE(view.renderer().itemLayers().contains(101));
    view.setViewport(centredOn(*fixture.document, 0.1));
    view.render();
    ASSERT_EQ(layerIDs(view), layerIDs(fresh));
    EXPECT_TRUE(labelHidden(view, 100));
    EXPECT_TRUE(labelHidden(view, 101));
    EXPECT_EQ(mismatch(view.renderer().drawFrame(1, false), fresh.renderer().drawFrame(1, false)), 0);
}

// Shapes in two rows, all in view at 0.3; at 0.6, past the next power of
// two, only the middle of the board is. Back at 0.3, the layers that left
// the view at 0.6 come back as they were built at 0.25 (the same layers,
// no path built for them), and the view draws what a fresh one draws.
TEST(CanvasLayoutZoom, LayersThatLeftAcrossAPowerOfTwoComeBackAsTheyWereBuilt)
{
    Board board;
    for (int i = 0; i < 16; ++i)
        board.items.push_back(
            shapeItem(100 + i, (i % 8) * 500.0, (i / 8) * 400.0, 160, 100, i % 2 ? 3 : 4, 0x3060C0 + i));
    const FixtureBundle fixture(std::move(board));

    BoardCanvasView view;
    open(view, fixture, 0.3);
    paintView(view);
    ASSERT_EQ(view.renderer().itemLayers().size(), 16u);
    std::unordered_map<std::int64_t, const ItemLayer*> built;
    for (const auto& [id, layer] : view.renderer().itemLayers())
        built.emplace(id, layer.get());

    view.setViewport(centredOn(*fixture.document, 0.6));
    view.render();
    paintView(view);
    std::unordered_set<std::int64_t> stayed;
    for (const auto& [id, layer] : view.renderer().itemLayers())
        stayed.insert(id);
    ASSERT_GT(stayed.size(), 0u);
    ASSERT_LT(stayed.size(), 16u);

    const std::uint64_t paths = ItemLayer::pathBuildCount();
    view.setViewport(centredOn(*fixture.document, 0.3));
    view.render();
    paintView(view);
    ASSERT_EQ(view.renderer().itemLayers().size(), 16u);
    for (const auto& [id, layer] : view.renderer().itemLayers()) {
        if (!stayed.contains(id)) {
            EXPECT_EQ(layer.get(), built.at(id)) << id;
        }
    }
    // Only those that stayed in view are built again, at 0.25.
    EXPECT_EQ(ItemLayer::pathBuildCount() - paths, stayed.size());
    BoardCanvasView fresh;
    open(fresh, fixture, 0.3);
    for (const double ratio : {1.0, 2.0}) {
        const QImage frame = view.renderer().drawFrame(ratio, false);
        EXPECT_EQ(mismatch(frame, view.renderer().drawFrame(ratio, true)), 0) << ratio;
        EXPECT_EQ(mismatch(frame, fresh.renderer().drawFrame(ratio, false)), 0) << ratio;
    }
}

// A text item laid out at 0.12 whose label a zoom out to 0.1 hides as
// painted (too small to read there), and a zoom back shows: each time it
// covers another area, so that layer alone is measured again.
TEST(CanvasLayoutZoom, ALabelAZoomShowsOrHidesIsMeasuredAgain)
{
    Board board;
    BoardItem text = canvasItem(1, QStringLiteral("text"), 20300, 15100, 220, 80);
    text.text = QStringLiteral("<p>Some text that goes on for a while</p>");
    board.items.push_back(text);
    board.items.push_back(shapeItem(2, 20000, 15000, 160, 100, 3, 0x3060C0));
    const FixtureBundle fixture(std::move(board));

    BoardCanvasView view;
    open(view, fixture, 0.12);
    paintView(view);
    const ItemLayer& layer = *view.renderer().itemLayers().at(1);
    ASSERT_FALSE(layer.label->hidden);
    for (const double zoom : {0.1, 0.12}) {
        SCOPED_TRACE(zoom);
        const std::uint64_t measured = view.renderer().extentMeasureCount();
        view.setViewport(centredOn(*fixture.document, zoom));
        view.render();
        EXPECT_EQ(layer.label->hidden, zoom == 0.1);
        EXPECT_EQ(view.renderer().extentMeasureCount(), measured + 1);
    }
}

// A frame's body is built at the layout zoom like any other; its title is
// sized on screen, scaling with a frame under 120 points wide there and
// keeping 14 points on a wider one. Zoomed within a power of two, neither
// builds a path; the narrow frame stays as it stands, the wide one lays its
// title out again (and so is measured again), and both draw what a view
// opened at the zoom draws.
TEST(CanvasLayoutZoom, AFrameKeepsItsBodyAndItsTitleItsSizeOnScreen)
{
    Board board;
    for (const auto& [id, x, width] : {std::tuple{1, 20000.0, 200.0}, std::tuple{2, 21000.0, 2000.0}}) {
        BoardItem frame = canvasItem(id, QStringLiteral("frame"), x, 15000, width, 600);
        frame.text = QStringLiteral("<p>Plan for the quarter</p>");
        board.items.push_back(frame);
    }
    const FixtureBundle fixture(std::move(board));

    BoardCanvasView view;
    open(view, fixture, 0.26);
    paintView(view);
    for (const double zoom : {0.3, 0.37, 0.49, 0.28}) {
        SCOPED_TRACE(zoom);
        const std::uint64_t paths = ItemLayer::pathBuildCount();
        const std::uint64_t measured = view.renderer().extentMeasureCount();
        view.setViewport(centredOn(*fixture.document, zoom));
        view.render();
        EXPECT_EQ(ItemLayer::pathBuildCount(), paths);
        EXPECT_EQ(view.renderer().extentMeasureCount(), measured + 1);
        BoardCanvasView fresh;
        open(fresh, fixture, zoom);
        for (const double ratio : {1.0, 2.0}) {
            EXPECT_LT(mismatch(view.renderer().drawFrame(ratio, false), fresh.renderer().drawFrame(ratio, false)), 1e-5)
                << ratio;
        }
    }
}

// A picture cropped to a quarter of its width and height is decoded larger
// than its box needs on screen uncropped, at each zoom of a power of two
// (four times as large where the budget lets it grow there at once).
TEST(CanvasLayoutZoom, ACroppedPictureIsDecodedForWhatItsCropShowsAtEachZoom)
{
    Board board;
    BoardItem photo = canvasItem(1, QStringLiteral("image"), 20000, 15000, 400, 300);
    photo.image = ImageResource{QStringLiteral("photo1"), QStringLiteral("b1"), QStringLiteral("Photo"), 4000.0,
                                3000.0};
    photo.source = JSONObject{{"crop", JSONObject{{"x", 1000}, {"y", 750}, {"width", 1000}, {"height", 750}}}};
    board.items.push_back(photo);
    const FixtureBundle fixture(std::move(board));

    BoardCanvasView view;
    open(view, fixture, 0.26);
    for (const double zoom : {0.26, 0.49, 0.3}) {
        SCOPED_TRACE(zoom);
        view.setViewport(centredOn(*fixture.document, zoom));
        view.render();
        ASSERT_TRUE(waitForDecodes(view));
        view.render();
        const auto entry = view.renderer().imageCache().entry(QStringLiteral("photo1"));
        ASSERT_TRUE(entry && entry->isReady());
        const double onScreen = 400 * zoom * view.backingScale();
        const int decoded = std::max(entry->image.width(), entry->image.height());
        EXPECT_GT(decoded, BoardImageCache::levelFor(onScreen));
        if (zoom == 0.26) {
            EXPECT_EQ(decoded, BoardImageCache::levelFor(onScreen * 4));
        }
    }
}

// What the layers in view count (placeholders, missing pictures) after zooms
// within one power of two, with items leaving and entering the view on the
// way, is what a view opened at the last viewport counts.
TEST(CanvasLayoutZoom, AZoomWithinAPowerOfTwoCountsWhatAFreshViewCounts)
{
    const FixtureBundle fixture(fixtureBoard());
    const std::vector<std::vector<double>> rows{{0.26, 0.49, 0.3, 0.45}, {0.55, 0.99, 0.6}, {1.1, 1.9, 1.2}};
    for (const std::vector<double>& zooms : rows) {
        BoardCanvasView view;
        open(view, fixture, zooms.front());
        for (const double zoom : zooms) {
            SCOPED_TRACE(zoom);
            view.setViewport(centredOn(*fixture.document, zoom));
            view.render();
            BoardCanvasView fresh;
            open(fresh, fixture, zoom);
            EXPECT_EQ(view.stats().visibleItems, fresh.stats().visibleItems);
            EXPECT_EQ(view.stats().placeholderItems, fresh.stats().placeholderItems);
            EXPECT_EQ(view.stats().missingImages, fresh.stats().missingImages);
            EXPECT_EQ(layerIDs(view), layerIDs(fresh));
        }
    }
}

} // namespace
} // namespace zuvo::canvastest
