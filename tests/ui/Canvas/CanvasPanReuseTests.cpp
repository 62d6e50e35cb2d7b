// What a pan and a zoom gesture keep from frame to frame: the culling window's
// answers (the culling index's own), the layers of items that leave the view
// and come back, and a zoom that settles back at the zoom its picture was
// drawn at moving the picture by whole pixels instead of drawing it again.
#include "CanvasHarness.h"

#include "ui/Canvas/CanvasFixtureBoard.h"
#include "ui/Canvas/CanvasTestSupport.h"

#include "core/Document/Layout/CullingIndex.h"
#include "ui/Canvas/Render/CullingWindow.h"
#include "ui/Canvas/Layers/ConnectorLayer.h"
#include "ui/Canvas/Layers/ParkedItemLayers.h"
#include "ui/Canvas/Render/ZoomPreview.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace zuvo::canvastest {
namespace {

TEST(CullingWindow, AnswersAsTheIndexDoesAcrossPansEditsAndJumps)
{
    // Boxes of every size, some touching the views' edges exactly.
    std::mt19937 dice(7);
    std::uniform_real_distribution<double> place(-3000, 3000), extent(0, 400);
    std::vector<std::pair<std::int64_t, Rect>> entries;
    for (std::int64_t id = 1; id <= 3000; ++id)
        entries.push_back({id, Rect{{place(dice), place(dice)}, {extent(dice), extent(dice)}}});
    entries.push_back({3001, Rect{{100, 0}, {0, 0}}});        // a point on an edge of the first view
    entries.push_back({3002, Rect{{-900, -50}, {-100, 50}}}); // unstandardised, touching the left edge
    CullingIndex index(entries, 256);
    CullingWindow window;

    struct Step {
        Rect view;
        std::int64_t revision;
        bool edit; // the index changes before the step
    };
    const Step steps[] = {
        {{{-800, -600}, {900, 700}}, 1, false},
        {{{-790, -597}, {900, 700}}, 1, false}, // a pan inside the window
        {{{-700, -560}, {900, 700}}, 1, false},
        {{{-800, -600}, {900, 700}}, 1, true}, // an item moved: a new revision
        {{{-800, -600}, {900, 700}}, 2, false},
        {{{2000, 1800}, {900, 700}}, 2, false},   // a jump out of the window
        {{{-800, -600}, {1800, 1400}}, 2, false}, // a larger view
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        if (steps[i].edit)
            index.update(10, Rect{{-700, -500}, {50, 50}});
        const std::int64_t revision = steps[i].edit ? steps[i].revision + 1 : steps[i].revision;
        std::vector<std::int64_t> crossing;
        const std::vector<std::int64_t> ids = window.query(index, revision, steps[i].view, &crossing);
        EXPECT_EQ(ids, index.query(steps[i].view)) << "step " << i;
        // Those whose box does not lie inside the view.
        const Rect view = steps[i].view.standardized();
        std::vector<std::int64_t> outside;
        for (const std::int64_t id : ids) {
            const Rect box = index.bounds(id)->standardized();
            if (box.minX() < view.minX() || box.maxX() > view.maxX() || box.minY() < view.minY()
                || box.maxY() > view.maxY())
                outside.push_back(id);
        }
        EXPECT_EQ(crossing, outside) << "step " << i;
        EXPECT_LT(crossing.size(), ids.size()) << "step " << i;
    }
}

TEST(CullingWindow, APanWithinTheWindowLeavesTheIndexAlone)
{
    std::vector<std::pair<std::int64_t, Rect>> entries;
    for (std::int64_t id = 1; id <= 400; ++id)
        entries.push_back({id, Rect{{double(id % 20) * 150, double(id / 20) * 150}, {100, 100}}});
    CullingIndex index(entries, 256);
    CullingWindow window;
    Rect view{{0, 0}, {1000, 800}};
    window.query(index, 1, view);
    for (int step = 0; step < 10; ++step) {
        view.origin.x += 30;
        view.origin.y += 20;
        EXPECT_EQ(window.query(index, 1, view), index.query(view));
    }
    EXPECT_EQ(window.indexQueryCount(), 1u);
    // Another revision, or an id added without one, asks the index again.
    window.query(index, 2, view);
    EXPECT_EQ(window.indexQueryCount(), 2u);
    index.insert(999, Rect{{400, 300}, {10, 10}});
    const auto ids = window.query(index, 2, view);
    EXPECT_EQ(window.indexQueryCount(), 3u);
    EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), 999));
}

