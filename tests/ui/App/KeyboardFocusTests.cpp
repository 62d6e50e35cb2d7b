// Where the keyboard is in the main window: on a control that acts on Down
// and Return as the window starts, on the board's row whichever way the board
// closes, on what shows after a switch of the board's view, and on the next
// region of the library with F6. Also the sidebar column, which the library
// and an open board each show or hide for themselves.
#include "AppTestFixture.h"

#include "core/BoardWindow/Canvas/CanvasController.h"
#include "ui/BoardWindow/Editor/BoardEditorView.h"
#include "ui/BoardWindow/Overview/BoardKanbanView.h"
#include "ui/BoardWindow/Overview/BoardOverviewView.h"
#include "ui/BoardWindow/Overview/BoardTableView.h"
#include "ui/BoardWindow/Overview/KanbanBoardCanvas.h"
#include "ui/BoardWindow/Sidebar/BoardSidebarView.h"
#include "ui/BoardWindow/Sidebar/SidebarRowButton.h"
#include "ui/BoardWindow/TitleBar/BoardTitleBar.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/LibraryWindow/Items/LibraryItemsView.h"
#include "ui/LibraryWindow/LibraryBoardsView.h"
#include "ui/LibraryWindow/LibrarySidebarView.h"
#include "ui/LibraryWindow/Pane/LibraryControls.h"
#include "ui/LibraryWindow/Sidebar/LibrarySectionsList.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <functional>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// The base fixture builds its window but never shows it, so tests call reopenWindow() before
// looking at focus. library() is made public because the lambdas in the tests reach it through a
// KeyboardFocusTest reference, where protected access is refused.
class KeyboardFocusTest : public AppTest {
public:
    using AppTest::library;

    // A window made afresh over the library as it is now, shown and active.
    void reopenWindow()
    {
        // The commands read `active` through a hook, so it is cleared before the window it points
        // to is destroyed.
        activate(nullptr);
        main.reset();
        // Tests create boards directly on the service; the reload brings them into the view model
        // before the new window is built on it.
        library().reload();
        main = std::make_unique<MainWindow>(*libraryModel, settings);
        // SetUp also connected the old root view's focusedValuesChanged to refresh(). That
        // connection is not made again here, so a test calls activate() or refresh() before it
        // reads a command's text.
        main->installMenus(*commands);
        activate(main.get());
        main->resize(1100, 720);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    RootView& root() { return main->rootView(); }
    // The root view holds either the library or an open board, so these casts give null for
    // whichever is not showing. Look the views up again after a board opens or closes instead of
    // keeping the pointers.
    LibraryBoardsView* boards() { return qobject_cast<LibraryBoardsView*>(root().detail()); }
    LibrarySidebarView* librarySidebar() { return qobject_cast<LibrarySidebarView*>(root().sidebar()); }
    BoardEditorView* editor() { return qobject_cast<BoardEditorView*>(root().detail()); }
    BoardSidebarView* boardSidebar() { return qobject_cast<BoardSidebarView*>(root().sidebar()); }

    // Opens the board and waits for its canvas to hold the keyboard.
    void openBoard(const QUuid& id)
    {
        library().open(id);
        // The order of the checks matters: the editor and its canvas may still be null while the
        // wait polls.
        ASSERT_TRUE(waitUntil([&] {
            return editor() && editor()->canvas() && QApplication::focusWidget() == editor()->canvas();
        })) << "the canvas does not hold the keyboard";
        drainEvents();
    }

    // Names the widget in failure messages; no focus at all reads as "nothing".
    static std::string describe(const QWidget* widget)
    {
        if (!widget)
            return "nothing";
        return std::string(widget->metaObject()->className()) + " " + widget->accessibleName().toStdString();
    }
};

} // namespace

