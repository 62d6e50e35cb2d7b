// The menu commands: what each acts on, and when it is enabled.
#include "AppTestFixture.h"

#include "core/BoardWindow/BoardViewerViewModel.h"
#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/Document/BoardDocument.h"
#include "ui/BoardWindow/Editor/BoardEditorView.h"
#include "ui/Canvas/BoardCanvasView.h"

#include "support/BoardBuilders.h"

#include <QLineEdit>
#include <QSignalSpy>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// Keeps the order of commands.actions(), so the lists compared with it check the order as well as
// the titles. Text after a tab in an action's label is cut off.
std::vector<QString> enabledTitles(const AppCommands& commands, bool enabled)
{
    std::vector<QString> titles;
    for (QAction* a : commands.actions())
        if (a->isEnabled() == enabled)
            titles.push_back(a->text().section('\t', 0, 0));
    return titles;
}

} // namespace

TEST_F(AppTest, WithOnlyTheBackupWindowActiveTheLibraryAndCanvasCommandsRest)
{
    library().createBoard(); // a board is open in the main window behind
    backup.open();
    activate(backup.window());
    // Together the two lists cover every action once, since each is either enabled or not: a new
    // command has to be added to one of them, at its place in the order. The find command reads
    // "Find Boards" here although a board is open behind.
    EXPECT_EQ(
        enabledTitles(*commands, false),
        (std::vector<QString>{"New Board", "Import Board…", "Import Miro Table (CSV)…", "Paste Table as Board", "Cut",
                              "Copy", "Paste", "Delete", "Select All", "Find Boards", "Find Next", "Find Previous",
                              "Show Canvas", "Show Table", "Show Kanban", "Hide Sidebar", "Check for Updates…"}));
    EXPECT_EQ(enabledTitles(*commands, true),
              (std::vector<QString>{"Back Up from Miro…", "Quit", "Undo", "Redo", "Duplicate", "Zoom to Fit", "Zoom In",
                                    "Zoom Out", "About Zuvo"}));

    // The same commands come back once the main window is active, which shows that the active
    // window decides and not the open board alone.
    activate(main.get());
    EXPECT_TRUE(commands->newBoard->isEnabled());
    EXPECT_TRUE(commands->showModes[1]->isEnabled());
}

TEST_F(AppTest, ShortcutsOfTheCommands)
{
    using K = QKeySequence;
    // Whole lists are compared, so an extra shortcut fails as much as a missing one, and an empty
    // list states that the command has none. Zoom In has two because "+" shares its key with "="
    // on many keyboards.
    const std::vector<std::pair<QAction*, QList<K>>> cases{
        {commands->newBoard, {K("Ctrl+N")}},
        {commands->importBoard, {K("Ctrl+O")}},
        {commands->pasteTable, {K("Ctrl+Alt+Shift+V")}},
        {commands->undo, {K("Ctrl+Z")}},
        {commands->redo, {K("Ctrl+Shift+Z")}},
        {commands->find, {K("Ctrl+F")}},
        {commands->findNext, {K("Ctrl+G")}},
        {commands->findPrevious, {K("Ctrl+Shift+G")}},
        {commands->duplicate, {K("Ctrl+D")}},
        {commands->showModes[0], {K("Ctrl+1")}},
        {commands->showModes[2], {K("Ctrl+3")}},
        {commands->zoomToFit, {K("Ctrl+0")}},
        {commands->zoomIn, {K("Ctrl++"), K("Ctrl+=")}},
        {commands->zoomOut, {K("Ctrl+-")}},
        {commands->importTable, {}},
        {commands->backUp, {}},
        {commands->checkForUpdates, {}},
    };
    for (const auto& [action, keys] : cases)
        EXPECT_EQ(action->shortcuts(), keys) << action->text().toStdString();
    EXPECT_TRUE(commands->checkForUpdates->isVisible());
}

