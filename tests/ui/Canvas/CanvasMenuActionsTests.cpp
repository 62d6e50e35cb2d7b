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

const QStringList allActions{"undo:",    "redo:",      "copy:",           "paste:",         "delete:",
                             "duplicate:", "selectAll:", "zoomToFitCanvas:", "zoomInCanvas:", "zoomOutCanvas:"};

QStringList enabled(const BoardCanvasView& view)
{
    QStringList result;
    for (const QString& action : allActions)
        if (view.validateMenuAction(action))
            result << action;
    return result;
}

TEST(CanvasMenuActionsTests, EnabledStateFollowsTheBoard)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 400, 100)});
    // A fresh board with nothing selected.
    EXPECT_EQ(enabled(h.view), (QStringList{"selectAll:", "zoomToFitCanvas:", "zoomInCanvas:", "zoomOutCanvas:"}));
    EXPECT_TRUE(h.view.validateMenuAction(QStringLiteral("print:"))); // not the canvas's: left enabled
    EXPECT_TRUE(h.view.validateMenuAction(QString()));

    h.doc().setSelection({1});
    EXPECT_EQ(enabled(h.view), (QStringList{"copy:", "delete:", "duplicate:", "selectAll:", "zoomToFitCanvas:",
                                            "zoomInCanvas:", "zoomOutCanvas:"}));
    dragPath(h.view, {{100, 100}, {150, 100}});
    EXPECT_TRUE(h.view.validateMenuAction(QStringLiteral("undo:")));
    h.view.performMenuAction(QStringLiteral("undo:"));
    EXPECT_EQ(h.center(1), (Point{100, 100}));
    EXPECT_FALSE(h.view.validateMenuAction(QStringLiteral("undo:")));
    EXPECT_TRUE(h.view.validateMenuAction(QStringLiteral("redo:")));
    h.view.performMenuAction(QStringLiteral("redo:"));
    EXPECT_EQ(h.center(1), (Point{150, 100}));

    h.view.performMenuAction(QStringLiteral("copy:"));
    EXPECT_TRUE(h.view.validateMenuAction(QStringLiteral("paste:")));
}

TEST(CanvasMenuActionsTests, WithoutADocumentEverythingIsDisabled)
{
    BoardCanvasView view;
    view.resize(400, 300);
    EXPECT_TRUE(enabled(view).isEmpty());
    EXPECT_FALSE(view.validateMenuAction(QStringLiteral("print:")));
    // Copy still records the clipboard's count; the zoom actions still move the viewport.
    QGuiApplication::clipboard()->setText(QStringLiteral("elsewhere"));
    view.performMenuAction(QStringLiteral("copy:"));
    EXPECT_EQ(view.pasteState().copyChangeCount, ClipboardChangeCounter::changeCount());
    view.performMenuAction(QStringLiteral("zoomInCanvas:"));
    EXPECT_DOUBLE_EQ(view.viewport().zoom, 1.25);
    view.performMenuAction(QStringLiteral("zoomToFitCanvas:"));
    EXPECT_EQ(view.viewport(), Viewport{});
}

TEST(CanvasMenuActionsTests, DuplicateCopiesAndInsertsOffsetBy24)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    h.doc().setSelection({1});
    const int count = h.view.pasteState().copyChangeCount;
    h.view.performMenuAction(QStringLiteral("duplicate:"));
    ASSERT_EQ(h.doc().board().items.size(), 2u);
    const std::int64_t copy = h.doc().board().items.back().id;
    EXPECT_EQ(h.center(copy), (Point{124, 124}));
    EXPECT_EQ(h.doc().selection(), (IDSet{copy}));
    ASSERT_EQ(h.doc().clipboard().size(), 1u);
    EXPECT_EQ(h.doc().clipboard().front().id, 1);
    EXPECT_EQ(h.view.pasteState().copyChangeCount, count); // duplicate records no clipboard count
    EXPECT_EQ(h.undoCount(), 1u);
}

TEST(CanvasMenuActionsTests, DuplicateNeverInsertsAnEarlierCopyAgain)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 500, 100), connectorBetween(3, 1, 2)});
    h.doc().setSelection({1});
    h.view.performMenuAction(QStringLiteral("copy:"));
    // A connector alone copies nothing: the clipboard still holds the note.
    h.doc().setSelection({3});
    EXPECT_TRUE(h.view.validateMenuAction(QStringLiteral("duplicate:")));
    h.view.performMenuAction(QStringLiteral("duplicate:"));
    EXPECT_EQ(h.doc().board().items.size(), 3u);
    EXPECT_EQ(h.undoCount(), 0u);
    EXPECT_TRUE(key(h.view, Qt::Key_D, Qt::ControlModifier));
    EXPECT_EQ(h.doc().board().items.size(), 3u);
}

TEST(CanvasMenuActionsTests, SelectAllTakesEveryItemWithALayout)
{
    BoardItem unplaced = noteAt(5, 0, 0);
    unplaced.position = ItemPosition::None{};
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 400, 100), frameAt(3, 800, 600, 100, 100),
                     connectorBetween(4, 1, 2), unplaced});
    h.view.performMenuAction(QStringLiteral("selectAll:"));
    EXPECT_EQ(h.doc().selection(), (IDSet{1, 2, 3}));
}

TEST(CanvasMenuActionsTests, DeleteAndCopy)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 400, 100)});
    h.doc().setSelection({2});
    QGuiApplication::clipboard()->setText(QStringLiteral("something"));
    h.view.performMenuAction(QStringLiteral("copy:"));
    EXPECT_EQ(h.view.pasteState().copyChangeCount, ClipboardChangeCounter::changeCount());
    ASSERT_EQ(h.doc().clipboard().size(), 1u);
    EXPECT_EQ(h.doc().clipboard().front().id, 2);
    h.view.performMenuAction(QStringLiteral("delete:"));
    EXPECT_FALSE(h.doc().item(2));
    EXPECT_TRUE(h.doc().selection().empty());
    // With an empty selection, delete and copy change nothing.
    const auto revision = h.doc().revision();
    h.view.performMenuAction(QStringLiteral("delete:"));
    EXPECT_EQ(h.doc().revision(), revision);
}

TEST(CanvasMenuActionsTests, MenuActionsReachTheFocusedCanvas)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    h.view.show();
    QApplication::setActiveWindow(&h.view);
    h.view.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.view));
    h.view.setFocus();
    ASSERT_EQ(focusedCanvas(), &h.view);
    EXPECT_TRUE(validateFocusedMenuAction(QStringLiteral("selectAll:")));
    EXPECT_TRUE(sendMenuAction(QStringLiteral("selectAll:")));
    EXPECT_EQ(h.doc().selection(), (IDSet{1}));
    h.view.clearFocus();
    EXPECT_FALSE(sendMenuAction(QStringLiteral("delete:")));
    EXPECT_TRUE(h.doc().item(1));
}

} // namespace
} // namespace zuvo