TEST_F(KeyboardFocusTest, TheWindowStartsOnTheBoardsElseOnTheSearchField)
{
    // The library is still empty here, so there is no board to take the focus.
    reopenWindow();
    EXPECT_EQ(QApplication::focusWidget(), &librarySidebar()->searchField())
        << "with no board the focus is on " << describe(QApplication::focusWidget());

    service->createBoard(QStringLiteral("Alpha"), std::nullopt);
    service->createBoard(QStringLiteral("Beta"), std::nullopt);
    reopenWindow();
    LibraryItemsView* items = boards()->shownItemsView();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), items) << "the focus is on " << describe(QApplication::focusWidget());
    // Down chooses a board and Return opens it, with no Tab first.
    QTest::keyClick(items, Qt::Key_Down);
    // Which board Down picks is left open: the test reads the one chosen id back and expects
    // Return to open that same board. The size must be asserted first, as begin() of an empty set
    // cannot be read.
    ASSERT_EQ(library().selectionState().ids.size(), 1u);
    const QUuid chosen = *library().selectionState().ids.begin();
    QTest::keyClick(items, Qt::Key_Return);
    EXPECT_EQ(library().openBoardID(), chosen);
}

TEST_F(KeyboardFocusTest, EveryWayBackToTheLibraryGivesTheKeyboardToTheBoardsRow)
{
    service->createBoard(QStringLiteral("Alpha"), std::nullopt);
    // Beta is the middle one of three by name and by creation, so a focus that merely fell back to
    // the first or last row in either order would fail the selection check below.
    const QUuid beta = service->createBoard(QStringLiteral("Beta"), std::nullopt).id;
    service->createBoard(QStringLiteral("Gamma"), std::nullopt);
    reopenWindow();
    // Each road gets the fixture and finds its button or menu when it runs. No board is open while
    // this table is built, so editor() would be null here.
    const std::vector<std::pair<const char*, std::function<void(KeyboardFocusTest&)>>> roads = {
        {"Ctrl+[",
         [](KeyboardFocusTest&) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_BracketLeft, Qt::ControlModifier);
         }},
        {"the Back button", [](KeyboardFocusTest& t) { t.editor()->titleBar()->backButton()->click(); }},
        {"the board menu's Back to Library",
         [](KeyboardFocusTest& t) {
             for (QAction* action : t.editor()->titleBar()->boardMenu()->actions())
                 if (action->text() == QStringLiteral("Back to Library"))
                     action->trigger();
         }},
        {"the sidebar's section row", [](KeyboardFocusTest& t) { t.boardSidebar()->overviewRow()->click(); }},
        {"the view model", [](KeyboardFocusTest& t) { t.library().closeBoard(); }},
    };
    for (const auto& [name, road] : roads) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(openBoard(beta));
        road(*this);
        // Closing shows in two places, the model's open board id and the root view's detail; the
        // wait needs both before the focus means anything.
        ASSERT_TRUE(waitUntil([&] { return !library().openBoardID() && boards() && boards()->isVisible(); }));
        drainEvents(); // the board's views are gone
        EXPECT_EQ(QApplication::focusWidget(), boards()->shownItemsView())
            << "the focus is on " << describe(QApplication::focusWidget());
        // Exactly the board that was closed is selected, so Down and Return carry on from its row.
        EXPECT_EQ(library().selectionState().ids, QSet<QUuid>{beta});
        EXPECT_TRUE(boards()->keyboardFocusFlag()) << "the row shows no keyboard focus";
    }
}

TEST_F(KeyboardFocusTest, SwitchingTheBoardsViewGivesTheKeyboardToWhatShows)
{
    const QUuid id = service->createBoard(QStringLiteral("Alpha"), std::nullopt).id;
    reopenWindow();
    ASSERT_NO_FATAL_FAILURE(openBoard(id));
    BoardItem note = noteAt(1, 0, 0);
    note.text = QStringLiteral("<p>Plan</p>");
    library().viewer().state().document->insertItem(note);
    // Kanban comes twice, so it is reached once from the table and once from the canvas. For it
    // the focus belongs on the inner board, not on the kanban view around it.
    const std::vector<std::pair<Qt::Key, std::function<QWidget*(BoardEditorView&)>>> switches = {
        {Qt::Key_2, [](BoardEditorView& e) { return static_cast<QWidget*>(e.overview()->table()); }},
        {Qt::Key_3, [](BoardEditorView& e) { return static_cast<QWidget*>(e.overview()->kanban()->board()); }},
        {Qt::Key_1, [](BoardEditorView& e) { return static_cast<QWidget*>(e.canvas()); }},
        {Qt::Key_3, [](BoardEditorView& e) { return static_cast<QWidget*>(e.overview()->kanban()->board()); }},
    };
    for (const auto& [key, shown] : switches) {
        SCOPED_TRACE(QKeySequence(Qt::CTRL | key).toString().toStdString());
        // The key goes to whatever the previous switch left focused, so every step also relies on
        // the one before it having placed the keyboard well.
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == shown(*editor()); }))
            << "the focus is on " << describe(QApplication::focusWidget());
    }
}

