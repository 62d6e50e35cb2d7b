/*
 * Drives the canvas's creation tools, first through the free functions that map a tool to an item
 * kind, a letter to a tool and a dragged band to a preview path, then through a whole view. The
 * view tests build a CanvasHarness, choose a tool on its controller and send press, drag and
 * release to the view. They read the outcome from the document, the controller's tool and the
 * renderer's overlay layers. The order matters: the tool is set before the press, and the overlays
 * are read before the release, which empties them.
 */
#include "CanvasHarness.h"

#include "ui/Canvas/Editing/CreationPreview.h"
#include "core/Document/Editing/ItemCreation.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/CanvasPointerGestures.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using namespace canvastest;

// ---- Tool vocabulary and preview

TEST(CanvasToolCreationTests, EachCreationToolMakesItsKind)
{
    // The cloud passed here must leave no trace in the result: the shape argument counts only for
    // the shape tool.
    EXPECT_EQ(creationKind(CanvasTool::frame, ShapeKind::cloud), NewItemKind::makeFrame());
    EXPECT_EQ(creationKind(CanvasTool::sticker, ShapeKind::cloud), NewItemKind::makeSticker());
    EXPECT_EQ(creationKind(CanvasTool::text, ShapeKind::cloud), NewItemKind::makeText());
    EXPECT_EQ(creationKind(CanvasTool::shape, ShapeKind::diamond), NewItemKind::makeShape(ShapeKind::diamond));
    // Tools that make no item of a kind give an empty optional, so callers have to test the result
    // before dereferencing it.
    EXPECT_FALSE(creationKind(CanvasTool::select, ShapeKind::rectangle));
    EXPECT_FALSE(creationKind(CanvasTool::connector, ShapeKind::rectangle));
}

TEST(CanvasToolCreationTests, ShortcutLetters)
{
    struct Case {
        const char* typed;
        std::optional<CanvasTool> tool;
    };
    // A shortcut matches one exact lower-case letter; a doubled letter, an empty string and a
    // capital all give no tool.
    for (const Case& c :
         {Case{"v", CanvasTool::select}, Case{"f", CanvasTool::frame}, Case{"n", CanvasTool::sticker},
          Case{"t", CanvasTool::text}, Case{"s", CanvasTool::shape}, Case{"l", CanvasTool::connector},
          Case{"x", std::nullopt}, Case{"ss", std::nullopt}, Case{"", std::nullopt}, Case{"S", std::nullopt}})
        EXPECT_EQ(toolForShortcut(QString::fromLatin1(c.typed)), c.tool) << c.typed;
}

TEST(CanvasToolCreationTests, PreviewIsTheSpannedRectangleOrALine)
{
    // View points are (world − origin) × zoom: (150, 90) becomes (50 × 2, 40 × 2) = (100, 80), and
    // (120, 60) becomes (40, 20). The band runs up and to the left, so the rectangle must come out
    // normalized, with a size of 60 × 60.
    const CanvasViewMapping map{Viewport{{100, 50}, 2}, Size{800, 600}};
    const ToolCreation band{{150, 90}, {120, 60}};
    const QPainterPath rect = creationPreviewPath(band, false, map);
    EXPECT_EQ(rect.boundingRect(), QRectF(40, 20, 60, 60));
    const QPainterPath line = creationPreviewPath(band, true, map);
    ASSERT_EQ(line.elementCount(), 2);
    // The line, unlike the rectangle, keeps its direction: it starts at the pressed point even
    // though that is the lower right end.
    EXPECT_EQ(QPointF(line.elementAt(0)), QPointF(100, 80));
    EXPECT_EQ(QPointF(line.elementAt(1)), QPointF(40, 20));
}

// ---- The view

struct MadeItem {
    // What one click is expected to make. The stored size is compared separately from the scale,
    // so zoom shows up in the scale alone.
    QString kind;
    Size storedSize;
    double scale;
    bool opensEditor;
};

