// The fixture board drawn offscreen: what each kind of item looks like and what
// the statistics say about it.
#include "ui/Canvas/CanvasFixtureBoard.h"
#include "ui/Canvas/CanvasTestSupport.h"

#include "ui/Canvas/Scene/CanvasColors.h"
#include "ui/Canvas/Kanban/KanbanContentLayer.h"
#include "ui/Canvas/Layers/ConnectorLayer.h"
#include "ui/Canvas/Text/StickyTextFit.h"
#include "ui/Canvas/Text/TextLayer.h"
#include "ui/Canvas/CanvasRenderer.h"

#include <gtest/gtest.h>

namespace zuvo::canvastest {
namespace {

class CanvasFixtureRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(1400, 900);
        view.load(fixture.document.get(), fixture.assets);
        ASSERT_TRUE(waitForDecodes(view));
        view.render();
        image = paintView(view);
    }

    const ItemLayout& layoutOf(std::int64_t id) const { return fixture.document->layout().layouts.at(id); }
    QColor at(Point world) const { return colorAtWorld(view, image, world); }
    // A point of an item's box given as fractions of its size.
    Point inBox(std::int64_t id, double fx, double fy) const
    {
        const ItemLayout& l = layoutOf(id);
        return {l.center.x + (fx - 0.5) * l.size.width, l.center.y + (fy - 0.5) * l.size.height};
    }

    FixtureBundle fixture;
    BoardCanvasView view;
    QImage image;
};

TEST_F(CanvasFixtureRender, FitsTheBoardAndCountsWhatItShows)
{
    EXPECT_FALSE(view.needsFit());
    const Rect content = fixture.document->layout().bounds();
    const Viewport expected = Viewport::fit(content, Size{1400, 900}, 48);
    EXPECT_EQ(view.viewport(), expected);

    const auto total = static_cast<std::int64_t>(fixture.document->board().items.size());
    // Everything is in view; the unknown kind and the picture without a file are
    // placeholders, and only the latter lacks its picture.
    EXPECT_EQ(view.stats(), (BoardCanvasView::Stats{expected.zoom, total, total, 2, 1}));
}

TEST_F(CanvasFixtureRender, PaintsTheGreyBackgroundAndEachFillAtItsCentre)
{
    // The empty corner is the grey background, crossed only by thin grid lines.
    int grey = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            grey += near(image.pixelColor(x, y), CanvasColors::background(), 1) ? 1 : 0;
    EXPECT_GT(grey, 40 * 40 * 3 / 4);

    EXPECT_TRUE(near(at(inBox(ids::rectangle, 0.5, 0.5)), QColor(255, 0, 0)));
    EXPECT_TRUE(near(at(inBox(ids::ellipse, 0.5, 0.5)), QColor(0, 192, 0)));
    EXPECT_TRUE(near(at(inBox(ids::cloud, 0.5, 0.5)), QColor(0, 0, 255)));
    EXPECT_TRUE(near(at(inBox(ids::text, 0.5, 0.9)), QColor(255, 192, 224)));
    // The ellipse leaves its box's corners to the background.
    EXPECT_TRUE(near(at(inBox(ids::ellipse, 0.03, 0.05)), CanvasColors::background(), 4));
}

TEST_F(CanvasFixtureRender, DrawsTheNoteAboveTheFrameListedAfterIt)
{
    const QColor yellow = QColor::fromRgbF(1, 0.95f, 0.55f);
    EXPECT_TRUE(near(at(inBox(ids::note, 0.5, 0.85)), yellow)) << at(inBox(ids::note, 0.5, 0.85)).name().toStdString();
    EXPECT_TRUE(near(at(inBox(ids::frame, 0.9, 0.9)), QColor(255, 255, 255), 4));
    EXPECT_LT(view.renderer().itemLayers().at(ids::frame)->zValue, view.renderer().itemLayers().at(ids::note)->zValue);
}

TEST_F(CanvasFixtureRender, FillsTheCloudWhereItsLobesOverlap)
{
    // Points inside the outline where lobes and the centre ellipse overlap: a
    // fill rule that cancels overlaps would leave holes there.
    for (const auto& [fx, fy] : {std::pair{0.3, 0.35}, {0.7, 0.35}, {0.3, 0.65}, {0.7, 0.65}, {0.5, 0.25}, {0.5, 0.75}})
        EXPECT_TRUE(near(at(inBox(ids::cloud, fx, fy)), QColor(0, 0, 255))) << fx << ", " << fy;
}

