/*
 * Exercises the boards pane from input to stored state: selection by mouse and keyboard, menus,
 * dragging, dialogs, filters, empty states, layout and accessibility. A test typically creates
 * boards, calls show(), sends Qt events to the widgets or calls the view model directly, and then
 * compares the view model with what the widgets display. Where layout or focus has to settle
 * first, processEvents() runs before the check. Tests that go through both view modes build a new
 * pane for each pass but keep one view model, so selection and open board carry over unless they
 * are reset.
 */
#include "ui/LibraryWindow/LibraryBoardsView.h"

#include "core/LibraryWindow/BoardIDPayload.h"
#include "ui/LibraryWindow/Items/LibraryBoardInteraction.h"
#include "ui/LibraryWindow/Items/LibraryBoardMenu.h"
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"
#include "ui/LibraryWindow/Pane/LibraryControls.h"
#include "ui/LibraryWindow/Pane/LibraryEmptyState.h"
#include "ui/LibraryWindow/Items/LibraryGridView.h"
#include "ui/LibraryWindow/Items/LibraryListView.h"
#include "ui/LibraryWindow/Pane/LibraryPaneHeader.h"
#include "ui/LibraryWindow/Pane/LibraryStartPanel.h"
#include "ui/LibraryWindow/Controls/MenuPicker.h"
#include "ui/LibraryWindow/Items/LibraryDragImage.h"
#include "ui/LibraryWindow/Items/LibraryRowDelegate.h"
#include "ui/Style/Typography.h"

#include "LibraryWindowFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;
using ViewMode = LibraryViewModel::ViewMode;

namespace {

// Each test gets a new object of this class, so boards and both counters start empty. Members are
// destroyed before base classes, so the pane is gone before LibraryWindowFixture is torn down.
class LibraryBoardsViewTest : public ::testing::Test, public LibraryWindowFixture {
protected:
    // Entries in creation order, boards[0] being Board 1. They are not refreshed after a change,
    // so tests ask the view model for a board's current star, trash state or title.
    std::vector<BoardEntry> boards;
    std::unique_ptr<LibraryBoardsView> pane;
    // Raised by the two callbacks handed to the pane, so a test can tell that a button reached its
    // callback exactly once.
    int imports = 0;
    int backups = 0;

    // Boards "Board 1" to "Board n", Board 1 modified most recently, so the
    // default order (last opened, then modified) is 1, 2, 3, ...
    void makeBoards(int n, std::optional<QUuid> space = std::nullopt)
    {
        // Counts from 1 for the titles, so Board i lands at index i - 1: with n = 3, Board 3 is
        // boards[2]. A second call appends to the vector and does not replace what is there.
        for (int i = 1; i <= n; ++i)
            boards.push_back(make(QStringLiteral("Board %1").arg(i), space, i));
    }
    void show(ViewMode mode, int width = 900)
    {
        // The reload comes first so that the pane is built over a view model that already knows
        // the boards.
        reload();
        vm().setViewMode(mode);
        // When a test calls show() again, the new pane is built before the assignment destroys the
        // old one, so both exist for a moment over the same view model. References taken from the
        // old pane do not survive this line.
        pane = std::make_unique<LibraryBoardsView>(vm(), [this] { ++imports; }, [this] { ++backups; });
        pane->resize(width, 700);
        pane->show();
        pane->activateWindow();
        // The focus checks need an active window. A failure here leaves show() but not the test
        // that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
        // Delivers pending layout and focus events, so that item rectangles have settled before a
        // click is aimed at them.
        QApplication::processEvents();
    }
    // Call this only while boards are shown. shownItemsView() is null when the empty state is up,
    // and this would dereference it.
    LibraryItemsView& items() { return *pane->shownItemsView(); }
    QPoint centre(int row) { return items().itemRect(row).center(); }
    void click(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(&items(), Qt::LeftButton, modifiers, centre(row));
    }
    QSet<QUuid> selected() { return vm().selectionState().ids; }
    // Turns indexes into boards into ids, whatever the order on screen: rows({0, 2}) gives the ids
    // of Board 1 and Board 3. The index must lie inside the vector, since operator[] does not
    // check it.
    QSet<QUuid> rows(std::initializer_list<int> indexes)
    {
        QSet<QUuid> ids;
        for (int i : indexes)
            ids.insert(boards[static_cast<size_t>(i)].id);
        return ids;
    }
    // Addresses the key to the items view itself, whichever widget has the focus.
    void key(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&items(), Qt::Key(key), modifiers); }
};

} // namespace

TEST_F(LibraryBoardsViewTest, ClicksSelectAsAFileManagerDoes)
{
    makeBoards(5);
    for (ViewMode mode : {ViewMode::grid, ViewMode::list}) {
        show(mode);
        // The view model outlives the pane, so without this the list pass would start with row 2
        // still selected from the grid pass.
        vm().setSelectionState({});
        click(1);
        EXPECT_EQ(selected(), rows({1}));
        // Ctrl toggles a single board: row 3 joins row 1 here, and the next Ctrl-click takes row 1
        // out again.
        click(3, Qt::ControlModifier);
        EXPECT_EQ(selected(), rows({1, 3}));
        click(1, Qt::ControlModifier);
        EXPECT_EQ(selected(), rows({3}));
        // The last Ctrl-click made board 1 the anchor, though it is no longer selected.
        click(0, Qt::ShiftModifier);
        // The range runs from anchor 1 to row 0 and replaces the old selection, so row 3 drops
        // out.
        EXPECT_EQ(selected(), rows({0, 1}));
        // Shift beats Ctrl: a range again, from the same anchor.
        click(4, Qt::ShiftModifier | Qt::ControlModifier);
        EXPECT_EQ(selected(), rows({1, 2, 3, 4}));
        click(2);
        EXPECT_EQ(selected(), rows({2}));
        // A click took the focus without the keyboard ring.
        EXPECT_TRUE(items().hasFocus());
        EXPECT_TRUE(pane->focusedByPointer());
        EXPECT_FALSE(items().keyboardFocusFlag());
    }
}

