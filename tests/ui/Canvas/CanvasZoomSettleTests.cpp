// The sharp frame that ends a zoom gesture over a large board: its pass
// fits the notes' text and builds the bodies on worker threads, and draws
// what a view opened at that viewport draws, also when a pan or a second
// gesture follows it; the layers it drops are let go after its frame. The
// zooms of the keyboard and the zoom bar are previewed and settle the same way.
#include "CanvasEditingFixture.h"
#include "CanvasHarness.h"

#include "support/EventWait.h"
#include "support/TempDir.h"
#include "ui/Canvas/CanvasFixtureBoard.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/CanvasTestSupport.h"
#include "ui/Canvas/DecodeGate.h"
#include "ui/Canvas/Text/StickyFitCache.h"
#include "ui/Canvas/Text/StickyTextFit.h"
#include "ui/Canvas/Render/ZoomPreview.h"

#include <QBuffer>
#include <QTest>
#include <QThreadPool>

#include <functional>

#include <gtest/gtest.h>

namespace zuvo::canvastest {
namespace {

// 3,600 notes 100 points wide, 660 apart: at fit their text is too small to
// read, and a few notches in, every note in view shows it.
std::vector<BoardItem> spreadNotes()
{
    std::vector<BoardItem> items;
    constexpr int side = 60;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            const std::int64_t id = row * side + column + 1;
            BoardItem note = noteAt(id, column * 660.0, row * 660.0);
            note.text = QStringLiteral("<p>%1 %2</p>")
                            .arg(id % 3 ? QStringLiteral("plan") : QStringLiteral("a longer word list for"))
                            .arg(id);
            items.push_back(std::move(note));
        }
    return items;
}

// Ctrl+wheel notches at the view's centre, then the wait for the zoom to settle.
void zoomGesture(BoardCanvasView& view, int notches)
{
    for (int notch = 0; notch < notches; ++notch)
        wheel(view, {500, 400}, {0, 120}, {}, Qt::ControlModifier);
    EXPECT_TRUE(view.renderer().isPreviewingZoom());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.renderer().isPreviewingZoom(); }, 10000));
}

// The settled frame against a view opened at its viewport.
void expectFreshViewMatches(BoardCanvasView& view, const char* step)
{
    SCOPED_TRACE(step);
    CanvasHarness fresh(spreadNotes(), view.viewport());
    const QImage settled = view.renderer().drawFrame(1, false);
    const QImage opened = fresh.view.renderer().drawFrame(1, false);
    EXPECT_EQ(mismatch(settled, opened), 0);
    EXPECT_TRUE(settled == opened);
    EXPECT_EQ(mismatch(settled, view.renderer().drawFrame(1, true)), 0);
}

TEST(CanvasZoomSettle, SettledFramesEqualAViewOpenedAtTheirViewport)
{
    CanvasHarness h(spreadNotes());
    h.view.zoomToFit();
    paintView(h.view);
    const auto fitsAtFit = h.view.renderer().stickyFits().fitCount();

    zoomGesture(h.view, 3);
    EXPECT_GT(h.view.renderer().stickyFits().fitCount(), fitsAtFit + 1500); // the notes in view, fitted
    expectFreshViewMatches(h.view, "the first gesture");

    // A pan from there draws its strips from where the settled layers stand.
    Viewport panned = h.view.viewport();
    panned.origin = panned.origin + Point{37, -23} * (1 / panned.zoom);
    h.view.setViewport(panned);
    h.view.render();
    EXPECT_EQ(mismatch(h.view.renderer().drawFrame(1, false), h.view.renderer().drawFrame(1, true)), 0);

    // A second gesture, from the settled pass's picture, further in.
    zoomGesture(h.view, 5);
    expectFreshViewMatches(h.view, "the second gesture");
}