TEST_F(CanvasFixtureRender, ShowsThePhotoUprightFromItsCappedDecode)
{
    const auto entry = view.renderer().imageCache().entry(QStringLiteral("photo1"));
    ASSERT_TRUE(entry && entry->isReady());
    // Decoded upright (4 : 3, not 3 : 4) at the first level covering its box on screen.
    const ItemLayer& layer = *view.renderer().itemLayers().at(ids::photo);
    const double onScreen = std::max(layer.bounds.width(), layer.bounds.height()) * view.backingScale();
    const int level = BoardImageCache::levelFor(onScreen);
    EXPECT_EQ(entry->image.size(), QSize(level, level * 3 / 4));
    EXPECT_EQ(layer.contents.size(), entry->image.size());
    EXPECT_FALSE(layer.content.isPlaceholder);
    EXPECT_TRUE(near(at(inBox(ids::photo, 0.5, 0.2)), QColor(255, 0, 0), 24));
    EXPECT_TRUE(near(at(inBox(ids::photo, 0.5, 0.8)), QColor(0, 0, 255), 24));
}

TEST_F(CanvasFixtureRender, DrawsPlaceholdersForTheUnknownKindAndTheMissingPicture)
{
    const ItemLayer& unknown = *view.renderer().itemLayers().at(ids::unknown);
    EXPECT_TRUE(unknown.content.isPlaceholder);
    EXPECT_EQ(unknown.content.text, QStringLiteral("widget_foo"));
    EXPECT_FALSE(unknown.label->hidden);
    EXPECT_EQ(unknown.shape->dashPattern, (QVector<double>{6, 4}));
    EXPECT_TRUE(near(at(inBox(ids::unknown, 0.1, 0.15)), QColor::fromRgbF(0.92f, 0.92f, 0.94f), 3));

    const ItemLayer& missing = *view.renderer().itemLayers().at(ids::missingPhoto);
    EXPECT_TRUE(missing.content.isPlaceholder);
    EXPECT_EQ(missing.content.text, QStringLiteral("Lost picture"));
    EXPECT_EQ(missing.progressBar, nullptr);
}

TEST_F(CanvasFixtureRender, DrawsTheConnectorWithItsHeadAndTheTableAndKanban)
{
    const ConnectorLayer& connector = *view.renderer().connectorLayers().at(ids::connector);
    EXPECT_FALSE(connector.line->path.isEmpty());
    EXPECT_FALSE(connector.heads->path.isEmpty()); // the filled head at the end
    // The head sits at the ellipse's left edge, where the connector ends.
    const QRectF head = layerToView(view, connector).mapRect(connector.heads->path.boundingRect());
    const Point end = view.mapping().worldToView(inBox(ids::ellipse, 0, 0.5));
    EXPECT_NEAR(head.right(), end.x, 1.5);

    for (const BoardItem& item : fixture.document->board().items) {
        if (item.kind == ItemKind::gridText) {
            EXPECT_TRUE(view.renderer().itemLayers().contains(item.id)) << item.id;
        }
    }
    EXPECT_TRUE(view.renderer().itemLayers().contains(ids::table));

    const ItemLayer& kanban = *view.renderer().itemLayers().at(ids::kanban);
    ASSERT_NE(kanban.kanbanLayer, nullptr);
    EXPECT_FALSE(kanban.kanbanLayer->hidden);
    EXPECT_TRUE(kanban.label->hidden);
    EXPECT_TRUE(kanban.shape->path.isEmpty());
}

TEST_F(CanvasFixtureRender, GivesTheNoteTheSizeTheFittingSearchChooses)
{
    const ItemLayer& note = *view.renderer().itemLayers().at(ids::note);
    const ItemLayer::Content& content = note.content;
    const double fitted = StickyTextFit::fitFontSize({content.layout, content.style, content.text, content.runs});
    EXPECT_EQ(note.textPoints, fitted);
    EXPECT_GT(fitted, content.style.fontSize); // a self-sizing note with two words grows its text
    EXPECT_EQ(note.label->string().formats.first().format.font().pointSizeF(), fitted);
}

} // namespace
} // namespace zuvo::canvastest