TEST_F(LibraryBoardsViewTest, DoubleClickOpensAndTrashedBoardsStayClosed)
{
    makeBoards(2);
    show(ViewMode::grid);
    // The first click of a double click selects as a single click does.
    click(1);
    QTest::mouseDClick(&items(), Qt::LeftButton, {}, centre(1));
    EXPECT_EQ(vm().openBoardID(), boards[1].id);
    EXPECT_EQ(selected(), rows({1}));
    // Closed again so that the check for no open board further down is about the trashed board and
    // not about this one.
    vm().closeBoard();

    vm().moveToTrash(rows({0}));
    vm().setSection(LibrarySection::trash());
    QApplication::processEvents();
    // Board 1 is the only row in the trash, so row 0 is boards[0] here.
    QTest::mouseDClick(&items(), Qt::LeftButton, {}, centre(0));
    EXPECT_EQ(vm().openBoardID(), std::nullopt);
}

TEST_F(LibraryBoardsViewTest, DraggingCarriesTheSelectionOrTheBoardAlone)
{
    makeBoards(4);
    show(ViewMode::grid);
    vm().setSelectionState({rows({0, 1, 2}), std::nullopt, std::nullopt});
    // The unique_ptr takes over the mime data. Row 1 is part of the selection, so dragging it
    // carries the three selected ids.
    std::unique_ptr<QMimeData> data(pane->interaction().dragData(boards[1].id));
    EXPECT_EQ(data->text(), encodeBoardIDPayload(rows({0, 1, 2})));
    // Three ids are parted by two line breaks, with none after the last.
    EXPECT_EQ(data->text().count(u'\n'), 2);
    EXPECT_EQ(data->text(), data->text().toUpper());
    // Board 4 lies outside the selection, so it travels alone. The last check shows that the drag
    // leaves the selection as it was.
    data.reset(pane->interaction().dragData(boards[3].id));
    EXPECT_EQ(data->text(), encodeBoardIDPayload(rows({3})));
    EXPECT_EQ(selected(), rows({0, 1, 2}));
}

TEST_F(LibraryBoardsViewTest, SecondaryClickOnAnUnselectedBoardShowsItsMenuAlone)
{
    makeBoards(3);
    for (ViewMode mode : {ViewMode::grid, ViewMode::list}) {
        show(mode);
        vm().setSelectionState({rows({0, 1}), std::nullopt, std::nullopt});
        // Row 2 is not among the selected rows 0 and 1, so the menu takes just that board and the
        // selection stays.
        QContextMenuEvent unselected(QContextMenuEvent::Mouse, centre(2), items().mapToGlobal(centre(2)));
        QApplication::sendEvent(&items(), &unselected);
        ASSERT_NE(pane->interaction().shownMenu(), nullptr);
        EXPECT_EQ(pane->interaction().shownMenu()->ids(), rows({2}));
        EXPECT_EQ(selected(), rows({0, 1}));
        // Row 1 is inside the selection, so this menu takes both selected boards.
        QContextMenuEvent inside(QContextMenuEvent::Mouse, centre(1), items().mapToGlobal(centre(1)));
        QApplication::sendEvent(&items(), &inside);
        EXPECT_EQ(pane->interaction().shownMenu()->ids(), rows({0, 1}));
        // Closed before the next pass, in which show() destroys this pane.
        pane->interaction().shownMenu()->close();
    }
}

TEST_F(LibraryBoardsViewTest, MoreActionsAndStarActOnTheirRowAlone)
{
    makeBoards(3);
    show(ViewMode::list);
    vm().setSelectionState({rows({0, 1}), std::nullopt, std::nullopt});
    auto& list = pane->listView();
    // Row 1 is selected together with row 0. A secondary click there would act on both, but the
    // row's own button gives a menu for row 1 alone, and the star button below follows the same
    // rule.
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.moreButtonRect(1).center());
    ASSERT_NE(pane->interaction().shownMenu(), nullptr);
    EXPECT_EQ(pane->interaction().shownMenu()->ids(), rows({1}));
    pane->interaction().shownMenu()->close();
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.starButtonRect(1).center());
    EXPECT_TRUE(vm().board(boards[1].id)->isStarred);
    EXPECT_FALSE(vm().board(boards[0].id)->isStarred);
    EXPECT_EQ(selected(), rows({0, 1}));
}

TEST_F(LibraryBoardsViewTest, ColumnsFollowTheContentWidth)
{
    makeBoards(7);
    show(ViewMode::grid, 400);
    for (int width : {1100, 700, 520, 400}) {
        pane->resize(width, 700);
        QApplication::processEvents();
        const double content = pane->contentWidth();
        EXPECT_EQ(pane->gridView().width(), static_cast<int>(content)) << width;
        // n cards of at least 200 with gaps of 16 need 200n + 16(n - 1), which fits while n <=
        // (content + 16) / 216. A content width of 640 gives 656 / 216, so 3 columns. max() keeps
        // one column when the content is narrower than a single card.
        EXPECT_EQ(pane->gridView().columnCount(), std::max(1, static_cast<int>((content + 16) / 216))) << width;
        // The grid is as tall as its rows of cards.
        const int lines = (7 + pane->gridView().columnCount() - 1) / pane->gridView().columnCount();
        // The number of lines is rounded up: 7 boards in 3 columns take (7 + 2) / 3 = 3 lines.
        // Gaps lie only between lines, so the height is 3 * 171 + 2 * 16 = 545.
        EXPECT_EQ(pane->gridView().height(), lines * 171 + (lines - 1) * 16) << width;
    }
    vm().setViewMode(ViewMode::list);
    // The expected value comes from libraryColumns() itself, so this ties the list to the pane's
    // content width and not to particular breakpoints.
    for (int width : {1100, 700, 560}) {
        pane->resize(width, 700);
        QApplication::processEvents();
        EXPECT_EQ(pane->listView().columns(), libraryColumns(pane->contentWidth())) << width;
    }
}

