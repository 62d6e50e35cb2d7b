// The title bar and the board sidebar over a library with boards on disk.
#include "ui/BoardWindow/Sidebar/BoardSidebarView.h"
#include "ui/BoardWindow/Sidebar/SidebarRowButton.h"
#include "ui/BoardWindow/TitleBar/BoardTitleBar.h"

#include "EditorFixture.h"
#include "ui/Style/Typography.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QVBoxLayout>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::bwtest;

namespace {

// Compares the whole visible text, case included, and returns the first action that matches, or
// null when none does.
QAction* menuItem(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Each test starts with a library holding one board, already open. The bars are locals of the
// tests or children of a local window, so they go before the library they refer to.
class TitleBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tags make a label that interprets markup show something other than the stored title,
        // which is what the plain text checks rely on.
        id = fixture.addFixtureBoard(QStringLiteral("Roadmap <b>2027</b>"));
        fixture.library->open(id);
    }
    LibraryFixture fixture;
    QUuid id;
};

} // namespace

TEST_F(TitleBarTest, ShowsTheEntryTitleAsPlainTextAndBoardWithoutAnEntry)
{
    BoardTitleBar bar(*fixture.library, id);
    EXPECT_EQ(bar.titleLabel()->text(), QStringLiteral("Roadmap <b>2027</b>"));
    EXPECT_EQ(bar.titleLabel()->textFormat(), Qt::PlainText);
    // The tooltip shows the title as written, not as markup.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(bar.titleLabel()->toolTip()).toPlainText(),
              QStringLiteral("Roadmap <b>2027</b>"));
    EXPECT_EQ(bar.panelGeometry().height(), 44);
    EXPECT_EQ(bar.backButton()->toolTip(), QStringLiteral("Back to the library (Ctrl+[)"));
    // A fresh random id matches no board of the library, so there is no entry to take a title from
    // and the bar falls back to "Board".
    bar.setBoardID(QUuid::createUuid());
    EXPECT_EQ(bar.titleLabel()->text(), QStringLiteral("Board"));
    // Renaming still opens its field without an entry, filled with the same fallback title.
    bar.beginRename();
    ASSERT_NE(bar.renameField(), nullptr);
    EXPECT_EQ(bar.renameField()->text(), QStringLiteral("Board"));
    EXPECT_EQ(bar.renameField()->placeholderText(), QStringLiteral("Name"));
}

TEST_F(TitleBarTest, TheSidebarButtonAndInsetFollowTheSidebar)
{
    BoardTitleBar bar(*fixture.library, id);
    // The bar is never shown here, so isVisible() would be false for its children in either state.
    // isHidden() tells whether the button itself was hidden.
    EXPECT_TRUE(bar.showSidebarButton()->isHidden());
    const int shownWidth = bar.panelGeometry().width();
    bar.setSidebarHidden(true);
    EXPECT_FALSE(bar.showSidebarButton()->isHidden());
    // The left margin is the shadow's margin plus 4 while the button leads the bar, and plus 16
    // when the title does.
    EXPECT_EQ(bar.layout()->contentsMargins().left(), FloatingPanel::shadowMargin + 4);
    EXPECT_GT(bar.panelGeometry().width(), shownWidth);
    int requests = 0;
    QObject::connect(&bar, &BoardTitleBar::showSidebarRequested, [&] { ++requests; });
    // The bar only asks for the sidebar through the signal. It is delivered within click(), so the
    // count can be read without running the event loop.
    bar.showSidebarButton()->click();
    EXPECT_EQ(requests, 1);
    bar.setSidebarHidden(false);
    EXPECT_EQ(bar.layout()->contentsMargins().left(), FloatingPanel::shadowMargin + 16);
}

