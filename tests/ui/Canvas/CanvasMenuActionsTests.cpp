/*
 * Checks which commands a board view offers and what performing them does to the document, the
 * paste state and the viewport. Most tests build a harness around a few items, set the document's
 * selection directly, send a command to the view and read the result back from the document. The
 * last test goes through free functions that find the canvas by keyboard focus instead. The system
 * clipboard outlives a single test, so copies are checked against its current change count and not
 * against a fixed number.
 */
#include "CanvasHarness.h"

#include "ui/Canvas/ClipboardChangeCounter.h"
#include "ui/Canvas/CanvasMenuActions.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using namespace canvastest;

using Commands = std::vector<MenuCommand>;
// enabled() returns commands in this order, so the expected lists below must keep it too. Cut is
// left out and checked on its own, as the canvas does not handle it.
const Commands canvasCommands{MenuCommand::undo,
                              MenuCommand::redo,
                              MenuCommand::copy,
                              MenuCommand::paste,
                              MenuCommand::deleteSelection,
                              MenuCommand::duplicate,
                              MenuCommand::selectAll,
                              MenuCommand::zoomToFit,
                              MenuCommand::zoomIn,
                              MenuCommand::zoomOut};

// Keeps the commands of canvasCommands that the view validates, in order. Comparing the whole list
// therefore also catches a command that is enabled when it should not be.
Commands enabled(const BoardCanvasView& view)
{
    Commands result;
    for (MenuCommand command : canvasCommands)
        if (view.validateMenuAction(command))
            result.push_back(command);
    return result;
}

TEST(CanvasMenuActionsTests, EnabledStateFollowsTheBoard)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 400, 100)});
    // A fresh board with nothing selected.
    EXPECT_EQ(enabled(h.view),
              (Commands{MenuCommand::selectAll, MenuCommand::zoomToFit, MenuCommand::zoomIn, MenuCommand::zoomOut}));
    EXPECT_TRUE(h.view.validateMenuAction(MenuCommand::cut)); // not the canvas's: left enabled

    // A selection adds copy, delete and duplicate. Undo, redo and paste stay off, since nothing
    // has been edited or copied yet.
    h.doc().setSelection({1});
    EXPECT_EQ(enabled(h.view),
              (Commands{MenuCommand::copy, MenuCommand::deleteSelection, MenuCommand::duplicate, MenuCommand::selectAll,
                        MenuCommand::zoomToFit, MenuCommand::zoomIn, MenuCommand::zoomOut}));
    // The drag starts at the note's centre and moves it 50 to the right. A single undo brings it
    // back and leaves nothing more to undo, so the whole drag is one step.
    dragPath(h.view, {{100, 100}, {150, 100}});
    EXPECT_TRUE(h.view.validateMenuAction(MenuCommand::undo));
    h.view.performMenuAction(MenuCommand::undo);
    EXPECT_EQ(h.center(1), (Point{100, 100}));
    EXPECT_FALSE(h.view.validateMenuAction(MenuCommand::undo));
    EXPECT_TRUE(h.view.validateMenuAction(MenuCommand::redo));
    h.view.performMenuAction(MenuCommand::redo);
    EXPECT_EQ(h.center(1), (Point{150, 100}));

    h.view.performMenuAction(MenuCommand::copy);
    EXPECT_TRUE(h.view.validateMenuAction(MenuCommand::paste));
}

TEST(CanvasMenuActionsTests, WithoutADocumentEverythingIsDisabled)
{
    BoardCanvasView view;
    view.resize(400, 300);
    EXPECT_TRUE(enabled(view).empty());
    // Cut is enabled when there is a board, so here the missing document decides before the rule
    // for commands that are not the canvas's.
    EXPECT_FALSE(view.validateMenuAction(MenuCommand::cut));
    // Copy still records the clipboard's count; the zoom actions still move the viewport.
    QGuiApplication::clipboard()->setText(QStringLiteral("elsewhere"));
    // Performing a command does not depend on its validation: copy was just reported as disabled
    // and still acts.
    view.performMenuAction(MenuCommand::copy);
    EXPECT_EQ(view.pasteState().copyChangeCount, ClipboardChangeCounter::changeCount());
    view.performMenuAction(MenuCommand::zoomIn);
    EXPECT_DOUBLE_EQ(view.viewport().zoom, 1.25);
    // With no content to fit, the view falls back to the default viewport, which drops the zoom of
    // 1.25.
    view.performMenuAction(MenuCommand::zoomToFit);
    EXPECT_EQ(view.viewport(), Viewport{});
}

