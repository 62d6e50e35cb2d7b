// A repaint of the board cache painted in bands, several threads at once,
// draws exactly what drawing every layer afresh on one thread draws: every
// kind of item, at several zooms and device ratios, and items that lie
// across the bands' edges (a tall note of wrapped text, a dashed line, a
// long diagonal with a caption, a kanban).
#include "CanvasHarness.h"
#include "ui/Canvas/CanvasFixtureBoard.h"
#include "ui/Canvas/CanvasTestSupport.h"

#include "support/BoardBuilders.h"
#include "ui/Canvas/Render/CanvasPaintThread.h"
#include "ui/Canvas/CanvasRenderer.h"

#include <gtest/gtest.h>

namespace zuvo::canvastest {
namespace {

// The whole cache drawn afresh, in bands, against direct drawing.
void expectBandsDrawWhatDirectDrawingDraws(BoardCanvasView& view, double ratio)
{
    SCOPED_TRACE(ratio);
    const QImage cached = view.renderer().drawFrame(ratio, false);
    ASSERT_TRUE(view.renderer().lastCachePaint().whole);
    EXPECT_GT(view.renderer().lastCachePaint().bands, 1u);
    const QImage direct = view.renderer().drawFrame(ratio, true);
    ASSERT_EQ(cached.size(), direct.size());
    EXPECT_EQ(differingPixels(cached, direct, 0), 0);
}

TEST(CanvasBandedPaint, EveryKindOfItemDrawsInBandsWhatDirectDrawingDraws)
{
    if (CanvasPaintThread::threadCount() < 2)
        GTEST_SKIP() << "one painting thread: nothing is painted in bands";
    const FixtureBundle fixture;
    // Zooms at which the photo is drawn small enough to be painted off this thread.
    for (const double zoom : {0.2, 0.35, 0.5}) {
        SCOPED_TRACE(zoom);
        BoardCanvasView view;
        fixture.showIn(view, zoom);
        ASSERT_TRUE(waitForDecodes(view));
        view.render();
        expectBandsDrawWhatDirectDrawingDraws(view, 1);
        if (zoom < 0.35)
            expectBandsDrawWhatDirectDrawingDraws(view, 2);
    }
}

TEST(CanvasBandedPaint, ItemsAcrossTheBandsEdgesDrawAsDirectDrawingDraws)
{
    if (CanvasPaintThread::threadCount() < 2)
        GTEST_SKIP() << "one painting thread: nothing is painted in bands";
    std::vector<BoardItem> items;
    BoardItem tall = noteAt(1, 150, 400, 260, 760);
    QString words;
    for (int i = 0; i < 120; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    tall.text = QStringLiteral("<p>%1</p>").arg(words);
    items.push_back(tall);
    BoardItem dashed = freeConnector(2, Point{400, 10}, Point{420, 790});
    dashed.style = JSONObject{{"lc", 0x202020}, {"ls", 2}};
    items.push_back(dashed);
    items.push_back(
        freeConnector(3, Point{450, 790}, Point{980, 15}, test::captionList(QStringLiteral("<p>across</p>"))));
    BoardItem text = canvasItem(4, QStringLiteral("text"), 700, 400, 200, 700);
    text.text = QStringLiteral("<p>%1</p>").arg(words);
    items.push_back(text);
    for (int i = 0; i < 12; ++i)
        items.push_back(shapeItem(10 + i, 560, 30 + i * 64, 90, 40, 3 + i % 5, 0x3060C0)); // on and off the edges
    KanbanContent widget;
    KanbanContent::Card card;
    card.title = QStringLiteral("Straddle");
    widget.columns.push_back({QStringLiteral("To do"), {card, card, card}});
    const Size natural = KanbanLayout::make(widget).size;
    BoardItem kanban = canvasItem(30, QStringLiteral("kanban"), 860, 400, natural.width, natural.height);
    kanban.source = JSONObject{{"kanban", widget.jsonValue()}};
    items.push_back(kanban);

    CanvasHarness h(std::move(items));
    for (const double ratio : {1.0, 2.0})
        expectBandsDrawWhatDirectDrawingDraws(h.view, ratio);
    // At another zoom, every layer built afresh.
    h.view.setViewport(Viewport{{-200, -150}, 0.7});
    h.view.render();
    for (const double ratio : {1.0, 2.0})
        expectBandsDrawWhatDirectDrawingDraws(h.view, ratio);
}

} // namespace
} // namespace zuvo::canvastest
