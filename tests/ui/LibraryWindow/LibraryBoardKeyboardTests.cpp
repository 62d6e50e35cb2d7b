// The boards pane from the keyboard and to assistive technology: arrow keys,
// Return, Escape, select all, the trash shortcuts, the focus ring and the
// accessible children.
#include "LibraryBoardsViewFixture.h"

using namespace zuvo;
using namespace zuvo::test;

// The expected boards are written in terms of the column count, since the layout decides it. With
// four columns, Down from board 0 gives 4, Right gives 5 and Up gives 1. Shift+Down then selects 1
// to 5, which is five boards, or columns + 1.
TEST_F(LibraryBoardsViewTest, ArrowKeysStepByRowsAndTiles)
{
    makeBoards(10);
    show(ViewMode::grid, 1100); // four or five columns
    const int columns = pane->columnCount();
    ASSERT_GE(columns, 3);
    click(0);
    key(Qt::Key_Down);
    EXPECT_EQ(selected(), rows({columns}));
    // An arrow key turns the focus that the click gave into keyboard focus, which is what brings
    // up the ring.
    EXPECT_FALSE(pane->focusedByPointer());
    EXPECT_TRUE(items().keyboardFocusFlag());
    key(Qt::Key_Right);
    EXPECT_EQ(selected(), rows({columns + 1}));
    key(Qt::Key_Up);
    EXPECT_EQ(selected(), rows({1}));
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selected().size(), columns + 1);

    vm().setViewMode(ViewMode::list);
    // Lets the pane switch to the list before the click needs the position of a row in it.
    QApplication::processEvents();
    click(2);
    key(Qt::Key_Down);
    EXPECT_EQ(selected(), rows({3}));
    // Left and right mean nothing in the list and travel on.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    // A false result means that the pane did not use the key, so its caller can pass it on.
    EXPECT_FALSE(pane->handleKey(&left));
    EXPECT_EQ(selected(), rows({3}));
}

TEST_F(LibraryBoardsViewTest, ArrowKeysScrollTheCursorIntoView)
{
    makeBoards(40);
    show(ViewMode::list, 800);
    pane->resize(800, 400);
    QApplication::processEvents();
    click(0);
    // Thirty steps from row 0 put the cursor on row 30, far below what a pane 400 high can show
    // without scrolling.
    for (int i = 0; i < 30; ++i)
        key(Qt::Key_Down);
    const QRect cursor = pane->listView().itemRect(30);
    // The row's rectangle is in the list's coordinates, so it is mapped to the viewport to see
    // whether it lies wholly in view.
    const QPoint top = pane->listView().mapTo(pane->scrollArea().viewport(), cursor.topLeft());
    EXPECT_GE(top.y(), 0);
    EXPECT_LE(top.y() + cursor.height(), pane->scrollArea().viewport()->height());
}