// Ctrl+= and Ctrl+- and the zoom bar's steps and presets (which zoom the
// view by a factor), and the fit of Ctrl+0 and the zoom bar's fit button,
// show the scaled picture first, like a wheel notch, and settle on what a
// view opened at their viewport draws.
TEST(CanvasZoomSettle, KeyAndZoomBarZoomsArePreviewedThenSettle)
{
    struct Case {
        const char* name;
        std::function<void(BoardCanvasView&)> zoom;
    };
    const std::vector<Case> cases{
        {"Ctrl+=", [](BoardCanvasView& view) { keyPress(view, Qt::Key_Equal, Qt::ControlModifier); }},
        {"Ctrl+-", [](BoardCanvasView& view) { keyPress(view, Qt::Key_Minus, Qt::ControlModifier); }},
        {"a preset", [](BoardCanvasView& view) { view.zoom(0.5 / view.viewport().zoom); }},
        {"Ctrl+0", [](BoardCanvasView& view) { keyPress(view, Qt::Key_0, Qt::ControlModifier); }},
        {"the fit button", [](BoardCanvasView& view) { view.zoomToFit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasHarness h(spreadNotes());
        h.view.zoomToFit();
        Viewport start = h.view.viewport(); // in from fit, the least zoom, so that both ways zoom
        start.zoom *= 1.3;
        h.view.setViewport(start);
        h.view.render();
        paintView(h.view);
        const std::uint64_t passes = h.view.renderer().renderPassCount();
        const double before = h.view.viewport().zoom;
        c.zoom(h.view);
        EXPECT_NE(h.view.viewport().zoom, before);
        EXPECT_TRUE(h.view.renderer().isPreviewingZoom());
        EXPECT_EQ(h.view.renderer().renderPassCount(), passes); // no pass before the first frame
        ASSERT_TRUE(QTest::qWaitFor([&] { return !h.view.renderer().isPreviewingZoom(); }, 10000));
        expectFreshViewMatches(h.view, c.name);
    }
}

// A notch settles as soon as its preview has been drawn; a notch that comes
// after the settle's pass but before its frame shows its own preview instead
// of the repaint, and settles in turn.
TEST(CanvasZoomSettle, ANotchSettlesOnceItsPreviewIsDrawnAndTheNextDropsItsRepaint)
{
    CanvasHarness h(spreadNotes());
    h.view.zoomToFit();
    paintView(h.view);
    const CanvasRenderer& renderer = h.view.renderer();
    const std::uint64_t passes = renderer.renderPassCount();
    wheel(h.view, {500, 400}, {0, 120}, {}, Qt::ControlModifier);
    ASSERT_TRUE(renderer.isPreviewingZoom());
    EXPECT_EQ(renderer.zoomPreview().settleDelay(), ZoomPreview::settleMilliseconds); // no frame yet
    paintView(h.view);
    EXPECT_EQ(renderer.zoomPreview().settleDelay(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return renderer.renderPassCount() > passes; }, 5000));
    EXPECT_FALSE(renderer.isPreviewingZoom());

    wheel(h.view, {500, 400}, {0, 120}, {}, Qt::ControlModifier);
    ASSERT_TRUE(renderer.isPreviewingZoom());
    paintView(h.view);
    EXPECT_EQ(renderer.lastCachePaint(), CanvasRenderer::CachePaint{}); // the cache as it was, scaled
    ASSERT_TRUE(QTest::qWaitFor([&] { return !renderer.isPreviewingZoom(); }, 5000));
    expectFreshViewMatches(h.view, "after the dropped repaint");
}

// A lone notch settles at once, which repaints the cache at its zoom; when
// more notches follow it in a series and come back to the zoom before it, the
// picture from before it comes back at once, moved, with only what changed
// since drawn again. Ending elsewhere, or after an edit, draws the cache afresh
// once the series pauses;
// either way the kept picture is let go when the series ends, or soon after
// a notch that no series follows.
TEST(CanvasZoomSettle, ASeriesBackToTheZoomBeforeALoneNotchTakesBackItsPicture)
{
    using Step = std::function<void(CanvasHarness&)>;
    const auto notch = [](QPointF at, int direction) -> Step {
        return [=](CanvasHarness& h) { wheel(h.view, at, {0, 120 * direction}, {}, Qt::ControlModifier); };
    };
    const Step pan = [](CanvasHarness& h) { wheel(h.view, {500, 400}, {0, 120}); };
    const Step edit = [](CanvasHarness& h) { ASSERT_TRUE(h.doc().moveItems({1830}, false, {200, 130})); };
    struct Case {
        const char* name;
        std::vector<Step> series; // after the lone notch in at (500, 400)
        bool whole;               // the settled frame repaints the whole cache
        bool atOnce;              // the last notch settles once its preview is drawn
        bool edited = false;
    };
    const std::vector<Case> cases{
        {"back out about another point",
         {notch({511, 402}, 1), notch({490, 420}, -1), notch({503, 397}, -1)},
         false,
         true},
        {"back to the lone notch's zoom", {notch({520, 380}, 1), notch({520, 380}, -1)}, false, false},
        {"further in", {notch({500, 400}, 1), notch({500, 400}, 1)}, true, false},
        {"a pan, then back out", {pan, notch({480, 410}, -1)}, false, true},
        {"an edit, then back out", {edit, notch({500, 400}, -1)}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasHarness h(spreadNotes());
        h.view.zoomToFit();
        paintView(h.view);
        CanvasRenderer& renderer = h.view.renderer();
        std::int64_t now = 1000; // the series as the clock sees it, however slow the machine
        renderer.setZoomClock([&] { return now; });
        const std::uint64_t passes = renderer.renderPassCount();
        notch({500, 400}, 1)(h);
        paintView(h.view);
        ASSERT_TRUE(QTest::qWaitFor([&] { return renderer.renderPassCount() > passes; }, 5000));
        EXPECT_TRUE(renderer.holdsReturnPicture());
        paintView(h.view);
        EXPECT_TRUE(renderer.lastCachePaint().whole); // drawn at the notch's zoom
        for (const Step& step : c.series) {
            now += 30;
            step(h);
            paintView(h.view);
        }
        EXPECT_EQ(renderer.zoomPreview().settleDelay(), c.atOnce ? 0 : ZoomPreview::settleMilliseconds);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !renderer.isPreviewingZoom(); }, 5000));
        EXPECT_FALSE(renderer.holdsReturnPicture());
        paintView(h.view);
        EXPECT_EQ(renderer.lastCachePaint().whole, c.whole);
        if (c.edited)
            EXPECT_EQ(mismatch(renderer.drawFrame(1, false), renderer.drawFrame(1, true)), 0);
        else
            expectFreshViewMatches(h.view, c.name);
    }

    // A lone notch that no series follows gives its kept picture back once
    // the clock has passed the series' gap, and not before, however long
    // the machine takes to get there.
    CanvasHarness h(spreadNotes());
    h.view.zoomToFit();
    paintView(h.view);
    CanvasRenderer& renderer = h.view.renderer();
    std::int64_t now = 1000;
    renderer.setZoomClock([&] { return now; });
    wheel(h.view, {500, 400}, {0, 120}, {}, Qt::ControlModifier);
    paintView(h.view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !renderer.isPreviewingZoom(); }, 5000));
    paintView(h.view);
    now += ZoomPreview::seriesMilliseconds - 1;
    test::runEventsFor(2 * ZoomPreview::seriesMilliseconds); // however often the expiry wakes meanwhile
    EXPECT_TRUE(renderer.holdsReturnPicture());
    now += 1;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !renderer.holdsReturnPicture(); }, 5000));
}