TEST_F(TitleBarTest, TheMenuRenamesDuplicatesStarsAndGoesBack)
{
    BoardTitleBar bar(*fixture.library, id);
    QMenu& menu = *bar.boardMenu();
    // The menu is never popped up here, so updateMenu() is called by hand before each look at the
    // star entry, whose text depends on whether the board has its star.
    bar.updateMenu();
    ASSERT_NE(menuItem(menu, "Add Star"), nullptr);
    menuItem(menu, "Add Star")->trigger();
    EXPECT_TRUE(fixture.library->board(id)->isStarred);
    bar.updateMenu();
    ASSERT_NE(menuItem(menu, "Remove Star"), nullptr);

    // The count is compared with the one before, so the check holds however many boards the
    // fixture starts with. The copy must not become the open board.
    const std::size_t boards = fixture.library->boards().size();
    menuItem(menu, "Duplicate")->trigger();
    EXPECT_EQ(fixture.library->boards().size(), boards + 1);
    EXPECT_EQ(fixture.library->openBoardID(), id);

    // The dialog must not block: trigger() has to return with the dialog still open, as the lines
    // below fill in its field and accept it from outside.
    menuItem(menu, QString::fromUtf8("Rename…"))->trigger();
    ASSERT_NE(bar.renameDialog(), nullptr);
    EXPECT_EQ(bar.renameField()->text(), QStringLiteral("Roadmap <b>2027</b>"));
    // Spaces at both ends are dropped and the inner one stays, so "  Roadmap 2028 " is stored as
    // "Roadmap 2028".
    bar.renameField()->setText(QStringLiteral("  Roadmap 2028 "));
    bar.renameDialog()->accept();
    EXPECT_EQ(fixture.library->board(id)->title, QStringLiteral("Roadmap 2028"));
    // The label follows the library's new title at once, with no call to refresh the bar.
    EXPECT_EQ(bar.titleLabel()->text(), QStringLiteral("Roadmap 2028"));

    menuItem(menu, "Back to Library")->trigger();
    EXPECT_FALSE(fixture.library->openBoardID());
}

TEST_F(TitleBarTest, TheRenameDialogIsFixedSizeAndReturnRenames)
{
    QWidget window;
    // The window is the parent and deletes the bar, so the test does not.
    auto* bar = new BoardTitleBar(*fixture.library, id, &window);
    window.show();
    bar->beginRename();
    QDialog* dialog = bar->renameDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog has to be on screen before the Return key further down is sent to its field.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    // Equal smallest and largest sizes leave the user nothing to resize.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    QPushButton* rename = nullptr;
    // The button is found by its text among the dialog's children; the null check below catches a
    // changed caption.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Rename"))
            rename = button;
    ASSERT_NE(rename, nullptr);
    // A dialog presses its default button when Return is typed in a line edit, so the key sent
    // below depends on this.
    EXPECT_TRUE(rename->isDefault());
    bar->renameField()->setText(QStringLiteral("Roadmap 2029"));
    QTest::keyClick(bar->renameField(), Qt::Key_Return);
    EXPECT_EQ(fixture.library->board(id)->title, QStringLiteral("Roadmap 2029"));
}

