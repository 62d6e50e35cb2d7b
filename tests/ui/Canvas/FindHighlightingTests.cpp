/*
 * Checks how the matches of a search are outlined and brought into view. The kernel tests call
 * FindHighlights on a bare layout: an item gives a target box, boxes in view give outline paths,
 * and one box gives the viewport that centres it. The canvas tests drive the same rules through
 * setFind() on a shown view, reading the paths from the renderer's two find layers. They also
 * cover the open text edit, which is committed when a match is focused or the canvas is hidden,
 * and otherwise stays open.
 */
#include "ui/Canvas/FindHighlights.h"

#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/Layers/ShapeLayer.h"
#include "ui/Canvas/TextEditing/ItemTextEditor.h"
#include "core/Model/RichText/RichText.h"

#include "CanvasEditingSupport.h"
#include "ui/Canvas/CanvasRenderer.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using namespace editingtest;

void expectRect(const std::optional<Rect>& actual, const Rect& expected)
{
    // A failed ASSERT leaves only this helper, which is enough to keep the lines below from
    // reading an empty optional; the calling test goes on with its next check.
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->minX(), expected.minX(), 1e-9);
    EXPECT_NEAR(actual->minY(), expected.minY(), 1e-9);
    EXPECT_NEAR(actual->width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual->height(), expected.height(), 1e-9);
}

TEST(FindHighlightsKernel, TargetsItemsByTheirTurnedBoxAndConnectorsByTheirMidpoint)
{
    BoardItem turned = canvasItem(2, QStringLiteral("shape"), 500, 500, 200, 100);
    turned.rotation = 90;
    BoardItem tilted = canvasItem(3, QStringLiteral("shape"), 0, 0, 100, 100);
    tilted.rotation = 45;
    // Items are placed by their centre, so the sticker at (100, 100) covers (0, 0) to (200, 200).
    // The connector's midpoint is (100, 300), and its target is a fixed 80 × 24 box around that
    // point: 100 − 40 = 60 and 300 − 12 = 288.
    const CanvasLayout layout(board({canvasItem(1, QStringLiteral("sticker"), 100, 100, 200, 200), turned, tilted,
                                     freeConnector(4, {0, 300}, {200, 300})}));

    expectRect(FindHighlights::targetRect(layout, 1), Rect(0, 0, 200, 200));
    expectRect(FindHighlights::targetRect(layout, 2), Rect(450, 400, 100, 200));
    // A square turned by 45 degrees is bounded by its diagonal, 100·√2 on each side, still centred
    // on the item.
    const double side = 100 * std::sqrt(2.0);
    expectRect(FindHighlights::targetRect(layout, 3), Rect(-side / 2, -side / 2, side, side));
    expectRect(FindHighlights::targetRect(layout, 4), Rect(60, 288, 80, 24));
    EXPECT_FALSE(FindHighlights::targetRect(layout, 99).has_value());
}

TEST(FindHighlightsKernel, OutlinesMatchesInViewGrownByThreePointsAndTheCurrentOneApart)
{
    const CanvasLayout layout(board({canvasItem(1, QStringLiteral("sticker"), 100, 100, 200, 200),
                                     canvasItem(2, QStringLiteral("sticker"), 400, 100, 100, 100)}));
    const CanvasViewMapping mapping{Viewport{{0, 0}, 2}, Size{800, 600}};

    // Id 77 is not on the board and must add nothing. Item 2 covers world (350, 50) to (450, 150),
    // which is view (700, 100) to (900, 300) at zoom 2. The 3 points are added after scaling, so
    // outlines keep their margin at every zoom.
    const FindHighlights::Paths paths = FindHighlights::paths(layout, {1, 2, 77}, 2, mapping);
    // Item 1: world (0, 0)–(200, 200) at zoom 2, grown by 3 view points.
    EXPECT_EQ(paths.others.boundingRect(), QRectF(-3, -3, 406, 406));
    EXPECT_EQ(paths.current.boundingRect(), QRectF(697, 97, 206, 206));
    EXPECT_EQ(paths.others.elementCount(), 5); // one rectangle: the current match is not drawn twice
}