// A lone notch in at (500, 400) on the view at fit, settled (its picture
// from before kept); the steps after it are paced by `now`.
void settleALoneNotch(CanvasHarness& h, const std::int64_t& now)
{
    h.view.zoomToFit();
    paintView(h.view);
    CanvasRenderer& renderer = h.view.renderer();
    renderer.setZoomClock([&now] { return now; });
    const std::uint64_t passes = renderer.renderPassCount();
    wheel(h.view, {500, 400}, {0, 120}, {}, Qt::ControlModifier);
    paintView(h.view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return renderer.renderPassCount() > passes; }, 5000));
    paintView(h.view);
    ASSERT_TRUE(renderer.holdsReturnPicture());
}

// A step of a series that waits for the series to pause runs its settle's
// pass at once and has the repaint at its zoom painted meanwhile, while
// the frames still show the preview; the settle shows that repaint, with
// what changed during the pause drawn over it, and a step during the pause
// cancels it for one at the step's own zoom.
TEST(CanvasZoomSettle, APausingSeriesHasItsRepaintPaintedAheadOfItsSettle)
{
    struct Case {
        const char* name;
        std::function<void(CanvasHarness&)> duringPause;
        bool edited = false;
    };
    const std::vector<Case> cases{
        {"nothing", [](CanvasHarness&) {}},
        {"an edit",
         [](CanvasHarness& h) {
             ASSERT_TRUE(h.doc().moveItems({1830}, false, {200, 130}));
         },
         true},
        {"another notch",
         [](CanvasHarness& h) {
             wheel(h.view, {520, 380}, {0, 120}, {}, Qt::ControlModifier);
             paintView(h.view);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t now = 1000;
        CanvasHarness h(spreadNotes());
        settleALoneNotch(h, now);
        CanvasRenderer& renderer = h.view.renderer();
        now += 30; // a step that continues its series
        wheel(h.view, {500, 400}, {0, 120}, {}, Qt::ControlModifier);
        paintView(h.view);
        ASSERT_EQ(renderer.zoomPreview().settleDelay(), ZoomPreview::settleMilliseconds);
        const std::uint64_t passes = renderer.renderPassCount();
        // The pass run ahead, queued once the preview was drawn; no timer is
        // let in, so that the settle waits however slow the machine.
        QCoreApplication::sendPostedEvents();
        ASSERT_GT(renderer.renderPassCount(), passes);
        EXPECT_TRUE(renderer.isPreviewingZoom()); // the pass ran ahead of the settle
        now += 30;
        c.duringPause(h);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !renderer.isPreviewingZoom(); }, 5000));
        paintView(h.view);
        if (c.edited)
            EXPECT_EQ(mismatch(renderer.drawFrame(1, false), renderer.drawFrame(1, true)), 0);
        else
            expectFreshViewMatches(h.view, c.name);
    }
}