TEST_F(TitleBarTest, CtrlBracketClosesTheBoard)
{
    QWidget window;
    auto* bar = new BoardTitleBar(*fixture.library, id, &window);
    window.show();
    // The outcome of the wait does not decide the test: the shortcut is compared as a value and
    // the button is clicked directly, and neither needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window) || true);
    EXPECT_EQ(bar->backButton()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    bar->backButton()->click();
    EXPECT_FALSE(fixture.library->openBoardID());
}

// Follows one sidebar through a change of the open board: the row of the open board is marked, a
// click on another row opens that board, and the marking moves along.
TEST(BoardSidebarTest, ListsTheSpacesBoardsAndSwitchesBetweenThem)
{
    LibraryFixture fixture;
    const QUuid first = fixture.addFixtureBoard(QStringLiteral("Alpha"));
    const QUuid second = fixture.addFixtureBoard(QStringLiteral("Beta"));
    fixture.library->open(first);
    BoardSidebarView sidebar(*fixture.library);
    EXPECT_EQ(sidebar.spaceTitle()->text(), QStringLiteral("Boards"));
    EXPECT_EQ(sidebar.countLabel()->text(), QStringLiteral("2 boards"));
    ASSERT_EQ(sidebar.boardRows().size(), 2u);
    EXPECT_EQ(sidebar.boardRows()[0]->text(), QStringLiteral("Alpha"));
    EXPECT_TRUE(sidebar.boardRows()[0]->isOpen());
    EXPECT_FALSE(sidebar.boardRows()[1]->isOpen());
    // The open board's row is set apart by weight as well, taking that of the headline style.
    EXPECT_EQ(sidebar.boardRows()[0]->font().weight(), Typography::headline().font.weight());

    sidebar.boardRows()[0]->click(); // the open board: nothing changes
    EXPECT_EQ(fixture.library->openBoardID(), first);
    sidebar.boardRows()[1]->click();
    // The rows are replaced when the open board changes, so events are run first and the rows are
    // then asked for again by index instead of through kept pointers.
    QApplication::processEvents();
    EXPECT_EQ(fixture.library->openBoardID(), second);
    ASSERT_EQ(sidebar.boardRows().size(), 2u);
    EXPECT_TRUE(sidebar.boardRows()[1]->isOpen());

    // Hiding is only a request to the owner of the sidebar; the open board stays as it was.
    int hides = 0;
    QObject::connect(&sidebar, &BoardSidebarView::hideSidebarRequested, [&] { ++hides; });
    sidebar.hideButton()->click();
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(fixture.library->openBoardID(), second);
    EXPECT_EQ(sidebar.searchButton()->toolTip(), QStringLiteral("Search boards (Ctrl+F)"));
}

TEST(BoardSidebarTest, TheOpenBoardsRowReadsAsSelectedAndRowsTakeTheKeyboard)
{
    LibraryFixture fixture;
    const QUuid first = fixture.addFixtureBoard(QStringLiteral("Alpha"));
    const QUuid second = fixture.addFixtureBoard(QStringLiteral("Beta <b>x</b>\u0001y"));
    fixture.library->open(first);
    BoardSidebarView sidebar(*fixture.library);
    sidebar.resize(260, 600);
    sidebar.show();
    ASSERT_EQ(sidebar.boardRows().size(), 2u);
    // Looks the row up anew at each call, so the same helper serves both the first rows and those
    // that replace them after the open board changes.
    const auto row = [&](int index) { return QAccessible::queryAccessibleInterface(sidebar.boardRows()[index]); };
    EXPECT_EQ(row(0)->text(QAccessible::Name), QStringLiteral("Alpha"));
    EXPECT_EQ(row(0)->role(), QAccessible::Button);
    EXPECT_TRUE(row(0)->state().selected);
    EXPECT_FALSE(row(1)->state().selected);
    // Markup and control characters are read as the plain text they are.
    EXPECT_EQ(row(1)->text(QAccessible::Name), QStringLiteral("Beta <b>x</b> y"));
    EXPECT_FALSE(row(1)->text(QAccessible::Description).contains(QStringLiteral("<p")));

    // This pointer is good only until the events below are run, since opening the other board
    // replaces the rows. After that the test goes through row() again.
    SidebarRowButton* other = sidebar.boardRows()[1];
    EXPECT_TRUE(other->focusPolicy() & Qt::TabFocus);
    other->setFocus(Qt::TabFocusReason);
    QTest::keyClick(other, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(fixture.library->openBoardID(), second);
    ASSERT_EQ(sidebar.boardRows().size(), 2u);
    EXPECT_TRUE(row(1)->state().selected);
    EXPECT_FALSE(row(0)->state().selected);
    // Pressing through the accessibility interface has to open the board just as a click or the
    // Return key does.
    row(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_EQ(fixture.library->openBoardID(), first);
}

// Tab from Recent stops on each board row, in order, and then leaves the
// sidebar; every stop is shown and has a name. The rows are made anew when
// the open board changes, and the walk holds for the new ones, which keep the
// keyboard on the open board's row.
TEST(BoardSidebarTest, TabGoesFromRecentThroughTheBoardRowsAndOn)
{
    LibraryFixture fixture;
    const QUuid first = fixture.addFixtureBoard(QStringLiteral("Alpha"));
    fixture.addFixtureBoard(QStringLiteral("Beta"));
    fixture.addFixtureBoard(QStringLiteral("Gamma"));
    fixture.library->open(first);
    // A real, active window is needed, because QApplication::focusWidget() is null while no window
    // of the application is active.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* sidebar = new BoardSidebarView(*fixture.library, &window);
    // Tab order follows the order in which the widgets are made, so this field, made after the
    // sidebar, is the first stop beyond it.
    auto* after = new QLineEdit(&window);
    // The walk expects a name at each stop, and this field is one of the stops.
    after->setAccessibleName(QStringLiteral("After the sidebar"));
    column->addWidget(sidebar);
    column->addWidget(after);
    window.resize(260, 600);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Puts the focus on Recent, then presses Tab until the field after the sidebar is reached, and
    // returns the stops in order without Recent itself.
    const auto walkFromRecent = [&] {
        sidebar->recentRow()->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> stops;
        // Three rows and the field make four stops. The limit of six leaves room for unexpected
        // stops to show up in the result, yet ends a walk that would never reach the field.
        while (stops.size() < 6 && QApplication::focusWidget() != after) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* stop = QApplication::focusWidget();
            // With the focus lost there is nothing to send the next key to. The list then comes
            // back too short and the comparison fails.
            if (!stop)
                break;
            stops.push_back(stop);
            EXPECT_TRUE(stop->isVisible()) << stop->metaObject()->className();
            EXPECT_FALSE(QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name).isEmpty())
                << stop->metaObject()->className();
        }
        return stops;
    };
    // Built afresh at each call, because the row pointers differ once the open board has changed.
    const auto expected = [&] {
        std::vector<QWidget*> rows(sidebar->boardRows().begin(), sidebar->boardRows().end());
        rows.push_back(after);
        return rows;
    };
    ASSERT_EQ(sidebar->boardRows().size(), 3u);
    EXPECT_EQ(walkFromRecent(), expected());

    // Return on the second row opens its board and so replaces the row that has the focus; the new
    // row in the same place must take the focus over.
    sidebar->boardRows()[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(sidebar->boardRows()[1], Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(sidebar->boardRows().size(), 3u);
    ASSERT_TRUE(sidebar->boardRows()[1]->isOpen());
    EXPECT_EQ(QApplication::focusWidget(), sidebar->boardRows()[1]);
    EXPECT_EQ(walkFromRecent(), expected());
    // Going backwards from the field enters the sidebar at its last board row, not at its top.
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), sidebar->boardRows()[2]);
}

// Each control here leaves the open board, so the board is opened again before the next one is
// tried; otherwise the check that it closed would hold without the click.
TEST(BoardSidebarTest, NavigationRowsAndSearchCloseTheBoard)
{
    LibraryFixture fixture;
    const QUuid board = fixture.addFixtureBoard(QStringLiteral("Alpha"));
    fixture.library->open(board);
    BoardSidebarView sidebar(*fixture.library);
    sidebar.recentRow()->click();
    EXPECT_FALSE(fixture.library->openBoardID());
    EXPECT_EQ(fixture.library->section(), LibrarySection::recent());

    fixture.library->open(board);
    sidebar.recentRow()->click(); // already on Recent: just closes
    EXPECT_FALSE(fixture.library->openBoardID());
    EXPECT_EQ(fixture.library->section(), LibrarySection::recent());

    fixture.library->open(board);
    sidebar.overviewRow()->click();
    EXPECT_FALSE(fixture.library->openBoardID());
    EXPECT_EQ(fixture.library->section(), LibrarySection::home());

    fixture.library->open(board);
    // Requests are counted, not flagged, so a rise of exactly one shows that the click asked once
    // for the search field.
    const auto requests = fixture.library->searchFocusRequests();
    sidebar.searchButton()->click();
    EXPECT_FALSE(fixture.library->openBoardID());
    EXPECT_EQ(fixture.library->searchFocusRequests(), requests + 1);

    fixture.library->open(board);
    const std::size_t boards = fixture.library->boards().size();
    sidebar.newBoardButton()->click();
    EXPECT_EQ(fixture.library->boards().size(), boards + 1);
    EXPECT_NE(fixture.library->openBoardID(), board);
    // The label follows the library without events being run: one board from the fixture and the
    // new one make two.
    EXPECT_EQ(sidebar.countLabel()->text(), QStringLiteral("2 boards"));
}