TEST_F(LibraryBoardsViewTest, ArrowKeysStepByRowsAndTiles)
{
    // The steps below reach row columns + 1, which exists among ten boards as long as there are no
    // more than eight columns.
    makeBoards(10);
    show(ViewMode::grid, 1100); // four or five columns
    const int columns = pane->columnCount();
    ASSERT_GE(columns, 3);
    click(0);
    key(Qt::Key_Down);
    // With four columns the cursor goes 0, 4, 5, 1: Down and Up move by a whole line, Right by one
    // card.
    EXPECT_EQ(selected(), rows({columns}));
    // The key press ends the pointer state that click(0) had set and brings up the keyboard ring.
    EXPECT_FALSE(pane->focusedByPointer());
    EXPECT_TRUE(items().keyboardFocusFlag());
    key(Qt::Key_Right);
    EXPECT_EQ(selected(), rows({columns + 1}));
    key(Qt::Key_Up);
    EXPECT_EQ(selected(), rows({1}));
    key(Qt::Key_Down, Qt::ShiftModifier);
    // Shift extends from row 1 to row columns + 1, and both ends count. With four columns that is
    // rows 1 to 5, five boards.
    EXPECT_EQ(selected().size(), columns + 1);

    vm().setViewMode(ViewMode::list);
    QApplication::processEvents();
    click(2);
    key(Qt::Key_Down);
    EXPECT_EQ(selected(), rows({3}));
    // Left and right mean nothing in the list and travel on.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    // Called directly for its return value: false means that the pane did not take the key.
    EXPECT_FALSE(pane->handleKey(&left));
    EXPECT_EQ(selected(), rows({3}));
}

TEST_F(LibraryBoardsViewTest, ArrowKeysScrollTheCursorIntoView)
{
    makeBoards(40);
    show(ViewMode::list, 800);
    pane->resize(800, 400);
    QApplication::processEvents();
    // Thirty steps from row 0 lead to row 30 of 0 to 39, so more rows follow and the view cannot
    // pass just by being scrolled to its end.
    click(0);
    for (int i = 0; i < 30; ++i)
        key(Qt::Key_Down);
    const QRect cursor = pane->listView().itemRect(30);
    // Mapped into the viewport, the part of the scroll area that can be seen. A top below 0 would
    // mean a row cut off above, and a bottom beyond the viewport's height a row cut off below.
    const QPoint top = pane->listView().mapTo(pane->scrollArea().viewport(), cursor.topLeft());
    EXPECT_GE(top.y(), 0);
    EXPECT_LE(top.y() + cursor.height(), pane->scrollArea().viewport()->height());
}

