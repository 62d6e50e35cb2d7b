// The library's keyboard paths and what a screen reader reads of them: Home
// and End in the grid and the list, Delete, the star and "More actions"
// buttons reached by Tab from the cursor's board and pressed by Return or
// Space, and their accessible elements, with titles of markup, control
// characters and 10,000 characters read as plain text.
#include "ui/LibraryWindow/LibraryBoardsView.h"

#include "ui/LibraryWindow/Items/LibraryBoardInteraction.h"
#include "ui/LibraryWindow/Items/LibraryBoardMenu.h"
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"
#include "ui/LibraryWindow/Items/LibraryItemsView.h"
#include "ui/LibraryWindow/Controls/MenuPicker.h"
#include "ui/LibraryWindow/Pane/LibraryControls.h"

#include "AccentRing.h"
#include "LibraryWindowFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;
using ViewMode = LibraryViewModel::ViewMode;
using Part = LibraryItemsView::Part;

namespace {

// The view model comes from the fixture base and the pane from this class, so a test calls
// makeBoards() first and then show(), which reloads before it builds the pane.
class LibraryKeyboardPathTest : public ::testing::Test, public LibraryWindowFixture {
protected:
    // Kept in the order of creation, which need not be the order of the rows; a test that needs
    // the row of a given entry asks the model with rowOf().
    std::vector<BoardEntry> boards;
    // As a member of the derived class it is destroyed before the fixture base, so the pane goes
    // before what the base holds.
    std::unique_ptr<LibraryBoardsView> pane;

    // Appends, so a second call adds to the boards already there and starts again at "Board 1".
    void makeBoards(int n)
    {
        for (int i = 1; i <= n; ++i)
            boards.push_back(make(QStringLiteral("Board %1").arg(i), std::nullopt, i));
    }
    // May be called again for another view mode. The assertion inside returns from this function
    // alone, not from the test that called it.
    void show(ViewMode mode)
    {
        reload();
        vm().setViewMode(mode);
        // The new pane is built before the assignment deletes the old one, so both exist for a
        // moment unless the test has reset the pane first.
        pane = std::make_unique<LibraryBoardsView>(
            vm(), [] {}, [] {});
        pane->resize(900, 700);
        pane->show();
        pane->activateWindow();
        // Qt gives hasFocus() as true only in the active window, so the focus checks of the tests
        // depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
        QApplication::processEvents();
    }
    // Asked of the pane on each call, because show() replaces the pane and its views; it needs a
    // pane that has been shown.
    LibraryItemsView& items() { return *pane->shownItemsView(); }
    // The key goes to the items view by name, so this alone does not prove that the view has the
    // keyboard.
    void key(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&items(), Qt::Key(key), modifiers); }
    QSet<QUuid> selected() { return vm().selectionState().ids; }
    // Reads the model as it is now: after a board is trashed or the section changes, the same row
    // can give another id.
    QUuid id(int row) { return pane->model().board(row).id; }
    // Row numbers serve as the child indexes of the view's accessible element. It is queried anew
    // each time, so no interface is held across a reload.
    QAccessibleInterface* item(int row) { return QAccessible::queryAccessibleInterface(&items())->child(row); }
    QStringList buttonNames(int row)
    {
        QStringList names;
        for (int i = 0; i < item(row)->childCount(); ++i)
            names << item(row)->child(i)->text(QAccessible::Name);
        return names;
    }
};

} // namespace