TEST_F(KeyboardFocusTest, F6MovesBetweenTheLibrarysRegions)
{
    service->createBoard(QStringLiteral("Alpha"), std::nullopt);
    reopenWindow();
    LibrarySidebarView& sidebar = *librarySidebar();
    // Listed in the order F6 visits them; both loops below depend on it.
    const std::vector<std::pair<const char*, QWidget*>> regions = {
        {"sections", &sidebar.sectionsList()},
        {"search", &sidebar.searchField()},
        {"controls", &boards()->controls()},
        {"boards", boards()->shownItemsView()},
    };
    // A region may pass the focus to a child. isAncestorOf is false for the widget itself, hence
    // the separate comparison.
    const auto inRegion = [](const QWidget* region) {
        const QWidget* focused = QApplication::focusWidget();
        return focused && (focused == region || region->isAncestorOf(focused));
    };
    // The window starts on the boards, the last region, so the first F6 must wrap round to the
    // sections. Two rounds of four presses end on the boards again.
    ASSERT_TRUE(inRegion(regions.back().second));
    for (int round = 0; round < 2; ++round)
        for (const auto& [name, region] : regions) {
            SCOPED_TRACE(name);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
            EXPECT_TRUE(inRegion(region)) << "the focus is on " << describe(QApplication::focusWidget());
        }
    // Skips the boards, where the focus already is: Shift+F6 should give controls, search, then
    // sections.
    for (auto at = regions.rbegin() + 1; at != regions.rend(); ++at) {
        SCOPED_TRACE(at->first);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_TRUE(inRegion(at->second)) << "the focus is on " << describe(QApplication::focusWidget());
    }
}

TEST_F(KeyboardFocusTest, TheLibraryKeepsItsSidebarWhenTheBoardHidesItsOwn)
{
    const QUuid id = service->createBoard(QStringLiteral("Alpha"), std::nullopt).id;
    reopenWindow();
    ASSERT_NO_FATAL_FAILURE(openBoard(id));
    // Hides the sidebar while the board is open; the checks after closing show that the library's
    // own choice was not touched.
    boardSidebar()->hideButton()->click();
    EXPECT_TRUE(root().isSidebarHidden());
    library().closeBoard();
    drainEvents();
    EXPECT_FALSE(root().isSidebarHidden()) << "the board's × hid the library's sidebar";
    EXPECT_TRUE(librarySidebar()->searchField().isVisible());
    // The board keeps its own choice.
    ASSERT_NO_FATAL_FAILURE(openBoard(id));
    // The choice outlives the closed editor: reopening the board finds its sidebar still hidden.
    EXPECT_TRUE(root().isSidebarHidden());
    library().closeBoard();
    drainEvents();

    // The library's own toggle, in the wordmark bar and the View menu.
    QToolButton& toggle = main->sidebarToggle();
    EXPECT_TRUE(toggle.isVisible());
    EXPECT_EQ(toggle.accessibleName(), QStringLiteral("Hide sidebar"));
    toggle.click();
    EXPECT_TRUE(root().isSidebarHidden());
    // The accessible name tells what the next click will do, so it flips with the state.
    EXPECT_EQ(toggle.accessibleName(), QStringLiteral("Show sidebar"));
    // Refreshes the commands, so that the menu text is worked out from the sidebar as the click
    // left it.
    activate(main.get());
    EXPECT_EQ(commands->toggleSidebar->text(), QStringLiteral("Show Sidebar"));
    // The menu command undoes what the button did, which shows that both act on one state.
    commands->toggleSidebar->trigger();
    EXPECT_FALSE(root().isSidebarHidden());
    EXPECT_TRUE(librarySidebar()->searchField().isVisible());
    commands->refresh();
    EXPECT_EQ(commands->toggleSidebar->text(), QStringLiteral("Hide Sidebar"));
    EXPECT_EQ(toggle.accessibleName(), QStringLiteral("Hide sidebar"));
}