// A row of notes 150 points apart in a 1000-point-wide view.
std::vector<BoardItem> rowOfNotes(int count)
{
    std::vector<BoardItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back(noteAt(i + 1, i * 150.0, 100));
    return items;
}

TEST(CanvasPanReuse, AnItemBackInViewTakesBackItsLayer)
{
    CanvasHarness h(rowOfNotes(12));
    paintView(h.view);
    const ItemLayer* first = h.view.renderer().itemLayers().at(1).get();
    h.view.setViewport({{600, 0}, 1}); // note 1 leaves the view
    h.view.render();
    paintView(h.view);
    ASSERT_FALSE(h.view.renderer().itemLayers().contains(1));
    const auto paths = ItemLayer::pathBuildCount();
    h.view.setViewport({{0, 0}, 1});
    h.view.render();
    ASSERT_TRUE(h.view.renderer().itemLayers().contains(1));
    EXPECT_EQ(h.view.renderer().itemLayers().at(1).get(), first);
    EXPECT_EQ(ItemLayer::pathBuildCount(), paths); // nothing built again
    // It is drawn where it stands now.
    const QImage shown = paintView(h.view);
    EXPECT_LT(mismatch(shown, h.view.renderer().drawFrame(1, true), true), 0.001);
}

TEST(CanvasPanReuse, AConnectorBackInViewTakesBackItsLayer)
{
    std::vector<BoardItem> items = rowOfNotes(12);
    items.push_back(connectorBetween(100, 1, 2));
    CanvasHarness h(std::move(items));
    paintView(h.view);
    const ConnectorLayer* first = h.view.renderer().connectorLayers().at(100).get();
    h.view.setViewport({{900, 0}, 1}); // the connector leaves the view
    h.view.render();
    ASSERT_FALSE(h.view.renderer().connectorLayers().contains(100));
    const auto builds = h.view.renderer().connectorPathBuildCount();
    h.view.setViewport({{0, 0}, 1});
    h.view.render();
    ASSERT_TRUE(h.view.renderer().connectorLayers().contains(100));
    EXPECT_EQ(h.view.renderer().connectorLayers().at(100).get(), first);
    EXPECT_EQ(h.view.renderer().connectorPathBuildCount(), builds); // nothing built again
    EXPECT_LT(mismatch(paintView(h.view), h.view.renderer().drawFrame(1, true), true), 0.001);
    // An edit while away: the connector comes back built afresh for the board as it is.
    h.view.setViewport({{900, 0}, 1});
    h.view.render();
    ASSERT_TRUE(h.doc().moveItems({2}, false, {0, 200}));
    h.view.render();
    h.view.setViewport({{0, 0}, 1});
    h.view.render();
    EXPECT_GT(h.view.renderer().connectorPathBuildCount(), builds);
    EXPECT_LT(mismatch(paintView(h.view), h.view.renderer().drawFrame(1, true), true), 0.001);
}

TEST(CanvasPanReuse, AChangeWhileAwayIsShownOnReturn)
{
    // Edits and zooms between leaving and returning: the item comes back as it
    // now is, in a layer made for the current zoom.
    const auto cases = {0, 1};
    for (const int change : cases) {
        CanvasHarness h(rowOfNotes(12));
        paintView(h.view);
        h.view.setViewport({{600, 0}, 1});
        h.view.render();
        if (change == 0) {
            ASSERT_TRUE(h.doc().setText(1, QStringLiteral("<p>Changed</p>")));
            h.view.render();
            h.view.setViewport({{0, 0}, 1});
        } else {
            h.view.setViewport({{600, 0}, 0.5});
            h.view.render();
            h.view.setViewport({{0, 0}, 0.5});
        }
        h.view.render();
        ASSERT_TRUE(h.view.renderer().itemLayers().contains(1)) << change;
        const ItemLayer& layer = *h.view.renderer().itemLayers().at(1);
        if (change == 0)
            EXPECT_EQ(layer.content.text, QStringLiteral("Changed"));
        else
            EXPECT_EQ(layer.bounds.width(), h.doc().layout().layouts.at(1).size.width * 0.5);
        EXPECT_LT(mismatch(paintView(h.view), h.view.renderer().drawFrame(1, true), true), 0.001) << change;
    }
}