// A series that goes several powers of two in from a lone notch and comes
// back to the zoom before it takes the picture kept from before that notch
// back as it was, with nothing to draw again: the layers it shows stood
// aside while the series was away, though passes ran at every step.
TEST(CanvasZoomSettle, ASeriesBackFromFarAwayTakesBackItsPictureWhole)
{
    std::int64_t now = 1000;
    CanvasHarness h(spreadNotes());
    settleALoneNotch(h, now);
    CanvasRenderer& renderer = h.view.renderer();
    const double before = CanvasRenderer::layoutZoom(h.view.viewport().zoom);
    const auto notch = [&](int direction) {
        wheel(h.view, {500, 400}, {0, 120 * direction}, {}, Qt::ControlModifier);
        paintView(h.view);
        // The pass run ahead of the step's settle (queued once its preview
        // is drawn), with no timer let in: the series goes on.
        QCoreApplication::sendPostedEvents();
    };
    for (int step = 0; step < 12; ++step) {
        now += 30;
        notch(1);
    }
    EXPECT_GE(CanvasRenderer::layoutZoom(h.view.viewport().zoom), 4 * before);
    for (int step = 0; step < 13; ++step) {
        now += 30;
        notch(-1);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !renderer.isPreviewingZoom(); }, 5000));
    paintView(h.view);
    EXPECT_FALSE(renderer.lastCachePaint().whole);
    EXPECT_TRUE(renderer.lastCachePaint().rects.empty()) << renderer.lastCachePaint().rects.size();
    expectFreshViewMatches(h.view, "back at fit");
}