TEST(CanvasMenuActionsTests, DuplicateCopiesAndInsertsOffsetBy24)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    h.doc().setSelection({1});
    // Read before the command, so that the check below shows duplicate left it alone, unlike copy.
    const int count = h.view.pasteState().copyChangeCount;
    h.view.performMenuAction(MenuCommand::duplicate);
    ASSERT_EQ(h.doc().board().items.size(), 2u);
    // The copy is appended, so it is the last item. Its centre is 100 + 24 = 124 on both axes.
    const std::int64_t copy = h.doc().board().items.back().id;
    EXPECT_EQ(h.center(copy), (Point{124, 124}));
    EXPECT_EQ(h.doc().selection(), (IDSet{copy}));
    ASSERT_EQ(h.doc().clipboard().size(), 1u);
    // The document's clipboard holds the original, with its own id, and not the inserted copy.
    EXPECT_EQ(h.doc().clipboard().front().id, 1);
    EXPECT_EQ(h.view.pasteState().copyChangeCount, count); // duplicate records no clipboard count
    EXPECT_EQ(h.undoCount(), 1u);
}

TEST(CanvasMenuActionsTests, DuplicateNeverInsertsAnEarlierCopyAgain)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 500, 100), connectorBetween(3, 1, 2)});
    h.doc().setSelection({1});
    h.view.performMenuAction(MenuCommand::copy);
    // A connector alone copies nothing: the clipboard still holds the note.
    h.doc().setSelection({3});
    // Enabled because something is selected, even though a connector without its ends gives
    // nothing to copy.
    EXPECT_TRUE(h.view.validateMenuAction(MenuCommand::duplicate));
    h.view.performMenuAction(MenuCommand::duplicate);
    // Inserting the note left on the clipboard would make four items and an undo step.
    EXPECT_EQ(h.doc().board().items.size(), 3u);
    EXPECT_EQ(h.undoCount(), 0u);
    EXPECT_TRUE(key(h.view, Qt::Key_D, Qt::ControlModifier));
    EXPECT_EQ(h.doc().board().items.size(), 3u);
}

TEST(CanvasMenuActionsTests, SelectAllTakesEveryItemWithALayout)
{
    // An item without a position gets no layout, so it is left out of the selection, as is the
    // connector.
    BoardItem unplaced = noteAt(5, 0, 0);
    unplaced.position = ItemPosition::None{};
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 400, 100), frameAt(3, 800, 600, 100, 100),
                     connectorBetween(4, 1, 2), unplaced});
    h.view.performMenuAction(MenuCommand::selectAll);
    EXPECT_EQ(h.doc().selection(), (IDSet{1, 2, 3}));
}

TEST(CanvasMenuActionsTests, DeleteAndCopy)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 400, 100)});
    h.doc().setSelection({2});
    // Changes the clipboard first, so that the recorded count has to be the one at the time of the
    // copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("something"));
    h.view.performMenuAction(MenuCommand::copy);
    EXPECT_EQ(h.view.pasteState().copyChangeCount, ClipboardChangeCounter::changeCount());
    ASSERT_EQ(h.doc().clipboard().size(), 1u);
    EXPECT_EQ(h.doc().clipboard().front().id, 2);
    h.view.performMenuAction(MenuCommand::deleteSelection);
    EXPECT_FALSE(h.doc().item(2));
    EXPECT_TRUE(h.doc().selection().empty());
    // With an empty selection, delete and copy change nothing.
    const auto revision = h.doc().revision();
    // An unchanged revision shows that the document was not touched at all.
    h.view.performMenuAction(MenuCommand::deleteSelection);
    EXPECT_EQ(h.doc().revision(), revision);
}

TEST(CanvasMenuActionsTests, MenuActionsReachTheFocusedCanvas)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    h.view.show();
    // Only a widget in the active window holds keyboard focus, so the view is shown, activated and
    // waited for, then given the focus again before the functions that look for it run.
    QApplication::setActiveWindow(&h.view);
    h.view.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.view));
    h.view.setFocus();
    ASSERT_EQ(focusedCanvas(), &h.view);
    EXPECT_TRUE(validateFocusedMenuAction(MenuCommand::selectAll));
    EXPECT_TRUE(sendMenuAction(MenuCommand::selectAll));
    EXPECT_EQ(h.doc().selection(), (IDSet{1}));
    h.view.clearFocus();
    // The note is still selected, so a command that reached the canvas without focus would delete
    // it.
    EXPECT_FALSE(sendMenuAction(MenuCommand::deleteSelection));
    EXPECT_TRUE(h.doc().item(1));
}

} // namespace
} // namespace zuvo