TEST_F(LibraryBoardsViewTest, ReturnEscapeAndSelectAll)
{
    makeBoards(4);
    show(ViewMode::grid);
    click(0);
    click(1, Qt::ControlModifier);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Two boards are selected, so Return has no single board to open: the key is refused and
    // nothing opens.
    EXPECT_FALSE(pane->handleKey(&enter));
    EXPECT_EQ(vm().openBoardID(), std::nullopt);

    key(Qt::Key_Escape);
    EXPECT_TRUE(selected().isEmpty());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The first Escape had a selection to clear. With nothing selected the second one is not
    // taken.
    EXPECT_FALSE(pane->handleKey(&escape));

    // Ctrl+A: every shown board, search respected, no anchor or cursor.
    vm().setSearch(QStringLiteral("Board 1"));
    // Of the four titles only Board 1 contains the search text, so Ctrl+A has one board to select.
    // With ten boards, Board 10 would match as well.
    QApplication::processEvents();
    QKeyEvent plainA(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_FALSE(pane->handleKey(&plainA));
    items().setFocus();
    // The shortcut also works with Alt held, whereas the bare letter was refused just before.
    key(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(vm().selectionState(), (LibrarySelection{rows({0}), std::nullopt, std::nullopt}));
    vm().setSearch(QString());
    QApplication::processEvents();
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selected(), rows({0, 1, 2, 3}));

    // Exactly one selected board is the case in which Return opens.
    click(2);
    key(Qt::Key_Return);
    EXPECT_EQ(vm().openBoardID(), boards[2].id);
}

TEST_F(LibraryBoardsViewTest, CtrlBackspaceAndCtrlDeleteTrashOutsideTheTrash)
{
    makeBoards(3);
    show(ViewMode::grid);
    QAction& trash = pane->trashAction();
    EXPECT_TRUE(trash.shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Backspace)));
    EXPECT_TRUE(trash.shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Delete)));
    EXPECT_FALSE(trash.isEnabled()); // nothing selected
    click(0);
    QTest::keyClick(&items(), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_TRUE(vm().board(boards[0].id)->isTrashed());
    // Board 1 has left the section, so row 0 is now Board 2 and the same click aims at the next
    // board.
    click(0);
    QTest::keyClick(&items(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(vm().board(boards[1].id)->isTrashed());

    vm().setSection(LibrarySection::trash());
    QApplication::processEvents();
    click(0);
    EXPECT_FALSE(trash.isEnabled());
    // A board is selected, yet the action stays disabled in the trash. Triggering it from code
    // leaves the count at two.
    trash.trigger();
    EXPECT_EQ(vm().trashCount(), 2);
}

TEST_F(LibraryBoardsViewTest, ATextFieldWithTheFocusKeepsCtrlBackspaceForItsWords)
{
    makeBoards(2);
    show(ViewMode::grid);
    click(0);
    // The field lives on the stack with the pane as its parent. It is destroyed when the test body
    // ends, before the fixture's pane, and takes itself off the pane's list of children, so it is
    // not deleted twice.
    QLineEdit search(pane.get());
    search.setText(QStringLiteral("my sprint"));
    search.show();
    search.setFocus();
    QApplication::processEvents();
    // Board 1 is still selected, so it is the focus in the text field that disables the action.
    // With its shortcut out of the way, Ctrl+Backspace reaches the field and deletes the last
    // word.
    EXPECT_FALSE(pane->trashAction().isEnabled());
    QTest::keyClick(&search, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_FALSE(vm().board(boards[0].id)->isTrashed());
    EXPECT_EQ(search.text(), QStringLiteral("my "));

    items().setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(pane->trashAction().isEnabled());
}

TEST_F(LibraryBoardsViewTest, RenameDialogFollowsTheViewModel)
{
    makeBoards(2);
    show(ViewMode::list);
    vm().beginRename(boards[0].id);
    // beginRename() brings up the dialog within the call, so it can be fetched without running the
    // event loop.
    LibraryNameDialog* dialog = pane->renameDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Rename Board");
    EXPECT_EQ(dialog->field().text(), "Board 1");
    dialog->field().clear();
    // The draft keeps the text just as typed. The saved title loses the outer spaces but keeps the
    // tags as ordinary characters.
    QTest::keyClicks(&dialog->field(), QStringLiteral("  Plan <b>Q3</b> "));
    EXPECT_EQ(vm().renameDraft(), "  Plan <b>Q3</b> ");
    dialog->confirmButton().click();
    EXPECT_EQ(vm().board(boards[0].id)->title, "Plan <b>Q3</b>");
    EXPECT_EQ(vm().renamingBoard(), std::nullopt);

    vm().beginRename(boards[1].id);
    ASSERT_NE(pane->renameDialog(), nullptr);
    // Cancelling ends the rename in the view model as well, and the title stays.
    pane->renameDialog()->cancelButton().click();
    EXPECT_EQ(vm().renamingBoard(), std::nullopt);
    EXPECT_EQ(vm().board(boards[1].id)->title, "Board 2");
}

TEST_F(LibraryBoardsViewTest, PermanentDeleteAsksAndDeletes)
{
    makeBoards(4);
    show(ViewMode::list);
    vm().moveToTrash(rows({0, 1, 2}));
    vm().setSection(LibrarySection::trash());
    vm().requestPermanentDelete(rows({0}));
    ASSERT_NE(pane->deleteDialog(), nullptr);
    EXPECT_EQ(pane->deleteDialog()->text(), "Delete this board permanently?");
    EXPECT_EQ(pane->deleteDialog()->informativeText(), "This cannot be undone.");
    // Rejecting the question also clears the pending deletion in the view model, and the three
    // boards stay in the trash.
    pane->deleteDialog()->reject();
    EXPECT_TRUE(vm().pendingDeletion().empty());
    EXPECT_EQ(vm().trashCount(), 3);

    // This button asks about the whole trash, so the question now counts 3 boards where the
    // request before named one.
    pane->header().emptyTrashButton().click();
    ASSERT_NE(pane->deleteDialog(), nullptr);
    EXPECT_EQ(pane->deleteDialog()->text(), "Delete 3 boards permanently?");
    QPushButton* confirm = nullptr;
    // The button is found by its label. If that text changes, confirm stays null and the assertion
    // ends the test before the click.
    for (QAbstractButton* button : pane->deleteDialog()->buttons())
        if (button->text() == "Delete Permanently")
            confirm = static_cast<QPushButton*>(button);
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    EXPECT_EQ(vm().trashCount(), 0);
    // Board 4 was not trashed and is the one left.
    EXPECT_EQ(vm().boards().size(), 1u);
    EXPECT_FALSE(pane->header().emptyTrashButton().isEnabled());
}

// Return in a question that destroys boards answers Cancel.
TEST_F(LibraryBoardsViewTest, ReturnInAPermanentDeleteQuestionDeletesNothing)
{
    makeBoards(3);
    show(ViewMode::list);
    vm().moveToTrash(rows({0, 1}));
    vm().setSection(LibrarySection::trash());
    // Two routes lead to the question: the header button for the whole trash and a request for one
    // board. Each has to offer Cancel as its default button.
    const std::function<void()> asks[] = {[&] { pane->header().emptyTrashButton().click(); },
                                          [&] { vm().requestPermanentDelete(rows({0})); }};
    for (const auto& ask : asks) {
        ask();
        QMessageBox* question = pane->deleteDialog();
        ASSERT_NE(question, nullptr);
        ASSERT_NE(question->defaultButton(), nullptr);
        EXPECT_EQ(question->defaultButton()->text(), "Cancel");
        QTest::keyClick(question, Qt::Key_Return);
        // Runs the event loop for a moment, so that a deletion set off late by the key would still
        // show up in the checks.
        QTest::qWait(20);
        EXPECT_TRUE(vm().pendingDeletion().empty());
        EXPECT_EQ(vm().trashCount(), 2);
    }
}

TEST_F(LibraryBoardsViewTest, SortIsDisabledInRecentAndTrash)
{
    makeBoards(1);
    show(ViewMode::grid);
    MenuPicker& sort = pane->controls().sortPicker();
    const struct {
        LibrarySection section;
        bool enabled;
    } cases[] = {{LibrarySection::home(), true},  {LibrarySection::recent(), false},
                 {LibrarySection::starred(), true}, {LibrarySection::trash(), false}};
    // Set before the sections change, so that the loop can check that the picker goes on showing
    // Name even while it is disabled.
    vm().setSort(LibrarySort::name);
    // The same accessible object is read before and after the filter changes, so its value has to
    // follow the view model and not stay at the text it had when queried.
    QAccessibleInterface* filter = QAccessible::queryAccessibleInterface(&pane->controls().filterPicker());
    EXPECT_EQ(filter->text(QAccessible::Name), "Filter by");
    EXPECT_EQ(filter->text(QAccessible::Value), "All boards");
    vm().setFilter(LibraryFilter::starred);
    EXPECT_EQ(filter->text(QAccessible::Value), "Starred");
    for (const auto& c : cases) {
        vm().setSection(c.section);
        EXPECT_EQ(sort.isEnabled(), c.enabled);
        EXPECT_EQ(sort.currentName(), "Name");
        EXPECT_TRUE(pane->controls().filterPicker().isEnabled());
    }
}

TEST_F(LibraryBoardsViewTest, ControlsWriteFilterSortAndViewMode)
{
    makeBoards(2);
    show(ViewMode::grid);
    auto& controls = pane->controls();
    // click() returns with the menu still open, which lets the test trigger an entry from code.
    controls.sortPicker().click();
    ASSERT_NE(controls.sortPicker().shownMenu(), nullptr);
    const auto actions = controls.sortPicker().shownMenu()->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[3]->text(), "Last modified");
    // The choice has to reach both the view model and the stored settings.
    actions[3]->trigger();
    EXPECT_EQ(vm().sort(), LibrarySort::modified);
    EXPECT_EQ(settings.value("library.sort").toString(), "modified");

    // Grid is already the current mode. Removing the stored key first makes its return the proof
    // that clicking the current mode writes the setting.
    settings.remove("library.viewMode");
    controls.gridButton().click();
    EXPECT_EQ(settings.value("library.viewMode").toString(), "grid"); // written again
    EXPECT_TRUE(controls.gridButton().isChecked());
    controls.listButton().click();
    EXPECT_EQ(vm().viewMode(), ViewMode::list);
    EXPECT_TRUE(controls.listButton().isChecked());
    EXPECT_FALSE(controls.gridButton().isChecked());
    EXPECT_EQ(pane->shownItemsView(), &pane->listView());
}

TEST_F(LibraryBoardsViewTest, StartPanelAndEmptyStatesBySection)
{
    const QUuid work = space(QStringLiteral("Work"));
    makeBoards(2);
    show(ViewMode::grid);
    // isHidden() looks at the widget's own state and not at that of its parents.
    EXPECT_FALSE(pane->startPanel().isHidden());
    EXPECT_EQ(pane->shownItemsView(), &pane->gridView());

    // The outer spaces are there to be dropped: the message below quotes the trimmed text.
    vm().setSearch(QStringLiteral("  nothing like it "));
    EXPECT_FALSE(pane->startPanel().isHidden()); // shown in Home while searching
    EXPECT_FALSE(pane->emptyState().isHidden());
    // With no match the empty state replaces both views, so items() must not be called from here
    // until boards are shown again.
    EXPECT_EQ(pane->shownItemsView(), nullptr);
    EXPECT_EQ(pane->emptyState().titleLabel().text(), QString::fromUtf8("No results for \u201Cnothing like it\u201D"));
    EXPECT_EQ(pane->emptyState().iconName(), "magnifyingglass");
    EXPECT_TRUE(pane->emptyState().actions().isHidden());
    vm().setSearch(QString());

    // Each of these sections is empty, since neither board has been opened, starred, trashed or
    // placed in Work.
    for (const LibrarySection& section :
         {LibrarySection::recent(), LibrarySection::starred(), LibrarySection::trash(), LibrarySection::space(work)}) {
        vm().setSection(section);
        EXPECT_TRUE(pane->startPanel().isHidden());
        EXPECT_FALSE(pane->emptyState().isHidden());
    }
    vm().setSection(LibrarySection::starred());
    EXPECT_EQ(pane->emptyState().titleLabel().text(), "No starred boards");
    EXPECT_EQ(pane->emptyState().messageLabel().text(), "Star a board to find it here.");
    vm().setSection(LibrarySection::trash());
    EXPECT_TRUE(pane->emptyState().messageLabel().isHidden());
    // An empty trash keeps its button in view but disabled, while the button that creates a board
    // is hidden.
    EXPECT_FALSE(pane->header().emptyTrashButton().isHidden());
    EXPECT_FALSE(pane->header().emptyTrashButton().isEnabled());
    EXPECT_TRUE(pane->header().createButton().isHidden());
}

TEST_F(LibraryBoardsViewTest, EmptyLibraryOffersTheFirstBoard)
{
    // No boards are made, so the whole library is empty and not just one section. In Trash the
    // text then speaks of the library, while the icon is still the section's own.
    show(ViewMode::grid);
    vm().setSection(LibrarySection::trash());
    EXPECT_EQ(pane->emptyState().iconName(), "trash");
    EXPECT_EQ(pane->emptyState().titleLabel().text(), "No boards yet");
    EXPECT_FALSE(pane->emptyState().actions().isHidden());
    pane->emptyState().importButton().click();
    pane->emptyState().backUpButton().click();
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(backups, 1);
    // Comes after the other two buttons because it gives the library its first board, and that
    // board is opened at once.
    pane->emptyState().createButton().click();
    ASSERT_EQ(vm().boards().size(), 1u);
    EXPECT_EQ(vm().boards()[0].title, "Untitled board");
    EXPECT_EQ(vm().openBoardID(), vm().boards()[0].id);
}

TEST_F(LibraryBoardsViewTest, ClickOnEmptySpaceClearsTheSelectionOnly)
{
    makeBoards(2);
    show(ViewMode::grid);
    click(0);
    // Remembered and not assumed to be true, since the rule is that the click on empty space
    // leaves this state as it was.
    const bool pointer = pane->focusedByPointer();
    QWidget* content = pane->scrollArea().widget();
    // Half way across and 5 above the bottom edge of the scrolled content, away from the cards.
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(content->width() / 2, content->height() - 5));
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_TRUE(items().hasFocus());
    EXPECT_EQ(pane->focusedByPointer(), pointer);
}

TEST_F(LibraryBoardsViewTest, TitlesAndSpaceNamesStayPlainText)
{
    const QUuid odd = space(QStringLiteral("<b>Work</b> & <i>co</i>"));
    makeBoards(1, odd);
    show(ViewMode::list);
    vm().setSection(LibrarySection::space(odd));
    // QLabel's default format detects tags and would render the name as rich text, so the label
    // has to be set to plain text.
    EXPECT_EQ(pane->header().titleLabel().textFormat(), Qt::PlainText);
    EXPECT_EQ(pane->header().titleLabel().text(), "<b>Work</b> & <i>co</i>");
    EXPECT_EQ(pane->model().data(pane->model().index(0), LibraryBoardsModel::SpaceNameRole).toString(),
              "<b>Work</b> & <i>co</i>");
    vm().setSearch(QStringLiteral("<img src=x>"));
    EXPECT_EQ(pane->emptyState().titleLabel().textFormat(), Qt::PlainText);

    LibraryBoardMenu menu(vm(), rows({0}));
    QMenu* move = nullptr;
    // The entry with a menu of its own is the one for moving the board, and the space is the last
    // action in it.
    for (QAction* action : menu.actions())
        if (action->menu())
            move = action->menu();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->actions().last()->text(), "<b>Work</b> && <i>co</i>"); // "&" doubled: no mnemonic
}