TEST_F(AppTest, FindOnABoardWhoseCanvasIsNotMadeYetDoesNothing)
{
    library().createBoard(); // the window never showed: no canvas view yet
    CanvasController* controller = main->rootView().canvasController();
    ASSERT_NE(controller, nullptr);
    // The case under test: the controller exists but has no view. Had the canvas been made, the
    // checks below would say nothing about it.
    ASSERT_EQ(controller->view(), nullptr);
    commands->find->trigger();
    EXPECT_FALSE(controller->find().isPresented());
    // With a board open the command does not fall back to the library's search field either.
    EXPECT_EQ(library().searchFocusRequests(), 0);
}

TEST_F(AppTest, TheFindCommandNamesWhatItSearches)
{
    EXPECT_EQ(commands->find->text(), "Find Boards");
    library().createBoard();
    // The title is brought up to date through the event loop, so it is read only after the events
    // have run.
    settle();
    EXPECT_EQ(commands->find->text(), "Find on Board"); // recomputed without asking
    library().closeBoard();
    settle();
    EXPECT_EQ(commands->find->text(), "Find Boards");
}

TEST_F(AppTest, FindBoardsClosesTheBoardAndAsksForTheSearchFieldEachTime)
{
    main->show(); // the editor makes its canvas when it shows
    library().createBoard();
    settle();
    commands->find->trigger(); // on the board: the board's find bar
    ASSERT_NE(main->rootView().canvasController(), nullptr);
    EXPECT_TRUE(main->rootView().canvasController()->find().isPresented());
    library().closeBoard();
    settle();
    commands->find->trigger();
    commands->find->trigger();
    // Requests are counted rather than kept as a flag, so a second Find Boards in a row asks for
    // the focus again. The find on the open board added none.
    EXPECT_EQ(library().searchFocusRequests(), 2);
    EXPECT_FALSE(library().openBoardID());
}

TEST_F(AppTest, FindNextFollowsTheMatchesOfTheFindBar)
{
    main->show();
    library().createBoard();
    settle();
    BoardDocument* document = library().viewer().state().document;
    ASSERT_NE(document, nullptr);
    BoardItem note = noteAt(1, 0, 0);
    // The capital letter matters: the query "hello" below finds it only if case is ignored.
    note.text = "<p>Hello</p>";
    document->insertItem(note);
    CanvasController* controller = main->rootView().canvasController();
    ASSERT_NE(controller, nullptr);
    commands->find->trigger();
    // Each query is followed by a check without settle(), so the commands have to follow the
    // matches at once. No match and an empty query both leave them disabled.
    controller->find().setQuery("nothing like it");
    EXPECT_FALSE(commands->findNext->isEnabled());
    EXPECT_FALSE(commands->findPrevious->isEnabled());
    controller->find().setQuery("hello");
    EXPECT_TRUE(commands->findNext->isEnabled());
    controller->find().setQuery("");
    EXPECT_FALSE(commands->findNext->isEnabled());
}

TEST_F(AppTest, ShowCommandsSwitchTheOverview)
{
    library().createBoard();
    settle();
    CanvasController* controller = main->rootView().canvasController();
    ASSERT_NE(controller, nullptr);
    // The index is the mode's place in the menu: 0 is the canvas and 2 the kanban, as in their
    // shortcuts Ctrl+1 and Ctrl+3.
    commands->showModes[2]->trigger();
    EXPECT_EQ(controller->overview().mode(), BoardViewMode::kanban);
    commands->showModes[0]->trigger();
    EXPECT_EQ(controller->overview().mode(), BoardViewMode::canvas);
}

TEST_F(AppTest, ASecondBackUpFromMiroRaisesTheOneWindow)
{
    commands->backUp->trigger();
    BackupWindow* first = backup.window();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), "Back Up from Miro");
    commands->backUp->trigger();
    EXPECT_EQ(backup.window(), first);
    // The same pointer alone would not rule out a stray second window, so the visible ones are
    // counted among all top-level widgets; each match adds 1.
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows += qobject_cast<BackupWindow*>(w) && w->isVisible();
    EXPECT_EQ(windows, 1);
    first->close();
    // The pointer is cleared some time after close(), hence the wait. From here on `first` may be
    // gone and must not be used.
    EXPECT_TRUE(waitUntil([&] { return backup.window() == nullptr; }));
    commands->backUp->trigger();
    EXPECT_NE(backup.window(), nullptr);
}