TEST_F(LibraryKeyboardPathTest, HomeAndEndGoToTheFirstAndLastBoard)
{
    makeBoards(5);
    for (ViewMode mode : {ViewMode::grid, ViewMode::list}) {
        show(mode);
        items().setFocus(Qt::TabFocusReason);
        struct Case {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            QSet<int> rows;
        };
        // The cases run in order, each from the selection the one before left. The first Home puts
        // the anchor on row 0, so Shift+End takes rows 0 to 4; the last Home shows that a plain
        // key drops the range again.
        const Case cases[] = {
            {Qt::Key_End, {}, {4}},
            {Qt::Key_Home, {}, {0}},
            {Qt::Key_End, Qt::ShiftModifier, {0, 1, 2, 3, 4}}, // from the anchor to the last
            {Qt::Key_Home, {}, {0}},
        };
        for (const Case& c : cases) {
            key(c.key, c.modifiers);
            // The selection holds ids, so the expected rows are translated through the model
            // before the comparison.
            QSet<QUuid> expected;
            for (int row : c.rows)
                expected.insert(id(row));
            EXPECT_EQ(selected(), expected) << "key " << c.key;
        }
        // Holds because the last case is a Home.
        EXPECT_EQ(vm().selectionState().cursor, id(0));
        EXPECT_TRUE(pane->keyboardFocusFlag()) << "a key move shows the keyboard ring";
    }
}

TEST_F(LibraryKeyboardPathTest, DeleteTrashesTheSelectionAndATextFieldKeepsIt)
{
    makeBoards(3);
    show(ViewMode::list);
    EXPECT_TRUE(pane->trashAction().shortcuts().contains(QKeySequence(Qt::Key_Delete)));
    items().setFocus(Qt::TabFocusReason);
    key(Qt::Key_Home);
    // Taken before the key, since row 0 is another board once this one has left the list.
    const QUuid first = id(0);
    key(Qt::Key_Delete);
    EXPECT_TRUE(vm().board(first)->isTrashed());

    // Selects a board again, so that a Delete wrongly taken from the text field would have
    // something to trash.
    key(Qt::Key_Home);
    const QUuid next = id(0);
    // On the stack although the pane is its parent: it is destroyed at the end of the test, before
    // the pane, and takes itself off the parent's children.
    QLineEdit field(pane.get());
    field.setText(QStringLiteral("abc"));
    field.show();
    field.setFocus();
    // setText() leaves the cursor at the end, where Delete has nothing to remove; from position 0
    // it turns "abc" into "bc".
    field.setCursorPosition(0);
    QApplication::processEvents();
    QTest::keyClick(&field, Qt::Key_Delete);
    EXPECT_EQ(field.text(), QStringLiteral("bc"));
    EXPECT_FALSE(vm().board(next)->isTrashed());

    // In the Trash, Delete trashes nothing further (and deletes nothing).
    vm().setSection(LibrarySection::trash());
    QApplication::processEvents();
    // The text field still has the keyboard from the step before.
    items().setFocus(Qt::TabFocusReason);
    key(Qt::Key_Home);
    key(Qt::Key_Delete);
    // The one board is that of the first Delete; the next check shows that it still exists and was
    // not removed for good.
    EXPECT_EQ(vm().trashCount(), 1);
    EXPECT_TRUE(vm().board(first).has_value());
}