TEST(CanvasToolsTests, AClickWithEachToolMakesADefaultItemAndReturnsToSelect)
{
    struct Case {
        CanvasTool tool;
        ShapeKind shape;
        MadeItem made;
    };
    for (const Case& c : {Case{CanvasTool::frame, ShapeKind::rectangle, {"frame", {1600, 900}, 1, false}},
                          Case{CanvasTool::sticker, ShapeKind::rectangle, {"sticker", {200, 200}, 0.5, true}},
                          Case{CanvasTool::text, ShapeKind::rectangle, {"text", {320, 40}, 0.5, true}},
                          Case{CanvasTool::shape, ShapeKind::diamond, {"shape", {160, 160}, 0.5, true}}}) {
        // A fresh harness for each case keeps the counts below independent: one note to begin
        // with, and no undo steps from an earlier tool.
        CanvasHarness h({noteAt(1, 100, 100)}, Viewport{{0, 0}, 2});
        h.controller.setShape(c.shape);
        h.controller.setTool(c.tool);
        // At zoom 2 the other items get the scale 1 / 2 = 0.5. The frame is clicked at zoom 0.5,
        // where the same rule would give 2, yet its expected scale stays 1.
        if (c.tool == CanvasTool::frame)
            h.view.setViewport(Viewport{{0, 0}, 0.5});
        press(h.view, {500, 400});
        release(h.view, {500, 400});
        ASSERT_EQ(h.doc().board().items.size(), 2u) << c.made.kind.toStdString();
        // A new item is appended, so it is the last one; the assertion on the count comes first
        // because it also rules out reading the note instead.
        const BoardItem& made = h.doc().board().items.back();
        EXPECT_EQ(made.kindName(), c.made.kind);
        EXPECT_EQ(made.size, (ItemSize{c.made.storedSize.width, c.made.storedSize.height}));
        EXPECT_DOUBLE_EQ(made.scale, c.made.scale);
        // The dereference holds because all four tools in the table have a creation kind; a row
        // for select or connector would break it.
        EXPECT_EQ(made.style, defaultItemStyle(*creationKind(c.tool, c.shape)));
        EXPECT_EQ(h.doc().selection(), (IDSet{made.id}));
        EXPECT_EQ(h.controller.tool(), CanvasTool::select);
        EXPECT_EQ(h.view.textEditor() != nullptr, c.made.opensEditor) << c.made.kind.toStdString();
        EXPECT_TRUE(h.view.renderer().marqueeLayer().path.isEmpty());
        // Item, selection and opened editor together cost the user a single undo step.
        EXPECT_EQ(h.undoCount(), 1u);
    }
}

TEST(CanvasToolsTests, ADragSizesTheItemAndShowsThePreview)
{
    CanvasHarness h({});
    h.controller.setTool(CanvasTool::sticker);
    press(h.view, {300, 100});
    EXPECT_TRUE(h.view.renderer().marqueeLayer().path.isEmpty()); // nothing is drawn before the first drag
    drag(h.view, {0, 0});
    EXPECT_EQ(h.view.renderer().marqueeLayer().path.boundingRect(), QRectF(0, 0, 300, 100));
    release(h.view, {0, 0});
    ASSERT_EQ(h.doc().board().items.size(), 1u);
    // The band is 300 × 100, but a sticker is square and takes the longer side, 300. The square
    // grows from the band's top-left corner (0, 0), not from the pressed point, which puts its
    // centre at (150, 150).
    EXPECT_EQ(h.center(0), (Point{150, 150}));
    EXPECT_EQ(h.doc().layout().layouts.at(0).size, (Size{300, 300}));
}

TEST(CanvasToolsTests, APressWithACreationToolIgnoresTheItemUnderIt)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    // Cleared first, so that the empty selection checked after the press can only mean that the
    // press selected nothing.
    h.doc().setSelection({});
    h.controller.setTool(CanvasTool::sticker);
    press(h.view, {100, 100});
    EXPECT_TRUE(std::holds_alternative<BoardCanvasView::Interaction::Create>(h.view.gestures().interaction()));
    EXPECT_TRUE(h.doc().selection().empty());
    release(h.view, {100, 100});
    EXPECT_EQ(h.doc().board().items.size(), 2u);
}