TEST(ParkedItemLayers, PastItsCapacityTheLayersThatLeftFirstGo)
{
    ParkedItemLayers park;
    park.setCapacity(10); // never below the minimum
    const auto capacity = std::int64_t(ParkedItemLayers::minimumCapacity);
    ASSERT_EQ(park.capacity(), ParkedItemLayers::minimumCapacity);
    for (std::int64_t id = 1; id <= capacity + 10; ++id)
        park.park(id, std::make_shared<ItemLayer>());
    EXPECT_EQ(park.size(), std::size_t(capacity));
    EXPECT_EQ(park.take(10), nullptr);
    EXPECT_NE(park.take(11), nullptr);
    EXPECT_NE(park.take(capacity + 10), nullptr);
    // One taken back and parked again is the newest: the next to go is the
    // oldest of the others.
    park.park(11, std::make_shared<ItemLayer>());
    park.park(capacity + 20, std::make_shared<ItemLayer>());
    park.park(capacity + 21, std::make_shared<ItemLayer>());
    EXPECT_EQ(park.size(), std::size_t(capacity));
    EXPECT_EQ(park.take(12), nullptr);
    EXPECT_NE(park.take(11), nullptr);
    // A larger capacity keeps more.
    park.setCapacity(2 * capacity);
    for (std::int64_t id = 1; id <= 2 * capacity; ++id)
        park.park(10 * capacity + id, std::make_shared<ItemLayer>());
    EXPECT_EQ(park.size(), std::size_t(2 * capacity));
    EXPECT_NE(park.take(10 * capacity + 1), nullptr);
    // Layers holding a picture are not parked.
    auto picture = std::make_shared<ItemLayer>();
    picture->content.image = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    park.park(1, picture);
    EXPECT_EQ(park.take(1), nullptr);
}

TEST(ZoomPreview, ASettledZoomBackAtTheDrawnZoomStandsOnItsPixels)
{
    const Viewport drawn{{100, 50}, 0.5};
    struct Case {
        Viewport shown;
        double ratio;
        Viewport expected;
    };
    const Case cases[] = {
        // 0.3 and 0.6 device pixels off: back onto the picture's pixels.
        {{{100.6, 49.4}, 0.5}, 1, {{100, 50}, 0.5}},
        {{{103.4, 50}, 0.5}, 1, {{104, 50}, 0.5}},
        {{{100.2, 50}, 0.5}, 2, {{100, 50}, 0.5}},
        {{{100.6, 50}, 0.5}, 2, {{100.5 + 0.5, 50}, 0.5}},
        // A zoom a rounding away from the drawn one counts as it.
        {{{100, 50}, 0.5 * (1 + 1e-13)}, 1, {{100, 50}, 0.5}},
        // Another zoom, or no picture yet: as shown.
        {{{100.6, 49.4}, 0.6}, 1, {{100.6, 49.4}, 0.6}},
        {{{100.6, 49.4}, 0.5}, 0, {{100.6, 49.4}, 0.5}},
    };
    for (const Case& c : cases) {
        const Viewport settled = ZoomPreview::settledViewport(c.shown, drawn, c.ratio);
        EXPECT_NEAR(settled.origin.x, c.expected.origin.x, 1e-9) << c.shown.origin.x << " " << c.ratio;
        EXPECT_NEAR(settled.origin.y, c.expected.origin.y, 1e-9) << c.shown.origin.y << " " << c.ratio;
        EXPECT_EQ(settled.zoom, c.expected.zoom) << c.shown.zoom;
    }
}

TEST(ZoomPreview, AGestureBackToTheDrawnZoomMovesThePicture)
{
    // 1,600 notes: zoom steps are previewed. In and back out about another
    // point leaves the zoom where it was and the origin a little off.
    std::vector<BoardItem> items;
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < 40; ++column)
            items.push_back(noteAt(row * 40 + column + 1, column * 120.0, row * 120.0));
    CanvasHarness h(std::move(items));
    h.view.zoomToFit();
    paintView(h.view);
    const Viewport fit = h.view.viewport();
    for (const QPointF at : {QPointF(500, 400), QPointF(503, 397)})
        wheel(h.view, at, {0, 120}, {}, Qt::ControlModifier);
    for (const QPointF at : {QPointF(511, 402), QPointF(490, 420)})
        wheel(h.view, at, {0, -120}, {}, Qt::ControlModifier);
    ASSERT_TRUE(h.view.renderer().isPreviewingZoom());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.view.renderer().isPreviewingZoom(); }, 5000));
    EXPECT_EQ(h.view.viewport().zoom, fit.zoom);
    const QImage shown = paintView(h.view);
    EXPECT_FALSE(h.view.renderer().lastCachePaint().whole); // moved, with strips drawn
    EXPECT_LT(mismatch(shown, h.view.renderer().drawFrame(1, true), true), 0.001);
}

} // namespace
} // namespace zuvo::canvastest