TEST_F(LibraryKeyboardPathTest, TabGoesFromTheCursorsBoardToItsStarAndMoreActionsAndOn)
{
    makeBoards(3);
    struct Case {
        ViewMode mode;
        std::vector<Part> path;
    };
    // The stops in Tab order. The grid has no "More actions" stop, so its path ends at the star;
    // the checks below read the last and the last but one entry, so a path needs at least two.
    const Case cases[] = {
        {ViewMode::list, {Part::board, Part::star, Part::more}},
        {ViewMode::grid, {Part::board, Part::star}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode == ViewMode::list ? "list" : "grid");
        show(c.mode);
        // The view model outlives the pane, so the cursor of the previous round would otherwise
        // still be there when Tab is tried without one.
        vm().setSelectionState({});
        // Owned by the pane and deleted by the reset at the end of the round.
        auto* after = new QLineEdit(pane.get()); // a control after the boards in the Tab order
        after->show();
        items().setFocus(Qt::TabFocusReason);
        // No cursor: Tab leaves at once.
        QTest::keyClick(&items(), Qt::Key_Tab);
        EXPECT_FALSE(items().hasFocus());

        items().setFocus(Qt::TabFocusReason);
        key(Qt::Key_Down);
        key(Qt::Key_Down); // a board other than the first
        ASSERT_TRUE(vm().selectionState().cursor);
        // Copied, because the later keys move the cursor while the checks still need this board's
        // id.
        const QUuid board = *vm().selectionState().cursor;
        ASSERT_NE(board, id(0));
        // Checks first and presses Tab after, except on the last step, so the loop ends with the
        // keyboard on the last button and not outside the view.
        for (std::size_t i = 0; i < c.path.size(); ++i) {
            EXPECT_TRUE(items().hasFocus());
            EXPECT_EQ(items().focusedPart(), c.path[i]) << "step " << i;
            if (i + 1 < c.path.size())
                QTest::keyClick(&items(), Qt::Key_Tab);
        }
        // One step back: from "More actions" to the star in the list, from the star to the board
        // in the grid. The Tab after it returns to the last button.
        QTest::keyClick(&items(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(items().focusedPart(), c.path[c.path.size() - 2]);
        QTest::keyClick(&items(), Qt::Key_Tab);

        if (c.path.back() == Part::more) {
            QTest::keyClick(&items(), Qt::Key_Return);
            LibraryBoardMenu* menu = pane->interaction().shownMenu();
            ASSERT_NE(menu, nullptr) << "Return on More actions opens its menu";
            EXPECT_EQ(menu->ids(), QSet<QUuid>{board});
            menu->close();
            QApplication::processEvents();
            // The window gets the keyboard back, as when the menu closes on a desktop.
            pane->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
            ASSERT_TRUE(items().hasFocus());
            EXPECT_EQ(items().focusedPart(), Part::more) << "the menu gives the keyboard back to its button";
            // Steps back to the star, so that list and grid enter the checks below in the same
            // place.
            QTest::keyClick(&items(), Qt::Key_Backtab, Qt::ShiftModifier);
        }
        ASSERT_EQ(items().focusedPart(), Part::star);
        // Two presses by two keys: Space sets the star and Return clears it, which leaves the
        // board as it was for the next round.
        QTest::keyClick(&items(), Qt::Key_Space);
        EXPECT_TRUE(vm().board(board)->isStarred) << "Space on the star stars that board";
        QTest::keyClick(&items(), Qt::Key_Return);
        EXPECT_FALSE(vm().board(board)->isStarred) << "Return on the star unstars it";
        EXPECT_EQ(items().focusedPart(), Part::star) << "the star keeps the keyboard across the reload";

        // An arrow goes back to the boards themselves.
        key(Qt::Key_Up);
        EXPECT_EQ(items().focusedPart(), Part::board);
        // The arrow also moves the cursor, here from the second board to the first, and does not
        // merely leave the button.
        EXPECT_EQ(selected(), QSet<QUuid>{id(0)});
        QTest::keyClick(&items(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_FALSE(items().hasFocus());
        // Shift+Tab from the next control comes back on the last button.
        after->setFocus(Qt::OtherFocusReason);
        // The focus reason decides where the view is entered: with the Tab reason above it was the
        // board, with Backtab it is the last button.
        items().setFocus(Qt::BacktabFocusReason);
        EXPECT_EQ(items().focusedPart(), c.path.back());
        // Also deletes the extra field, so the next round starts with a new Tab order.
        pane.reset();
    }
}

// The button of the cursor's board that has the keyboard shows the accent
// ring around itself; the others, and the buttons while the board itself has
// the keyboard, show none.
TEST_F(LibraryKeyboardPathTest, TheFocusedButtonShowsTheAccentRing)
{
    makeBoards(2);
    for (const ViewMode mode : {ViewMode::list, ViewMode::grid}) {
        SCOPED_TRACE(mode == ViewMode::list ? "list" : "grid");
        show(mode);
        items().setFocus(Qt::TabFocusReason);
        key(Qt::Key_Down);
        const int row = pane->model().rowOf(*vm().selectionState().cursor);
        // In Tab order, since the loop below presses Tab once for each entry.
        std::vector<Part> parts{Part::star};
        if (mode == ViewMode::list)
            parts.push_back(Part::more);
        // The baseline, with the keyboard on the board itself: without it, a ring that was drawn
        // all the time could pass for the focused one.
        for (const Part part : parts)
            EXPECT_FALSE(showsAccentRing(items().grab().toImage(), items().partRect(row, part)))
                << "no ring on the board's buttons";
        for (const Part focused : parts) {
            QTest::keyClick(&items(), Qt::Key_Tab);
            ASSERT_EQ(items().focusedPart(), focused);
            // One picture serves all the buttons, so they are compared in the same state. With the
            // star focused in the list, the star must show a ring and "More actions" none.
            const QImage picture = items().grab().toImage();
            for (const Part part : parts)
                EXPECT_EQ(showsAccentRing(picture, items().partRect(row, part)), part == focused);
        }
        pane.reset();
    }
}

TEST_F(LibraryKeyboardPathTest, StarAndMoreActionsAreButtonsOfTheirBoardForScreenReaders)
{
    // One "L" and 9,999 "o" make 10,000 characters.
    const QString longTitle = QStringLiteral("L") + QString(9999, QLatin1Char('o'));
    struct Case {
        QString title;
        QString read;
    };
    // Markup and entities must come through letter for letter. In the third title the tab, U+0001,
    // the line feed and U+2028 each become one space, which gives "A B C D E".
    const Case cases[] = {
        {QStringLiteral("Plan"), QStringLiteral("Plan")},
        {QStringLiteral("<b>Bold</b> &amp; it"), QStringLiteral("<b>Bold</b> &amp; it")},
        {QStringLiteral("A\tB\u0001C\nD\u2028E"), QStringLiteral("A B C D E")},
        {longTitle, longTitle},
    };
    for (const Case& c : cases)
        boards.push_back(make(c.title));
    show(ViewMode::list);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int row = pane->model().rowOf(boards[i].id);
        ASSERT_GE(row, 0);
        // The comma after the title proves that it is read whole, as a shortened one would not be
        // followed by it there.
        EXPECT_TRUE(item(row)->text(QAccessible::Name).startsWith(cases[i].read + QStringLiteral(", ")));
        EXPECT_EQ(buttonNames(row), (QStringList{QStringLiteral("Star ") + cases[i].read,
                                                 QStringLiteral("More actions for ") + cases[i].read}));
    }
    // "Star " is 5 characters, so the name has 10,005 and the long title is not cut.
    EXPECT_EQ(buttonNames(pane->model().rowOf(boards[3].id))[0].size(), 5 + 10000);

    const int row = pane->model().rowOf(boards[0].id);
    QAccessibleInterface* star = item(row)->child(0);
    EXPECT_EQ(star->role(), QAccessible::Button);
    EXPECT_EQ(star->parent(), item(row));
    EXPECT_EQ(item(row)->indexOfChild(star), 0);
    EXPECT_EQ(star->text(QAccessible::Description), QStringLiteral("Add Star"));
    // Accessible rectangles are in screen coordinates, while partRect() is in those of the view,
    // hence the mapping.
    EXPECT_EQ(star->rect().center(), items().mapToGlobal(items().partRect(row, Part::star).center()));
    EXPECT_TRUE(star->state().focusable);
    star->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(vm().board(boards[0].id)->isStarred);
    // The row and its element are looked up again, as the change of the star may have moved or
    // rebuilt them.
    const int after = pane->model().rowOf(boards[0].id);
    EXPECT_EQ(item(after)->child(0)->text(QAccessible::Name), QStringLiteral("Remove star from Plan"));

    QAccessibleInterface* more = item(after)->child(1);
    EXPECT_EQ(more->text(QAccessible::Description), QStringLiteral("More actions"));
    more->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_NE(pane->interaction().shownMenu(), nullptr);
    EXPECT_EQ(pane->interaction().shownMenu()->ids(), QSet<QUuid>{boards[0].id});
    pane->interaction().shownMenu()->close();

    // The keyboard on a button: that button is the focused element.
    items().setFocus(Qt::TabFocusReason);
    // Makes the board the cursor's board; without a cursor Tab would leave the view instead of
    // going to the star.
    vm().click(boards[0].id, LibrarySelection::Mode::replace);
    QTest::keyClick(&items(), Qt::Key_Tab);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&items());
    ASSERT_NE(list->focusChild(), nullptr);
    EXPECT_EQ(list->focusChild()->text(QAccessible::Name), QStringLiteral("Remove star from Plan"));
    EXPECT_TRUE(list->focusChild()->state().focused);

    // In the Trash the rows keep only "More actions".
    vm().moveToTrash({boards[1].id});
    vm().setSection(LibrarySection::trash());
    QApplication::processEvents();
    // Row 0 is enough, because a single board has been trashed.
    EXPECT_EQ(buttonNames(0), QStringList{QStringLiteral("More actions for <b>Bold</b> &amp; it")});
}

TEST_F(LibraryKeyboardPathTest, ViewModeButtonsReadAsSelectedAndSwitchByTheirDefaultAction)
{
    makeBoards(2);
    show(ViewMode::list);
    LibraryControls& controls = pane->controls();
    // Both interfaces are fetched once and read again after the press, so the later checks show
    // that their state follows the view mode.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&controls.gridButton());
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&controls.listButton());
    EXPECT_EQ(grid->role(), QAccessible::Button);
    EXPECT_EQ(grid->text(QAccessible::Name), "Grid");
    EXPECT_FALSE(grid->state().selected);
    EXPECT_TRUE(list->state().selected);
    EXPECT_FALSE(grid->state().checked) << "a mode, not a check box";
    grid->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(vm().viewMode(), ViewMode::grid);
    EXPECT_TRUE(grid->state().selected);
    EXPECT_FALSE(list->state().selected);
}

// Tab walks the filter, the sort and the two view mode buttons; the one with
// the keyboard shows the accent ring, and Return presses it.
TEST_F(LibraryKeyboardPathTest, TheControlsRowTakesTheKeyboardWithTheAccentRing)
{
    makeBoards(2);
    show(ViewMode::list);
    LibraryControls& controls = pane->controls();
    // In Tab order: the loop walks it by index, and index 2 is the grid button in the steps after
    // it.
    const std::vector<QAbstractButton*> row{&controls.filterPicker(), &controls.sortPicker(), &controls.gridButton(),
                                            &controls.listButton()};
    // TabFocus means that Tab reaches the button but a mouse click does not take the keyboard to
    // it.
    for (QAbstractButton* button : row)
        EXPECT_EQ(button->focusPolicy(), Qt::TabFocus) << button->accessibleName().toStdString();
    row.front()->setFocus(Qt::TabFocusReason);
    for (std::size_t i = 0; i < row.size(); ++i) {
        ASSERT_TRUE(row[i]->hasFocus()) << i;
        // Compares each button with each step, 16 checks in all, so a ring left behind on the
        // previous button fails too.
        for (std::size_t j = 0; j < row.size(); ++j)
            EXPECT_EQ(showsAccentRing(row[j]->grab().toImage(), row[j]->rect()), i == j) << i << " " << j;
        if (i + 1 < row.size())
            QTest::keyClick(row[i], Qt::Key_Tab);
    }
    // The loop ends on the list button. The key is sent to the grid button, but Qt moves on from
    // the window's focus widget, so one step back lands on the grid button.
    QTest::keyClick(row[2], Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(row[2]->hasFocus());
    // The pane was shown as a list, so the grid mode can come only from this press.
    QTest::keyClick(row[2], Qt::Key_Return);
    EXPECT_EQ(vm().viewMode(), ViewMode::grid);
}