TEST_F(LibraryBoardsViewTest, MissingFilesAndVanishedBoards)
{
    makeBoards(3);
    removeFiles(boards[1]);
    show(ViewMode::list);
    const auto subtitle = [this](int row) {
        return pane->model().data(pane->model().index(row), LibraryBoardsModel::SubtitleRole).toString();
    };
    EXPECT_EQ(subtitle(1), "Files missing. Use Remove from Library.");
    EXPECT_TRUE(subtitle(0).startsWith("Modified ")) << subtitle(0).toStdString();
    // Row 1 is the board without files: the double click opens nothing and leaves an error that
    // names the board.
    QTest::mouseDClick(&items(), Qt::LeftButton, {}, centre(1));
    EXPECT_EQ(vm().openBoardID(), std::nullopt);
    EXPECT_EQ(vm().errorMessage(), "The files for Board 2 are missing from disk.");

    // A menu built while the board existed, run after it left the library.
    LibraryBoardMenu menu(vm(), rows({2}));
    // Deleted through the repository and not through the view model, while the menu still holds
    // the id. Duplicate then ends in an error message.
    repository->deleteBoard(boards[2].id);
    for (QAction* action : menu.actions())
        if (action->text() == "Duplicate")
            action->trigger();
    EXPECT_EQ(vm().errorMessage(), "That item no longer exists.");

    vm().moveToTrash(rows({0}));
    vm().setSection(LibrarySection::trash());
    // boards[0] is the one trashed board, so row 0 is again its row, now with the date text for
    // the trash.
    EXPECT_TRUE(subtitle(0).startsWith("Trashed ")) << subtitle(0).toStdString();
}