TEST_F(LibraryBoardsViewTest, ReturnEscapeAndSelectAll)
{
    makeBoards(4);
    show(ViewMode::grid);
    click(0);
    // With two boards selected Return has no single board to open, so it is left unused.
    click(1, Qt::ControlModifier);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_FALSE(pane->handleKey(&enter));
    EXPECT_EQ(vm().openBoardID(), std::nullopt);

    key(Qt::Key_Escape);
    EXPECT_TRUE(selected().isEmpty());
    // The first Escape cleared the selection; a second finds nothing to clear and is passed on.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(pane->handleKey(&escape));

    // Ctrl+A: every shown board, search respected, no anchor or cursor.
    vm().setSearch(QStringLiteral("Board 1"));
    QApplication::processEvents();
    QKeyEvent plainA(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_FALSE(pane->handleKey(&plainA));
    items().setFocus();
    // Alt held as well does not stop Ctrl+A. Of the four boards only "Board 1" matches the search,
    // so it alone is selected.
    key(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(vm().selectionState(), (LibrarySelection{rows({0}), std::nullopt, std::nullopt}));
    vm().setSearch(QString());
    QApplication::processEvents();
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selected(), rows({0, 1, 2, 3}));

    // A plain click cuts the selection down to one board, which Return can then open.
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
    // Row 0 now holds boards[1], because the first board has left this section for the trash.
    click(0);
    QTest::keyClick(&items(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(vm().board(boards[1].id)->isTrashed());

    vm().setSection(LibrarySection::trash());
    QApplication::processEvents();
    click(0);
    // A board is selected here, so it is the trash section that keeps the action disabled.
    // Triggering a disabled action does nothing.
    EXPECT_FALSE(trash.isEnabled());
    trash.trigger();
    EXPECT_EQ(vm().trashCount(), 2);
}

TEST_F(LibraryBoardsViewTest, ATextFieldWithTheFocusKeepsCtrlBackspaceForItsWords)
{
    makeBoards(2);
    show(ViewMode::grid);
    click(0);
    // A child of the pane, so the focus stays inside it while leaving the boards.
    QLineEdit search(pane.get());
    search.setText(QStringLiteral("my sprint"));
    search.show();
    search.setFocus();
    QApplication::processEvents();
    // Board 0 is still selected, so the focus in the text field is the only reason for the action
    // to be off. The key then reaches the field and deletes the word before the cursor, turning
    // "my sprint" into "my ".
    EXPECT_FALSE(pane->trashAction().isEnabled());
    QTest::keyClick(&search, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_FALSE(vm().board(boards[0].id)->isTrashed());
    EXPECT_EQ(search.text(), QStringLiteral("my "));

    items().setFocus();
    QApplication::processEvents();
    // Returning the focus is enough to enable the action again, as the selection was kept.
    EXPECT_TRUE(pane->trashAction().isEnabled());
}

// Focus counts as coming from the pointer until it has left the boards once. After that, returning
// by Tab shows the ring, and a click takes it away again.
TEST_F(LibraryBoardsViewTest, KeyboardFocusShowsTheRingOnceFocusHasLeftOnce)
{
    makeBoards(2);
    show(ViewMode::list);
    QLineEdit elsewhere(pane.get());
    elsewhere.show();
    items().setFocus(Qt::TabFocusReason);
    // Focus that never left: still counted as from the pointer, no ring.
    EXPECT_TRUE(pane->focusedByPointer());
    EXPECT_FALSE(items().keyboardFocusFlag());
    elsewhere.setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(pane->focusedByPointer());
    items().setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(pane->keyboardFocusFlag());
    EXPECT_TRUE(items().keyboardFocusFlag());
    click(0);
    EXPECT_FALSE(items().keyboardFocusFlag());
}

TEST_F(LibraryBoardsViewTest, BoardsAreAccessibleChildrenThatSelectAndOpen)
{
    makeBoards(3);
    for (ViewMode mode : {ViewMode::grid, ViewMode::list}) {
        show(mode);
        // Opening changes the order (last opened first): find the rows by id.
        const int second = pane->model().rowOf(boards[1].id);
        const int third = pane->model().rowOf(boards[2].id);
        // Board 1 is left out, so its item must read as unselected while board 2's reads as
        // selected.
        vm().setSelectionState({rows({0, 2}), std::nullopt, std::nullopt});
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&items());
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->childCount(), 3);
        QAccessibleInterface* item = list->child(second);
        ASSERT_NE(item, nullptr);
        // Asking twice must give the same object, so that a client can keep it and look up its
        // index.
        EXPECT_EQ(list->child(second), item);
        EXPECT_EQ(list->indexOfChild(item), second);
        // Only the start is compared, since the rest of the name depends on the current time.
        EXPECT_TRUE(item->text(QAccessible::Name).startsWith("Board 2, Modified "));
        EXPECT_FALSE(item->state().selected);
        EXPECT_TRUE(list->child(third)->state().selected);
        auto* actions = item->actionInterface();
        ASSERT_NE(actions, nullptr);
        // Pressing selects this board alone, replacing the two selected before, and does not open
        // it; that is a separate action.
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(selected(), rows({1}));
        EXPECT_TRUE(actions->actionNames().contains("Open"));
        actions->doAction(QStringLiteral("Open"));
        EXPECT_EQ(vm().openBoardID(), boards[1].id);
        // Closed again so that the list pass starts with no board open and its own Open action is
        // what the check sees.
        vm().closeBoard();
    }
}