TEST_F(AppTest, ImportCommandsRaiseTheirRequestsOnce)
{
    QSignalSpy spy(&library(), &LibraryViewModel::isImportingTableChanged);
    // An empty path stands for a cancelled choice. The stub also keeps a real file dialog from
    // opening and blocking the test.
    main->rootView().setTableFileChooser([](QWidget*) { return QString(); });
    commands->importTable->trigger();
    // The request is still pending, as no events have run since the first trigger, so this one
    // changes nothing and the signal count stays at 1.
    commands->importTable->trigger();
    EXPECT_TRUE(library().isImportingTable());
    EXPECT_EQ(spy.count(), 1);
    settle(); // the chooser runs and is cancelled: nothing to say
    EXPECT_FALSE(library().isImportingTable());
    EXPECT_FALSE(library().errorMessage());
}

TEST_F(AppTest, PasteTableWithAnEmptyClipboardShowsTheLibraryMessage)
{
    // Empties the clipboard first, since it is shared by the whole process and may hold what
    // another test left.
    QGuiApplication::clipboard()->clear();
    commands->pasteTable->trigger();
    EXPECT_EQ(library().errorMessage(), "No table on the clipboard.");
    QGuiApplication::clipboard()->setText("Task\tStatus\nWrite\tDone\n");
    // The first paste left its message; without this reset the check after the second paste could
    // not tell an old message from a new one.
    library().setErrorMessage(std::nullopt);
    commands->pasteTable->trigger();
    EXPECT_FALSE(library().errorMessage());
    ASSERT_TRUE(library().openBoardID());
    EXPECT_EQ(library().board(*library().openBoardID())->title, "Pasted table");
}

TEST_F(AppTest, UndoGoesToTheCanvasAndATextFieldKeepsCtrlZ)
{
    library().createBoard();
    main->show();
    // Keyboard focus goes to a widget only in the active window, and the setFocus() calls below
    // rely on it.
    QApplication::setActiveWindow(main.get());
    settle();
    auto* editor = qobject_cast<BoardEditorView*>(main->rootView().detail());
    ASSERT_NE(editor, nullptr);
    BoardDocument* document = library().viewer().state().document;
    document->insertItem(noteAt(1, 0, 0));
    // The canvas has the focus when undo is triggered, so the command acts on the board: it takes
    // the inserted note away and redo brings it back.
    editor->canvas()->setFocus();
    settle();
    commands->undo->trigger();
    EXPECT_TRUE(document->board().items.empty());
    commands->redo->trigger();
    EXPECT_EQ(document->board().items.size(), 1u);

    auto* field = new QLineEdit(main.get());
    field->show();
    field->setFocus();
    settle();
    QTest::keyClicks(field, "abc");
    // Made after the canvas undo above, so it counts only what the key press causes.
    QSignalSpy undone(commands->undo, &QAction::triggered);
    // The typed letters form one undo step in the field, so a single Ctrl+Z empties it. The field
    // takes the key before the window's shortcut can, so the command does not fire and the note
    // stays on the board.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(undone.count(), 0);
    EXPECT_EQ(document->board().items.size(), 1u);
    delete field;
}

TEST_F(AppTest, CheckForUpdatesFollowsTheUpdater)
{
    EXPECT_FALSE(commands->checkForUpdates->isEnabled());
    // Stands in for the updater reporting that a check is possible; the command follows in both
    // directions without settle().
    updater.mirror(true);
    EXPECT_TRUE(commands->checkForUpdates->isEnabled());
    updater.mirror(false);
    EXPECT_FALSE(commands->checkForUpdates->isEnabled());
}