TEST_F(LibraryBoardsViewTest, TheMissingFilesHintFitsItsCard)
{
    makeBoards(3);
    removeFiles(boards[1]);
    show(ViewMode::grid, 720);
    const auto role = [this](int row, int role) { return pane->model().data(pane->model().index(row), role).toString(); };
    EXPECT_EQ(role(0, LibraryBoardsModel::ShortSubtitleRole), ""); // only the hint has a shorter form
    const QString shorter = role(1, LibraryBoardsModel::ShortSubtitleRole);
    EXPECT_EQ(shorter, "Files missing");
    // The narrowest card's text beside its star holds the shorter hint whole.
    vm().setViewMode(ViewMode::grid);
    pane->resize(720, 700);
    QApplication::processEvents();
    // A card 200 wide would leave 200 - 16 - 24 - 8 = 152 for the text.
    const int textWidth = items().itemRect(1).width() - 2 * 8 - 24 - 8;
    // Measured in the caption font, so a longer wording or a larger font can make this check fail.
    const QFontMetrics caption(Typography::caption().font);
    EXPECT_LE(caption.horizontalAdvance(shorter), textWidth);
}

TEST(LibraryRowColumnsTest, ColumnsKeepTheirWidthsOnVeryWidePanes)
{
    const LibraryColumns both{true, true};
    for (const int width : {700, 900, 1400, 3000}) {
        // The columns are worked out from the rectangle and the two arguments alone, so this test
        // needs neither a window nor the fixture.
        const auto c = LibraryRowDelegate::rowColumns(QRect(0, 0, width, 60), both, 32);
        EXPECT_LE(c.text.width(), 640) << width;
        EXPECT_EQ(c.space.width(), 140) << width;
        EXPECT_EQ(c.lastOpened.width(), 120) << width;
        // Space and Last opened follow the name column, 16 apart.
        EXPECT_EQ(c.space.left(), c.text.right() + 1 + 16) << width;
        // QRect::right() is the last pixel inside the rectangle, one less than left + width, hence
        // the + 1. A column that ends at 639 is followed by one that starts at 639 + 1 + 16 = 656.
        EXPECT_EQ(c.lastOpened.left(), c.space.right() + 1 + 16) << width;
        EXPECT_EQ(c.right.right(), width - 1 - 8) << width; // the buttons keep to the trailing edge
    }
    // Below the cap the name column takes all the room there is.
    const auto narrow = LibraryRowDelegate::rowColumns(QRect(0, 0, 900, 60), both, 32);
    EXPECT_EQ(narrow.lastOpened.right() + 1 + 16, narrow.right.left());
    const auto wide = LibraryRowDelegate::rowColumns(QRect(0, 0, 3000, 60), both, 32);
    // At 3000 the cap holds, so the spare width falls between Last opened and the buttons.
    EXPECT_EQ(wide.text.width(), 640);
}