// The fit after a series that went several powers of two in from fit finds
// the layers of the zoom the series began at as they were, not made again.
TEST(CanvasZoomSettle, TheFitAfterASeriesFarInFindsTheLayersItBeganWith)
{
    std::int64_t now = 1000;
    CanvasHarness h(spreadNotes());
    h.view.zoomToFit();
    paintView(h.view);
    CanvasRenderer& renderer = h.view.renderer();
    const std::int64_t corner = 1; // a note at the board's corner: out of view once zoomed in
    ASSERT_TRUE(renderer.itemLayers().contains(corner));
    // Held here, so that no layer made later can take its place in memory.
    const std::shared_ptr<ItemLayer> atFit = renderer.itemLayers().at(corner);
    settleALoneNotch(h, now);
    const double before = CanvasRenderer::layoutZoom(h.view.viewport().zoom);
    for (int step = 0; step < 12; ++step) {
        now += 30;
        wheel(h.view, {500, 400}, {0, 120}, {}, Qt::ControlModifier);
        paintView(h.view);
        QCoreApplication::sendPostedEvents(); // the pass run ahead, no settle timer
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !renderer.isPreviewingZoom(); }, 5000));
    paintView(h.view);
    EXPECT_GE(CanvasRenderer::layoutZoom(h.view.viewport().zoom), 4 * before);
    EXPECT_FALSE(renderer.itemLayers().contains(corner));
    now += 1000;
    h.view.zoomToFit();
    paintView(h.view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !renderer.isPreviewingZoom(); }, 5000));
    ASSERT_TRUE(renderer.itemLayers().contains(corner));
    EXPECT_EQ(renderer.itemLayers().at(corner), atFit);
    expectFreshViewMatches(h.view, "back at fit");
}

// Pictures that arrive after the lone notch has kept the picture from before
// it are drawn into that picture when the series takes it back.
TEST(CanvasZoomSettle, PicturesArrivingDuringTheSeriesAreDrawnIntoThePictureTakenBack)
{
    test::TempDir dir;
    QImage photo(320, 240, QImage::Format_RGB32);
    photo.fill(QColor(30, 140, 90));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "jpeg"));
    Board board;
    board.items = spreadNotes();
    for (int i = 0; i < 4; ++i) {
        const QString id = QStringLiteral("photo%1").arg(i);
        dir.write(QStringLiteral("B.zuvo/assets/%1.jpg").arg(id), jpeg);
        BoardItem item = test::canvasItem(5000 + i, QStringLiteral("image"), 17000 + i * 1800, 18000, 1600, 1200);
        item.image = ImageResource{id, {}, id, {}, {}};
        board.items.push_back(item);
    }
    BoardDocument document(board, dir.file(QStringLiteral("B.zuvo")), BoardDocument::Writer{});
    BoardCanvasView view;
    view.resize(1000, 800);
    DecodeGate decodes; // the pictures come back once the lone notch has kept its picture
    view.load(&document, AssetStore(dir.file(QStringLiteral("B.zuvo/assets"))));
    view.zoomToFit();
    paintView(view);
    ASSERT_EQ(view.stats().placeholderItems, 4); // decoding still

    CanvasRenderer& renderer = view.renderer();
    std::int64_t now = 1000;
    renderer.setZoomClock([&] { return now; });
    const std::uint64_t passes = renderer.renderPassCount();
    wheel(view, {500, 400}, {0, 120}, {}, Qt::ControlModifier);
    paintView(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return renderer.renderPassCount() > passes; }, 5000));
    ASSERT_TRUE(renderer.holdsReturnPicture());
    EXPECT_EQ(view.stats().placeholderItems, 4);
    decodes.open();
    ASSERT_TRUE(test::waitUntil([&] { return view.stats().placeholderItems == 0; }));
    ASSERT_FALSE(decodes.timedOut());
    ASSERT_TRUE(renderer.holdsReturnPicture()); // the series goes on
    paintView(view);
    now += 30;
    wheel(view, {500, 400}, {0, -120}, {}, Qt::ControlModifier);
    paintView(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !renderer.isPreviewingZoom(); }, 5000));
    paintView(view);
    EXPECT_FALSE(renderer.lastCachePaint().whole);
    EXPECT_EQ(view.stats().placeholderItems, 0);
    EXPECT_EQ(mismatch(renderer.drawFrame(1, false), renderer.drawFrame(1, true)), 0);
}