TEST(FindHighlightsKernel, OutlinesOnlyMatchesWithinOneUnitOfTheVisibleArea)
{
    // The view shows world x 0…800; the items' left edges lie beyond it.
    const CanvasLayout layout(board({canvasItem(1, QStringLiteral("sticker"), 850.5, 100, 100, 100),
                                     canvasItem(2, QStringLiteral("sticker"), 851.5, 100, 100, 100),
                                     canvasItem(3, QStringLiteral("sticker"), 5000, 100, 100, 100)}));
    const CanvasViewMapping mapping{Viewport{{0, 0}, 1}, Size{800, 600}};

    // The left edges are 800.5 and 801.5, on either side of the one-unit limit. The limit applies
    // to the item's own box: grown by 3 points, item 2's outline would reach back to 798.5, yet it
    // is left out.
    const FindHighlights::Paths within = FindHighlights::paths(layout, {1}, std::nullopt, mapping);
    EXPECT_FALSE(within.others.isEmpty());
    for (const std::int64_t id : {2, 3})
        EXPECT_TRUE(FindHighlights::paths(layout, {id}, std::nullopt, mapping).others.isEmpty()) << id;
}

TEST(FindHighlightsKernel, FocusCentresTheTargetAtTheZoomThatFitsItWithThirtyPercentPadding)
{
    struct Case {
        Rect target;
        // The padding is 30% of the shorter side, 600, taken from both ends. A 200 × 200 target
        // gets min(440 / 200, 240 / 200) = 1.2. The small one would get 12 and is held at 4; the
        // wide one would get 0.0044 and is held at 0.02.
        double zoom;
    };
    // 800 × 600: padding 180, available 440 × 240.
    for (const Case& c :
         {Case{Rect(100, 100, 200, 200), 1.2}, Case{Rect(0, 0, 20, 20), 4}, Case{Rect(0, 0, 100000, 10), 0.02}}) {
        const std::optional<Viewport> focused = FindHighlights::focusViewport(c.target, Size{800, 600});
        ASSERT_TRUE(focused.has_value());
        EXPECT_NEAR(focused->zoom, c.zoom, 1e-9);
        const Point centre = CanvasViewMapping{*focused, Size{800, 600}}.worldToView(c.target.center());
        EXPECT_NEAR(centre.x, 400, 1e-6);
        EXPECT_NEAR(centre.y, 300, 1e-6);
    }
    EXPECT_FALSE(FindHighlights::focusViewport(Rect(0, 0, 10, 10), Size{0, 600}).has_value());
}

// ---- On the canvas

struct FindCanvas {
    // The document is declared before the view, so it is built first and destroyed last, and the
    // pointer given to load() stays valid for the view's whole life. The viewport is set to a
    // known start because the tests compare exact view coordinates.
    explicit FindCanvas(std::vector<BoardItem> items) : doc(board(std::move(items)))
    {
        view.resize(800, 600);
        view.show();
        QApplication::setActiveWindow(&view);
        view.load(doc.get(), AssetStore());
        view.setViewport(Viewport{{0, 0}, 1});
        view.render();
    }
    RecordingDocument doc;
    BoardCanvasView view;
};

std::vector<BoardItem> findItems()
{
    // The note and the connector's midpoint are close enough to be seen together, while the small
    // text is far from both. Stepping between matches therefore has to move the view.
    BoardItem note = canvasItem(1, QStringLiteral("sticker"), 100, 100, 200, 200);
    note.text = QStringLiteral("<p>alpha</p>");
    BoardItem small = canvasItem(2, QStringLiteral("text"), 2000, 2000, 20, 20);
    small.text = QStringLiteral("<p>alpha</p>");
    return {note, small, freeConnector(3, {0, 300}, {200, 300})};
}

TEST(FindHighlighting, SteppingToAMatchCentresItAndOutlinesItInOrange)
{
    FindCanvas c(findItems());
    // The outlines are read below without a call to render(), so setFind() itself must bring them
    // up to date after moving the view.
    c.view.setFind({1, 2, 3}, 1);
    EXPECT_EQ(c.view.find().current, 1);
    // A 200 × 200 note in 800 × 600 is shown at zoom 1.2, centred.
    EXPECT_NEAR(c.view.viewport().zoom, 1.2, 1e-9);
    const Point centre = c.view.mapping().worldToView(Point{100, 100});
    EXPECT_NEAR(centre.x, 400, 1e-9);
    EXPECT_NEAR(centre.y, 300, 1e-9);
    EXPECT_EQ(c.view.renderer().currentFindLayer().path.boundingRect(), QRectF(280 - 3, 180 - 3, 240 + 6, 240 + 6));
    // The connector is in view (yellow); the small text far away is not.
    const QRectF others = c.view.renderer().findLayer().path.boundingRect();
    const QPointF box = c.view.mapping().toQt(Point{100 - 40, 300 - 12});
    EXPECT_NEAR(others.left(), box.x() - 3, 1e-9);
    EXPECT_NEAR(others.width(), 80 * 1.2 + 6, 1e-9);
    EXPECT_NEAR(others.height(), 24 * 1.2 + 6, 1e-9);

    // A small item is not zoomed in beyond 4.
    c.view.setFind({1, 2, 3}, 2);
    EXPECT_EQ(c.view.viewport().zoom, 4);
    EXPECT_TRUE(c.view.renderer().findLayer().path.isEmpty()); // nothing else is in view at that spot
    EXPECT_FALSE(c.view.renderer().currentFindLayer().path.isEmpty());
}