TEST(CanvasToolsTests, AConnectorAttachesWhereItIsDroppedWithTheOutlineMeanwhile)
{
    CanvasHarness h({canvasItem(1, QStringLiteral("shape"), 500, 300, 100, 100)});
    h.controller.setTool(CanvasTool::connector);
    press(h.view, {100, 100});
    drag(h.view, {300, 300});
    // The first drag point is away from the shape, so nothing is outlined; the second reaches it,
    // and the outline shows until the release.
    EXPECT_TRUE(h.view.renderer().attachLayer().path.isEmpty());
    drag(h.view, {490, 310});
    EXPECT_FALSE(h.view.renderer().attachLayer().path.isEmpty());
    ASSERT_EQ(h.view.renderer().marqueeLayer().path.elementCount(), 2); // a straight line
    release(h.view, {490, 310});
    EXPECT_TRUE(h.view.renderer().attachLayer().path.isEmpty());
    ASSERT_EQ(h.doc().board().items.size(), 2u);
    const BoardItem& line = h.doc().board().items.back();
    ASSERT_TRUE(line.connector);
    // Each end attaches on its own: the press was on empty board, so the start stays free while
    // the end holds the shape's id.
    EXPECT_FALSE(line.connector->start.attachedItem);
    EXPECT_EQ(line.connector->end.attachedItem, std::optional<std::int64_t>(1));
    EXPECT_EQ(h.controller.tool(), CanvasTool::select);
    EXPECT_EQ(h.view.textEditor(), nullptr);
}

TEST(CanvasToolsTests, AShortConnectorDragMakesNothingButEndsTheTool)
{
    CanvasHarness h({});
    h.controller.setTool(CanvasTool::connector);
    // The drag spans (4, 3), a length of 5 view points, too short for a connector; the tool still
    // goes back to select.
    dragPath(h.view, {{100, 100}, {104, 103}});
    EXPECT_TRUE(h.doc().board().items.empty());
    EXPECT_EQ(h.controller.tool(), CanvasTool::select);
}

TEST(CanvasToolsTests, EscapeDropsTheRubberBand)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    h.controller.setTool(CanvasTool::frame);
    press(h.view, {300, 300});
    drag(h.view, {500, 500});
    EXPECT_TRUE(key(h.view, Qt::Key_Escape));
    EXPECT_FALSE(h.view.gestures().creation());
    EXPECT_TRUE(h.view.renderer().marqueeLayer().path.isEmpty());
    EXPECT_EQ(h.controller.tool(), CanvasTool::select);
    // The button is still down when Escape ends the gesture, so this late release must find
    // nothing to finish; the count stays at the one original note.
    release(h.view, {500, 500});
    EXPECT_EQ(h.doc().board().items.size(), 1u);
    press(h.view, {100, 100}); // the next press selects as usual
    EXPECT_EQ(h.doc().selection(), (IDSet{1}));
    release(h.view, {100, 100});
}

TEST(CanvasToolsTests, ChoosingSelectDuringTheRubberBandMakesNothing)
{
    CanvasHarness h({});
    h.controller.setTool(CanvasTool::sticker);
    press(h.view, {100, 100});
    drag(h.view, {300, 300});
    // The key changes the tool while the button is held, so the release arrives under select and
    // must not complete the band begun with the sticker tool.
    EXPECT_TRUE(key(h.view, Qt::Key_V));
    release(h.view, {300, 300});
    EXPECT_TRUE(h.doc().board().items.empty()); // neither a note nor a connector
    EXPECT_FALSE(h.view.gestures().creation());
    EXPECT_TRUE(h.view.renderer().marqueeLayer().path.isEmpty());
}

TEST(CanvasToolsTests, TheSelectToolNeverStartsARubberBand)
{
    CanvasHarness h({});
    dragPath(h.view, {{100, 100}, {300, 300}});
    EXPECT_TRUE(h.doc().board().items.empty());
    EXPECT_FALSE(h.view.gestures().creation());
}

TEST(CanvasToolsTests, TheCursorFollowsTheTool)
{
    CanvasHarness h({});
    h.controller.setTool(CanvasTool::text);
    EXPECT_EQ(h.view.cursor().shape(), Qt::IBeamCursor);
    h.controller.setTool(CanvasTool::shape);
    EXPECT_EQ(h.view.cursor().shape(), Qt::CrossCursor);
    // No tool is set by hand here: the click makes a shape, which returns the tool to select, and
    // the cursor has to follow that change too.
    press(h.view, {100, 100});
    release(h.view, {100, 100});
    EXPECT_EQ(h.view.cursor().shape(), Qt::ArrowCursor);
}

} // namespace
} // namespace zuvo
