// The canvas follows its document: every change of the board or the
// selection redraws it, wherever the change comes from, and one input redraws
// it once however many changes it makes.
#include "CanvasHarness.h"

#include "ui/Canvas/CanvasPointerGestures.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/CanvasMenuActions.h"
#include "ui/Canvas/Layers/ItemLayer.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

#include <gtest/gtest.h>

#include <functional>

namespace zuvo {
namespace {

using namespace canvastest;

bool hasLayer(const CanvasHarness& h, std::int64_t id) { return h.view.renderer().itemLayers().contains(id); }

Point layerCenter(const CanvasHarness& h, std::int64_t id)
{
    return h.view.renderer().itemLayers().at(id)->content.layout.center;
}

// Changes made on the document by others (the board window's view models,
// the controller) reach the canvas without a call to render.
TEST(CanvasFollowsDocumentTests, ChangesMadeElsewhereRedrawTheCanvas)
{
    struct Case {
        const char* name;
        std::function<void(CanvasHarness&)> act;
        std::function<bool(CanvasHarness&)> shown;
    };
    const std::vector<Case> cases{
        {"an insertion", [](CanvasHarness& h) { h.doc().insertItem(noteAt(9, 600, 100)); },
         [](CanvasHarness& h) { return hasLayer(h, 9); }},
        {"a deletion",
         [](CanvasHarness& h) {
             h.doc().setSelection({2});
             h.doc().deleteSelection();
         },
         [](CanvasHarness& h) { return !hasLayer(h, 2) && hasLayer(h, 1); }},
        {"a move",
         [](CanvasHarness& h) {
             h.doc().moveItems({1}, false, {50, 0});
         },
         [](CanvasHarness& h) { return layerCenter(h, 1) == h.center(1) && h.center(1).x == 150; }},
        {"an undo through the controller",
         [](CanvasHarness& h) {
             h.doc().moveItems({1}, false, {50, 0});
             h.controller.undo();
         },
         [](CanvasHarness& h) {
             return layerCenter(h, 1) == Point{100, 100};
         }},
        {"a live update",
         [](CanvasHarness& h) {
             BoardItem moved = h.item(2);
             moved.position = ItemPosition::canvas(420, 160);
             h.doc().updateItem(moved);
         },
         [](CanvasHarness& h) {
             return layerCenter(h, 2) == Point{420, 160};
         }},
        {"a selection", [](CanvasHarness& h) { h.doc().setSelection({1}); },
         [](CanvasHarness& h) { return !h.view.renderer().selectionLayer().path.isEmpty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 400, 100)});
        const auto passes = h.view.renderer().renderPassCount();
        c.act(h);
        EXPECT_TRUE(c.shown(h));
        EXPECT_GT(h.view.renderer().renderPassCount(), passes);
    }
}

// Deleting changes the board and the selection; a drag step replaces items
// live: each input still costs one render pass.
TEST(CanvasFollowsDocumentTests, OneInputRendersOnceWhateverItChanges)
{
    struct Case {
        const char* name;
        std::function<void(CanvasHarness&)> act;
    };
    const std::vector<Case> cases{
        {"the Delete key", [](CanvasHarness& h) { key(h.view, Qt::Key_Delete); }},
        {"an arrow key", [](CanvasHarness& h) { key(h.view, Qt::Key_Right); }},
        {"the Tab key", [](CanvasHarness& h) { key(h.view, Qt::Key_Tab); }},
        {"undo by key", [](CanvasHarness& h) { key(h.view, Qt::Key_Z, Qt::ControlModifier); }},
        {"the delete menu action", [](CanvasHarness& h) { h.view.performMenuAction(MenuCommand::deleteSelection); }},
        {"duplicate", [](CanvasHarness& h) { h.view.performMenuAction(MenuCommand::duplicate); }},
        {"a click that selects",
         [](CanvasHarness& h) {
             press(h.view, h.at({400, 100}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 400, 100)});
        h.doc().moveItems({2}, false, {0, 10}); // something to undo
        h.doc().setSelection({1});
        const auto passes = h.view.renderer().renderPassCount();
        c.act(h);
        EXPECT_EQ(h.view.renderer().renderPassCount(), passes + 1);
    }
}

// A resize step replaces the item live and moves the handles; the release
// records the edit and clears the guides: one pass each.
TEST(CanvasFollowsDocumentTests, GestureStepsRenderOnceEach)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 400, 100)});
    h.doc().setSelection({1});
    h.view.render();
    const ItemLayout start = h.doc().layout().layouts.at(1);
    const Point corner = start.center + Point{start.size.width / 2, start.size.height / 2};
    press(h.view, h.at(corner));
    ASSERT_TRUE(std::holds_alternative<CanvasInteraction::Transform>(h.view.gestures().interaction()));
    const auto passes = h.view.renderer().renderPassCount();
    drag(h.view, h.at(corner + Point{20, 20}));
    EXPECT_EQ(h.view.renderer().renderPassCount(), passes + 1);
    EXPECT_EQ(layerCenter(h, 1), h.center(1));
    release(h.view, h.at(corner + Point{20, 20}));
    EXPECT_EQ(h.view.renderer().renderPassCount(), passes + 2);
    EXPECT_EQ(h.undoCount(), 1u);
}

// While the board window shows another view, the canvas draws nothing; it
// catches up when it is shown again.
TEST(CanvasFollowsDocumentTests, AHiddenCanvasCatchesUpWhenShown)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    h.view.setActive(false);
    const auto passes = h.view.renderer().renderPassCount();
    h.doc().insertItem(noteAt(9, 600, 100));
    h.doc().moveItems({1}, false, {20, 0});
    EXPECT_EQ(h.view.renderer().renderPassCount(), passes);
    EXPECT_FALSE(hasLayer(h, 9));
    h.view.setActive(true);
    EXPECT_TRUE(hasLayer(h, 9));
    EXPECT_EQ(layerCenter(h, 1), (Point{120, 100}));
}

} // namespace
} // namespace zuvo
