// The ids a pan brings into view and takes out of it, found from the strips
// between two views: the same ids, and the same statistics and picture, as a
// view opened at the same place on the same board.
#include "CanvasEditingSupport.h"
#include "CanvasHarness.h"

#include "ui/Canvas/CanvasTestSupport.h"

#include "core/Document/Layout/DocumentGeometry.h"
#include "ui/Canvas/Render/PanCulling.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace zuvo::canvastest {
namespace {

// What a query of the whole view draws: the ids whose box meets it, but not
// connectors whose path passes beside it.
std::vector<std::int64_t> drawnByQuery(const CullingIndex& index, const ConnectorPathMap& paths, const Rect& view)
{
    std::vector<std::int64_t> ids = index.query(view);
    std::erase_if(ids, [&](std::int64_t id) {
        const auto path = paths.find(id);
        return path != paths.end() && !connectorMeetsRect(path->second, view);
    });
    return ids;
}

TEST(PanCulling, FollowsAWalkOfPansAsAQueryOfEachView)
{
    std::mt19937 dice(11);
    std::uniform_real_distribution<double> place(-4000, 4000), extent(0, 300), unit(0, 1);
    std::vector<std::pair<std::int64_t, Rect>> entries;
    ConnectorPathMap paths;
    std::int64_t id = 1;
    for (; id <= 2500; ++id)
        entries.push_back({id, Rect{{place(dice), place(dice)}, {extent(dice), extent(dice)}}});
    // Long connectors, diagonals among them, whose boxes cover many views
    // their paths miss.
    for (; id <= 2700; ++id) {
        std::vector<Point> path{{place(dice), place(dice)}, {place(dice), place(dice)}};
        if (id % 3 == 0)
            path.insert(path.begin() + 1, Point{place(dice), place(dice)});
        entries.push_back({id, connectorBoundingBox(path)});
        paths.insert_or_assign(id, std::move(path));
    }
    // Boxes whose edges the walk's views land on exactly.
    entries.push_back({id++, Rect{{300, -100}, {50, 50}}});
    entries.push_back({id++, Rect{{-400, 500}, {0, 0}}});
    CullingIndex index(entries, 256);

    Rect view{{-700, -400}, {1000, 900}};
    std::vector<std::int64_t> shown = drawnByQuery(index, paths, view);
    std::vector<std::int64_t> spare;
    int jumps = 0, changes = 0;
    for (int step = 0; step < 400; ++step) {
        Rect next = view;
        const double roll = unit(dice);
        if (roll < 0.05) {
            next.origin = {place(dice), place(dice)}; // a jump, most often past the view
        } else if (roll < 0.1) {
            next.origin = {300 - next.size.width, -50}; // the right edge on a box's left one
        } else {
            next.origin.x += (unit(dice) - 0.5) * 160;
            next.origin.y += (unit(dice) - 0.5) * 90;
        }
        std::optional<PanChange> change = panChange(index, paths, view, next, shown);
        if (!change) {
            ++jumps;
            change = idChange(shown, drawnByQuery(index, paths, next));
        }
        changes += int(change->entering.size() + change->leaving.size());
        applyChange(shown, *change, spare);
        std::swap(shown, spare);
        view = next;
        ASSERT_EQ(shown, drawnByQuery(index, paths, view)) << "step " << step;
    }
    EXPECT_GT(jumps, 0);
    EXPECT_GT(changes, 1000);
}

TEST(PanCulling, TheChangeOfAListIsWhatEntersAndLeaves)
{
    const std::vector<std::int64_t> before{1, 3, 5, 7}, after{2, 3, 7, 8, 9};
    const PanChange change = idChange(before, after);
    EXPECT_EQ(change, (PanChange{{2, 8, 9}, {1, 5}}));
    std::vector<std::int64_t> out{42}; // what it held before is dropped
    applyChange(before, change, out);
    EXPECT_EQ(out, after);
    applyChange({}, PanChange{{4}, {}}, out);
    EXPECT_EQ(out, (std::vector<std::int64_t>{4}));
}

TEST(PanCulling, ViewsThatAreNotFiniteOrApartAreLeftToAWholeQuery)
{
    CullingIndex index({{1, Rect{{0, 0}, {10, 10}}}}, 256);
    const Rect view{{0, 0}, {100, 100}};
    EXPECT_FALSE(panChange(index, {}, view, Rect{{200, 0}, {100, 100}}, {1}));
    EXPECT_FALSE(panChange(index, {}, view, Rect::null(), {1}));
    EXPECT_FALSE(panChange(index, {}, Rect{{qInf(), 0}, {100, 100}}, view, {}));
    EXPECT_EQ(panChange(index, {}, view, Rect{{5, 5}, {100, 100}}, {1}), PanChange{});
    EXPECT_EQ(panChange(index, {}, view, Rect{{20, 0}, {100, 100}}, {1}), (PanChange{{}, {1}}));
}

// Notes, pictures without files and unknown widgets (placeholders, the
// pictures counted missing) and long connectors across the board.
std::vector<BoardItem> mixedItems()
{
    std::mt19937 dice(3);
    std::uniform_real_distribution<double> place(-3000, 3000);
    std::vector<BoardItem> items;
    std::int64_t id = 1;
    for (int i = 0; i < 400; ++i, ++id) {
        if (i % 9 == 0) {
            BoardItem picture = canvasItem(id, QStringLiteral("image"), place(dice), place(dice), 120, 90);
            picture.image = ImageResource{
                QStringLiteral("missing%1").arg(id), {}, QStringLiteral("Lost"), 800.0, 600.0};
            items.push_back(std::move(picture));
        } else if (i % 13 == 0) {
            items.push_back(canvasItem(id, QStringLiteral("some_future_widget"), place(dice), place(dice)));
        } else {
            items.push_back(noteAt(id, place(dice), place(dice)));
        }
    }
    for (int i = 0; i < 40; ++i, ++id)
        items.push_back(test::freeConnector(id, {place(dice), place(dice)}, {place(dice), place(dice)}));
    return items;
}

TEST(CanvasPanCulling, ARandomPanShowsWhatAViewOpenedThereShows)
{
    CanvasHarness panned(mixedItems(), Viewport{{-500, -400}, 0.37});
    std::mt19937 dice(5);
    std::uniform_real_distribution<double> unit(0, 1);
    Viewport viewport = panned.view.viewport();
    for (int step = 0; step < 60; ++step) {
        // Mostly small steps back and forth, now and then a jump past the view.
        const double reach = unit(dice) < 0.1 ? 6000 : 300;
        viewport.origin.x += (unit(dice) - 0.5) * reach;
        viewport.origin.y += (unit(dice) - 0.5) * reach;
        panned.view.setViewport(viewport);
        panned.view.render();

        BoardCanvasView fresh;
        fresh.resize(panned.view.width(), panned.view.height());
        fresh.load(&panned.doc(), AssetStore{});
        fresh.setViewport(viewport);
        fresh.render();
        ASSERT_EQ(layerIDs(panned.view), layerIDs(fresh)) << "step " << step;
        ASSERT_EQ(panned.view.stats(), fresh.stats()) << "step " << step;
        if (step % 10 == 0) {
            EXPECT_LE(mismatch(panned.view.renderer().drawFrame(1, false), fresh.renderer().drawFrame(1, true)), 0.001)
                << "step " << step;
        }
    }
    EXPECT_GT(panned.view.stats().missingImages, 0);
    EXPECT_GT(panned.view.stats().placeholderItems, panned.view.stats().missingImages);
}

} // namespace
} // namespace zuvo::canvastest