TEST(FindHighlighting, AnEmptyResultClearsTheOutlinesAndTheCurrentMatch)
{
    FindCanvas c(findItems());
    // A current match is set first, so that the last call has both a stored match and drawn
    // outlines to clear.
    c.view.setFind({1, 3}, 1);
    c.view.setFind({1, 3}, std::nullopt); // no current given: the stored one stays
    EXPECT_EQ(c.view.find().current, 1);
    c.view.setFind({}, std::nullopt);
    EXPECT_EQ(c.view.find(), BoardCanvasView::FindState{});
    EXPECT_TRUE(c.view.renderer().findLayer().path.isEmpty());
    EXPECT_TRUE(c.view.renderer().currentFindLayer().path.isEmpty());
}

TEST(FindHighlighting, OutlinesFollowTheViewAndSkipDeletedMatches)
{
    FindCanvas c(findItems());
    // With no current match given or stored, the view stays put and item 1 is outlined among the
    // others; 99 has no item. Moving the origin to −100 then shifts the outline right by 100, from
    // −3 to 97.
    c.view.setFind({1, 99}, std::nullopt);
    EXPECT_EQ(c.view.renderer().findLayer().path.boundingRect(), QRectF(-3, -3, 206, 206));
    c.view.setViewport(Viewport{{-100, 0}, 1});
    c.view.render();
    EXPECT_EQ(c.view.renderer().findLayer().path.boundingRect(), QRectF(97, -3, 206, 206));
    // deleteSelection() acts on the selection, so the item is selected first. The find state still
    // lists id 1 afterwards, and the next render has to skip it.
    c.doc->setSelection({1});
    c.doc->deleteSelection();
    c.view.render();
    EXPECT_TRUE(c.view.renderer().findLayer().path.isEmpty());
}

TEST(FindHighlighting, FocusingAMatchCommitsAnOpenEdit)
{
    FindCanvas c(findItems());
    c.view.beginTextEditing(1);
    ASSERT_NE(c.view.textEditor(), nullptr);
    QTest::keyClicks(c.view.textEditor(), QStringLiteral("!"));
    // Going to match 2 moves the view away from the note being edited, so the typed text must
    // reach the document before the editor closes.
    c.view.setFind({1, 2}, 2);
    EXPECT_EQ(c.view.textEditor(), nullptr);
    EXPECT_EQ(RichText::plainText(*c.doc->item(1)->text), QStringLiteral("alpha!"));

    // Results that leave the view where it is keep the edit open.
    c.view.beginTextEditing(2);
    c.view.setFind({1, 2}, std::nullopt);
    EXPECT_NE(c.view.textEditor(), nullptr);
    // So do results that name a new current match without revealing it (an
    // edit of the board): it is marked where it is.
    const Viewport before = c.view.viewport();
    // The last argument turns revealing off. The view is still at match 2, far from match 1, so an
    // unwanted jump would show in the viewport comparison.
    c.view.setFind({1, 2}, 1, false);
    EXPECT_NE(c.view.textEditor(), nullptr);
    EXPECT_EQ(c.view.find().current, 1);
    EXPECT_EQ(c.view.viewport(), before);
}

TEST(FindHighlighting, HidingTheCanvasCommitsAnOpenEditAndShowingItTakesTheKeyboard)
{
    // The canvas inside a board window, beside the window's other views.
    RecordingDocument doc(board(findItems()));
    QWidget window;
    window.resize(800, 600);
    // The window owns the view as its child and is declared after the document, so both are gone
    // before the document is destroyed.
    auto* view = new BoardCanvasView(&window);
    view->resize(800, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    view->load(doc.get(), AssetStore());

    view->beginTextEditing(1);
    ASSERT_NE(view->textEditor(), nullptr);
    QTest::keyClicks(view->textEditor(), QStringLiteral("?"));
    view->setActive(false);
    EXPECT_EQ(view->textEditor(), nullptr);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(RichText::plainText(*doc->item(1)->text), QStringLiteral("alpha?"));
    // Keyboard focus needs an active window, which is why the window was activated above.
    view->setActive(true);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->hasFocus());
}

} // namespace
} // namespace zuvo