TEST(CanvasZoomSettle, NotesFittedTogetherTakeTheSizesFittedOneByOne)
{
    CanvasHarness h(spreadNotes());
    h.view.zoomToFit();
    paintView(h.view);
    zoomGesture(h.view, 3);

    StickyFitCache fits = h.view.renderer().stickyFits();
    const auto measured = fits.fitCount();
    int compared = 0;
    for (const auto& [id, layer] : h.view.renderer().itemLayers()) {
        const ItemLayer::Content& content = layer->content;
        const StickyTextFit::Content fitted{content.layout, content.style, content.text, content.runs};
        if (id % 7 != 0 || !fits.holds(id, fitted))
            continue;
        EXPECT_EQ(fits.fontSize(id, fitted), StickyTextFit::fitFontSize(fitted)) << id;
        ++compared;
    }
    EXPECT_GT(compared, 200);
    EXPECT_EQ(fits.fitCount(), measured); // every size came from the cache
}

TEST(CanvasZoomSettle, LayersAZoomDropsAreLetGoAfterItsFrame)
{
    const auto zoomIn = [](BoardCanvasView& view) {
        Viewport in = view.viewport();
        in.zoom *= 4;
        view.setViewport(in);
        view.render();
    };
    CanvasHarness h(spreadNotes());
    h.view.show();
    h.view.zoomToFit();
    paintView(h.view);
    const std::size_t atFit = h.view.renderer().itemLayers().size();
    zoomIn(h.view);
    const std::size_t dropped = atFit - h.view.renderer().itemLayers().size();
    ASSERT_GT(dropped, 1000u);
    // Out of the tree at once, and drawn by nothing: the frame is the board as it stands.
    EXPECT_EQ(h.view.renderer().retiredLayerCount(), dropped);
    EXPECT_EQ(h.view.renderer().boardLayer().children().size(), h.view.renderer().itemLayers().size());
    EXPECT_EQ(mismatch(h.view.renderer().drawFrame(1, false), h.view.renderer().drawFrame(1, true)), 0);
    paintView(h.view);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.view.renderer().retiredLayerCount() == 0; }, 5000));

    // Pans park the layers that leave; the next zoom lets those go after its frame too.
    for (int pan = 0; pan < 3; ++pan) {
        Viewport moved = h.view.viewport();
        moved.origin.x += 500 / moved.zoom;
        h.view.setViewport(moved);
        h.view.render();
        paintView(h.view);
    }
    const std::size_t before = h.view.renderer().itemLayers().size();
    zoomIn(h.view);
    EXPECT_GT(h.view.renderer().retiredLayerCount(), before - h.view.renderer().itemLayers().size());
    paintView(h.view);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.view.renderer().retiredLayerCount() == 0; }, 5000));

    // A shown view whose frames do not come lets them go a moment later.
    h.view.setUpdatesEnabled(false);
    zoomIn(h.view);
    EXPECT_GT(h.view.renderer().retiredLayerCount(), 0u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.view.renderer().retiredLayerCount() == 0; }, 5000));
    h.view.setUpdatesEnabled(true);

    // A view that shows no frames keeps none.
    CanvasHarness hidden(spreadNotes());
    hidden.view.zoomToFit();
    zoomIn(hidden.view);
    EXPECT_EQ(hidden.view.renderer().retiredLayerCount(), 0u);
}

} // namespace
} // namespace zuvo::canvastest