TEST_F(LibraryBoardsViewTest, TheDragImageIsASmallPlateWithTheBoard)
{
    makeBoards(1);
    const QPixmap one = LibraryDragImage::make(boards[0].id, "Board 1", 1, 1.0);
    EXPECT_EQ(one.height(), LibraryDragImage::height);
    EXPECT_LT(one.width(), LibraryDragImage::maximumWidth);
    // Two hundred wide letters run past the limit, so the width has to stop at the maximum. At a
    // device pixel ratio of 2 the pixmap holds twice as many pixels each way, which is why the
    // sizes are compared in device-independent units.
    const QPixmap long_ = LibraryDragImage::make(boards[0].id, QString(200, 'W'), 1, 2.0);
    EXPECT_EQ(long_.deviceIndependentSize().toSize(), QSize(LibraryDragImage::maximumWidth, LibraryDragImage::height));
    // Transparent beyond its rounded corners, so it reads as a plate, not a card.
    EXPECT_EQ(one.toImage().pixelColor(0, 0).alpha(), 0);
    EXPECT_GT(one.toImage().pixelColor(one.width() / 2, one.height() / 2).alpha(), 200);
}

TEST_F(LibraryBoardsViewTest, KeyboardFocusShowsTheRingOnceFocusHasLeftOnce)
{
    makeBoards(2);
    show(ViewMode::list);
    QLineEdit elsewhere(pane.get());
    elsewhere.show();
    // The view has had the focus since show(), so this call changes nothing and its Tab reason
    // goes unnoticed.
    items().setFocus(Qt::TabFocusReason);
    // Focus that never left: still counted as from the pointer, no ring.
    EXPECT_TRUE(pane->focusedByPointer());
    EXPECT_FALSE(items().keyboardFocusFlag());
    // Losing the focus is what ends the pointer state. Coming back by Tab then counts as keyboard
    // focus and shows the ring, until a click takes it away.
    elsewhere.setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(pane->focusedByPointer());
    items().setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(pane->keyboardFocusFlag());
    EXPECT_TRUE(items().keyboardFocusFlag());
    click(0);
    EXPECT_FALSE(items().keyboardFocusFlag());
}

TEST_F(LibraryBoardsViewTest, SpaceAndLastOpenedCells)
{
    const QUuid work = space(QStringLiteral("Work"));
    const BoardEntry inWork = make("In work", work);
    // This id belongs to no existing space, so the cell stays empty, just as it does for a board
    // without a space.
    const BoardEntry lost = change(make("Lost"), [](BoardEntry& e) { e.spaceID = QUuid::createUuid(); });
    const BoardEntry outside = change(make("Outside"), [](BoardEntry& e) {
        e.lastOpenedAt = QDateTime::currentDateTime().addDays(-1);
    });
    show(ViewMode::list);
    // Finds the row by id, because the order on screen depends on when a board was last opened and
    // Outside has such a time.
    const auto cell = [this](const BoardEntry& board, int role) {
        return pane->model().data(pane->model().index(pane->model().rowOf(board.id)), role).toString();
    };
    EXPECT_EQ(cell(inWork, LibraryBoardsModel::SpaceNameRole), "Work");
    EXPECT_EQ(cell(lost, LibraryBoardsModel::SpaceNameRole), "");
    EXPECT_EQ(cell(outside, LibraryBoardsModel::SpaceNameRole), "");
    EXPECT_EQ(cell(inWork, LibraryBoardsModel::LastOpenedRole), "Never");
    EXPECT_NE(cell(outside, LibraryBoardsModel::LastOpenedRole), "Never");
}

TEST_F(LibraryBoardsViewTest, BoardsAreAccessibleChildrenThatSelectAndOpen)
{
    makeBoards(3);
    for (ViewMode mode : {ViewMode::grid, ViewMode::list}) {
        show(mode);
        // Opening changes the order (last opened first): find the rows by id.
        const int second = pane->model().rowOf(boards[1].id);
        // In the grid pass the order is still 1, 2, 3, so the two rows are 1 and 2. Once Board 2
        // has been opened, the list pass finds it at row 0 and Board 3 still at row 2.
        const int third = pane->model().rowOf(boards[2].id);
        vm().setSelectionState({rows({0, 2}), std::nullopt, std::nullopt});
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&items());
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->childCount(), 3);
        QAccessibleInterface* item = list->child(second);
        ASSERT_NE(item, nullptr);
        // Asking twice has to give the same object and not a new one for each call.
        EXPECT_EQ(list->child(second), item);
        EXPECT_EQ(list->indexOfChild(item), second);
        EXPECT_TRUE(item->text(QAccessible::Name).startsWith("Board 2, Modified "));
        EXPECT_FALSE(item->state().selected);
        EXPECT_TRUE(list->child(third)->state().selected);
        auto* actions = item->actionInterface();
        ASSERT_NE(actions, nullptr);
        // Press acts like a plain click: Board 2 replaces the selected boards 1 and 3.
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(selected(), rows({1}));
        EXPECT_TRUE(actions->actionNames().contains("Open"));
        actions->doAction(QStringLiteral("Open"));
        EXPECT_EQ(vm().openBoardID(), boards[1].id);
        // Left open, the board would let the list pass meet its check without opening anything.
        vm().closeBoard();
    }
}

TEST_F(LibraryBoardsViewTest, TheHitShapeIsTheRoundedCard)
{
    makeBoards(2);
    show(ViewMode::grid);
    const QRect card = items().itemRect(0);
    EXPECT_EQ(items().rowAt(card.center()), 0);
    EXPECT_EQ(items().rowAt(card.topLeft()), -1);                       // the rounded-off corner
    EXPECT_EQ(items().rowAt(card.topLeft() + QPoint(8, 0)), 0);        // the top edge past the corner
    EXPECT_EQ(items().rowAt(card.bottomRight() - QPoint(1, 1)), -1);
    // topRight() is the card's last column of pixels, so 8 beyond it falls in the middle of the
    // gap of 16.
    EXPECT_EQ(items().rowAt(card.topRight() + QPoint(8, 40)), -1);     // the gap between cards
}

TEST_F(LibraryBoardsViewTest, AMenuOverTheBoardsKeepsThePointerFocus)
{
    makeBoards(2);
    show(ViewMode::grid);
    click(0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre(1), items().mapToGlobal(centre(1)));
    QApplication::sendEvent(&items(), &event);
    ASSERT_NE(pane->interaction().shownMenu(), nullptr);
    // Focus events caused by the opening menu are delivered here, and those of its closing by the
    // second call, before the flags are read.
    QApplication::processEvents();
    pane->interaction().shownMenu()->close();
    QApplication::processEvents();
    EXPECT_TRUE(pane->focusedByPointer());
    EXPECT_FALSE(items().keyboardFocusFlag());
}

TEST_F(LibraryBoardsViewTest, StartPanelTilesRunTheirActions)
{
    makeBoards(1);
    show(ViewMode::grid, 500);
    const auto tiles = pane->startPanel().findChildren<LibraryStartTile*>();
    ASSERT_EQ(tiles.size(), 3);
    QStringList titles;
    for (auto* tile : tiles)
        titles << tile->text();
    // The order counts: further down tiles[1] and tiles[2] run the two counted callbacks and
    // tiles[0] creates a board.
    EXPECT_EQ(titles, (QStringList{"Blank board", "Import board", "Back Up from Miro"}));
    // Narrower than the three tiles: the row scrolls sideways without a bar.
    QScrollArea& row = pane->startPanel().tileRow();
    EXPECT_EQ(row.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GT(row.horizontalScrollBar()->maximum(), 0);
    // A vertical wheel moves the row sideways until its end, then goes on to
    // the pane.
    const auto wheel = [&row](int dy) {
        const QPointF at(row.viewport()->rect().center());
        QWheelEvent event(at, row.viewport()->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(row.viewport(), &event);
        // The flag after delivery tells whether the wheel was used: false means that it was not
        // taken.
        return event.isAccepted();
    };
    EXPECT_TRUE(wheel(-120));
    EXPECT_GT(row.horizontalScrollBar()->value(), 0);
    for (int i = 0; i < 20; ++i)
        wheel(-120);
    // Twenty more steps are enough to bring the row to its end, where it stops.
    EXPECT_EQ(row.horizontalScrollBar()->value(), row.horizontalScrollBar()->maximum());
    // At the end another turn the same way is refused, while a turn back is taken because there is
    // room again.
    EXPECT_FALSE(wheel(-120));
    EXPECT_TRUE(wheel(120));
    EXPECT_LT(row.horizontalScrollBar()->value(), row.horizontalScrollBar()->maximum());
    tiles[1]->click();
    tiles[2]->click();
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(backups, 1);
    // Runs last because it creates a board and opens it, which takes the count from 1 to 2.
    tiles[0]->click();
    EXPECT_EQ(vm().boards().size(), 2u);
    ASSERT_TRUE(vm().openBoardID().has_value());
    EXPECT_EQ(vm().board(*vm().openBoardID())->title, "Untitled board");
}

// The widths the boards pane gets beside the sidebar in the smallest main
// window: each header button keeps its ideal size and lies inside the pane,
// and each start tile keeps its size and can be scrolled fully into view.
TEST_F(LibraryBoardsViewTest, NarrowPaneKeepsButtonsAndTilesWhole)
{
    makeBoards(2);
    for (const int width : {470, 420}) {
        SCOPED_TRACE(width);
        show(ViewMode::grid, width);
        LibraryPaneHeader& header = pane->header();
        const QRect bounds = pane->rect();
        for (QPushButton* button : {&header.importButton(), &header.backUpButton(), &header.createButton()}) {
            SCOPED_TRACE(button->text().toStdString());
            // Mapped into the pane's coordinates, since a button's own position is relative to its
            // parent and could not be compared with bounds.
            const QRect box(button->mapTo(pane.get(), QPoint(0, 0)), button->size());
            EXPECT_GE(button->width(), button->sizeHint().width());
            EXPECT_TRUE(bounds.contains(box)) << box.x() << "," << box.width() << " in " << bounds.width();
        }
        EXPECT_TRUE(header.titleLabel().geometry().right() < header.width());
        QScrollArea& row = pane->startPanel().tileRow();
        for (LibraryStartTile* tile : pane->startPanel().findChildren<LibraryStartTile*>()) {
            SCOPED_TRACE(tile->text().toStdString());
            EXPECT_GE(tile->width(), tile->sizeHint().width());
            EXPECT_GE(tile->height(), tile->sizeHint().height());
            // With margins of 0 the row scrolls only as far as the tile needs. The tile's box has
            // to be taken after this call, because scrolling moves it.
            row.ensureWidgetVisible(tile, 0, 0);
            const QRect box(tile->mapTo(pane.get(), QPoint(0, 0)), tile->size());
            // The visible part of the tile row in the pane's coordinates. A tile inside it is not
            // cut off at either side.
            const QRect shown(row.viewport()->mapTo(pane.get(), QPoint(0, 0)), row.viewport()->size());
            EXPECT_TRUE(shown.contains(box)) << box.x() << "," << box.width() << " in " << shown.x() << ","
                                             << shown.width();
            // Without this a tile could fit the row's viewport and still be cut off by the edge of
            // the pane.
            EXPECT_TRUE(bounds.contains(shown));
        }
    }
}
