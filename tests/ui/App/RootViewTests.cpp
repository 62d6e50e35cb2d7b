// The main window's content: what it shows, when it asks for the backup
// window, and how it shows errors and a board that cannot be saved.
#include "AppTestFixture.h"

#include "core/Document/BoardDocument.h"
#include "core/Library/LibraryChangeEvents.h"
#include "ui/BoardWindow/Sidebar/BoardSidebarView.h"
#include "ui/BoardWindow/TitleBar/BoardTitleBar.h"
#include "ui/BoardWindow/TitleBar/SaveStatusView.h"
#include "ui/LibraryWindow/LibraryBoardsView.h"
#include "ui/LibraryWindow/LibrarySidebarView.h"
#include "ui/Style/DialogSizing.h"

#include "support/BoardBuilders.h"

#include <QPushButton>
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QSplitter>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// Finds a button by its exact label and returns the first match, or null when the box has none. A
// label with a mnemonic ampersand or in another language would not match. Callers click straight
// on the result, so the button must be known to be there first.
QAbstractButton* buttonNamed(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* button : box.buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

// The class of the detail column and the presence of a canvas controller must change together:
// boards list and no controller while the library shows, the reverse while a board is open.
TEST_F(AppTest, TheColumnsFollowTheOpenBoard)
{
    RootView& root = main->rootView();
    EXPECT_NE(qobject_cast<LibrarySidebarView*>(root.sidebar()), nullptr);
    EXPECT_NE(qobject_cast<LibraryBoardsView*>(root.detail()), nullptr);
    EXPECT_EQ(root.canvasController(), nullptr);
    library().createBoard();
    // A cast to another class gives null, but so does a cast of a null widget. The canvas
    // controller checked next shows that a board has really taken the column.
    EXPECT_EQ(qobject_cast<LibraryBoardsView*>(root.detail()), nullptr);
    EXPECT_NE(root.canvasController(), nullptr);
    library().setSection(LibrarySection::starred()); // a section change returns to the library
    EXPECT_NE(qobject_cast<LibraryBoardsView*>(root.detail()), nullptr);
    EXPECT_EQ(root.canvasController(), nullptr);
}

TEST_F(AppTest, TheWindowIsNamedAfterTheShownSectionOnceABoardCloses)
{
    EXPECT_EQ(main->windowTitle(), library().sectionTitle());
    library().createBoard();
    // A title set by hand, so that the check after the close fails if closing leaves the title
    // alone.
    main->setWindowTitle(QStringLiteral("A board"));
    library().closeBoard();
    EXPECT_EQ(main->windowTitle(), library().sectionTitle());
    // No board is open here, so the change of section alone has to rename the window.
    library().setSection(LibrarySection::trash());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Trash"));
}

// Each case arranges the stored state first, then builds a view model and a window of its own over
// it. The fixture's service, rows and settings are shared by the cases, so what one leaves behind
// is there for the next.
TEST_F(AppTest, TheFirstLaunchCheckAsksForABackupOnlyWhileUnseenAndEmpty)
{
    struct Case {
        bool seen;
        bool hasBoard;
        int requests;
    };
    for (const Case& c : {Case{false, false, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
        settings.setOnboardingSeen(c.seen);
        // The second case creates the board "Plan", and it is still there when the third begins,
        // so cases that need an empty library delete the rows first.
        if (c.hasBoard && rows->boards().empty())
            service->createBoard("Plan");
        if (!c.hasBoard)
            for (const auto& e : rows->boards())
                rows->deleteBoard(e.id);
        // The window uses the model by reference. Declared in this order, the window is destroyed
        // before the model.
        LibraryViewModel model(service, settings, offlinePasteModelFactory());
        MainWindow window(model, settings);
        // Connected before show(), so that a request made during the first showing is counted too.
        QSignalSpy spy(&window.rootView(), &RootView::backupWindowRequested);
        window.show();
        settle();
        EXPECT_EQ(spy.count(), c.requests) << c.seen << c.hasBoard;
        window.hide();
        window.show(); // each showing checks again
        settle();
        // The spy is not cleared between the showings, so this is the total: one request becomes
        // 2, none stays 0.
        EXPECT_EQ(spy.count(), 2 * c.requests);
    }
}

TEST_F(AppTest, ErrorsShowInAPlainAlertThatClearsTheMessage)
{
    main->show();
    // The tags must come out as typed characters. A box left to detect the format itself would
    // take them for markup and show bold text without them.
    library().setErrorMessage("<b>The files for Plan</b> are missing from disk.");
    settle();
    QMessageBox* alert = main->rootView().errorAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "Something went wrong");
    EXPECT_EQ(alert->informativeText(), "<b>The files for Plan</b> are missing from disk.");
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons()[0]->text(), "OK");
    // OK both closes the box and clears the message in the view model. The old pointer is not used
    // after this; the root view is asked again.
    alert->buttons()[0]->click();
    settle();
    EXPECT_FALSE(library().errorMessage());
    EXPECT_EQ(main->rootView().errorAlert(), nullptr);
    library().setErrorMessage("Again");
    settle();
    ASSERT_NE(main->rootView().errorAlert(), nullptr); // the next error shows again
}

// Three messages, "A", "B" and "C", must pass through a single box. A new message replaces the
// informative text only, never the heading.
TEST_F(AppTest, TheErrorAlertKeepsItsHeadingAndShowsTheLatestMessage)
{
    main->show();
    // Two errors before the alert is up, then one while it shows.
    library().setErrorMessage("A");
    // Set before settle() lets events run, so "A" is already replaced when the alert opens.
    library().setErrorMessage("B");
    settle();
    QMessageBox* alert = main->rootView().errorAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "Something went wrong");
    EXPECT_EQ(alert->informativeText(), "B");

    library().setErrorMessage("<i>C</i>");
    settle();
    ASSERT_EQ(main->rootView().errorAlert(), alert); // the same alert, not a second one
    EXPECT_EQ(alert->text(), "Something went wrong");
    EXPECT_EQ(alert->informativeText(), "<i>C</i>");
    // The informative text sits in a label of its own, which QMessageBox has no accessor for, so
    // it is found by the object name Qt gives it. Should Qt rename that label, the assertion below
    // fails although the alert is fine.
    auto* message = alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    // Its whole title fits beside the window buttons of a title bar.
    EXPECT_GE(alert->width(), titleBarWidth(alert->windowTitle()));
}

// closeBoard() stops at the failed save and leaves the board open while the question is up. Retry
// runs the same close again and meets the same failure; Discard lets the board go without its
// changes.
TEST_F(AppTest, ABoardThatCannotBeSavedAsksRetryOrDiscard)
{
    main->show();
    const QUuid id = openUnsavableBoard();

    library().closeBoard();
    settle();
    EXPECT_EQ(library().openBoardID(), id);
    QMessageBox* question = main->rootView().saveFailureAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Could Not Save Board");
    EXPECT_FALSE(question->informativeText().isEmpty());
    ASSERT_NE(buttonNamed(*question, "Retry"), nullptr);
    ASSERT_NE(buttonNamed(*question, "Discard"), nullptr);

    buttonNamed(*question, "Retry")->click(); // still blocked: asked again
    settle();
    EXPECT_EQ(library().openBoardID(), id);
    // The click ended the first box, so the pointer is fetched again rather than reused.
    question = main->rootView().saveFailureAlert();
    ASSERT_NE(question, nullptr);

    buttonNamed(*question, "Discard")->click();
    settle();
    EXPECT_FALSE(library().openBoardID());
    EXPECT_EQ(main->rootView().saveFailureAlert(), nullptr);
}

// Return keeps the board open with its changes, and the close it stopped is given up.
TEST_F(AppTest, ReturnInTheSaveFailureQuestionKeepsTheBoard)
{
    main->show();
    const QUuid id = openUnsavableBoard();
    library().closeBoard();
    settle();
    QMessageBox* question = main->rootView().saveFailureAlert();
    ASSERT_NE(question, nullptr);
    ASSERT_NE(question->defaultButton(), nullptr);
    EXPECT_EQ(question->defaultButton()->text(), "Cancel");

    // A message box passes Return to its default button, here Cancel, so a hasty key press cannot
    // throw the changes away.
    QTest::keyClick(question, Qt::Key_Return);
    settle();
    EXPECT_EQ(library().openBoardID(), id);
    EXPECT_TRUE(library().viewer().state().document->hasUnsavedChanges());
    // The failure has to be cleared in the view model as well as on screen, otherwise the question
    // would still be pending after Cancel.
    EXPECT_FALSE(library().saveFailure());
    EXPECT_EQ(main->rootView().saveFailureAlert(), nullptr);
    library().retrySave(); // nothing stopped is waiting any more
    settle();
    EXPECT_EQ(library().openBoardID(), id);
}

// One failed save on the way out of a board raises one alert, whatever road the
// user takes, also when the board's own save alert was up already: the
// window's question (Retry, Discard, Cancel) alone, with no other alert
// beneath it, and Cancel leaves none behind.
TEST_F(AppTest, AFailedSaveOnTheWayOutShowsOneAlertOnEveryRoad)
{
    main->show();
    QApplication::setActiveWindow(main.get());
    // Looked up at each call, because each pass of the loop opens a new board and a pointer kept
    // from the pass before could dangle.
    const auto titleBar = [&] { return main->findChild<BoardTitleBar*>(); };
    const auto action = [](QMenu* menu, const QString& text) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    struct Road {
        const char* name;
        std::function<void()> take;
    };
    const std::vector<Road> roads{
        {"Back", [&] { titleBar()->backButton()->click(); }},
        {"board menu, Back to Library", [&] { action(titleBar()->boardMenu(), "Back to Library")->trigger(); }},
        {"sidebar Search",
         [&] {
             // ASSERT_NE leaves only this lambda when it fails. The test itself goes on to the
             // checks after the road is taken.
             auto* sidebar = main->findChild<BoardSidebarView*>();
             ASSERT_NE(sidebar, nullptr);
             sidebar->searchButton()->click();
         }},
        {"Quit (Ctrl+Q)", [&] { commands->quit->trigger(); }},
    };
    // Looks through all top-level widgets of the application, so an alert counts whoever raised
    // it. Boxes that exist but are hidden do not count.
    const auto shownAlerts = [] {
        std::vector<QMessageBox*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                shown.push_back(box);
        return shown;
    };
    // Four roads, each with and without the board's own alert up, make eight passes. Each pass
    // opens its own unsavable board and must end with none open.
    for (const Road& road : roads)
        for (const bool boardAlertFirst : {false, true}) {
            SCOPED_TRACE(std::string(road.name) + (boardAlertFirst ? ", the board's alert up" : ""));
            const QUuid id = openUnsavableBoard();
            settle();
            auto* status = main->findChild<SaveStatusView*>();
            ASSERT_NE(status, nullptr);
            ASSERT_NE(titleBar(), nullptr);
            if (boardAlertFirst) {
                // A direct save fails without anyone leaving the board, which raises the status
                // view's own alert. The road taken next must replace that alert, not add to it.
                library().viewer().state().document->save();
                settle();
                ASSERT_NE(status->alert(), nullptr);
            }

            road.take();
            settle();
            EXPECT_EQ(library().openBoardID(), id);
            const std::vector<QMessageBox*> shown = shownAlerts();
            // Would be 2 if the board's alert stayed up beneath the window's question. An
            // assertion, because the lines below index the first element.
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], main->rootView().saveFailureAlert());
            QStringList buttons;
            for (QAbstractButton* button : shown[0]->buttons())
                buttons << button->text();
            // The order of the buttons in a message box depends on the platform's style, so they
            // are sorted before comparing.
            buttons.sort();
            EXPECT_EQ(buttons, (QStringList{"Cancel", "Discard", "Retry"}));
            EXPECT_EQ(status->alert(), nullptr);

            buttonNamed(*shown[0], "Cancel")->click();
            settle();
            EXPECT_EQ(library().openBoardID(), id);
            EXPECT_TRUE(shownAlerts().empty());
            EXPECT_EQ(status->alert(), nullptr);
            // With both alerts gone, the label is what still tells the user that the changes are
            // not on disk.
            EXPECT_EQ(status->label()->text(), "Unsaved changes");

            // Let the board go for the next road.
            library().closeBoard();
            settle();
            ASSERT_NE(main->rootView().saveFailureAlert(), nullptr);
            buttonNamed(*main->rootView().saveFailureAlert(), "Discard")->click();
            settle();
            // Stops the test here if the board stayed open, since the next pass would otherwise
            // start from the wrong state.
            ASSERT_FALSE(library().openBoardID());
            EXPECT_TRUE(shownAlerts().empty());
        }
}

// Setting the importing flag makes the root view run the chooser. An empty path means nothing was
// chosen and passes silently, a wrong file gives an error message, and a right one opens a new
// board.
TEST_F(AppTest, TheTableChooserImportsTheChosenFileOrNothing)
{
    // The two files differ in their name and in the first column heading, "Name" against "Title";
    // the data row is the same.
    const QString notAnExport = dir.write("tasks.csv", "Name,Status\nWrite,Done\n");
    const QString anExport = dir.write("Sprint 4.csv", "Title,Status\nWrite,Done\n");
    QString chosen;
    // The lambda holds the variable by reference, so each later assignment changes the answer
    // without setting the chooser again. It starts empty, as after a cancelled dialog.
    main->rootView().setTableFileChooser([&](QWidget*) { return chosen; });

    library().setIsImportingTable(true);
    settle();
    // The flag must fall back by itself even when nothing was chosen, because the next step raises
    // it again.
    EXPECT_FALSE(library().isImportingTable());
    EXPECT_FALSE(library().errorMessage());

    chosen = notAnExport;
    library().setIsImportingTable(true);
    settle();
    EXPECT_EQ(library().errorMessage(), "This file is not a Miro table export.");

    chosen = anExport;
    library().setIsImportingTable(true);
    settle();
    ASSERT_TRUE(library().openBoardID());
    // The title comes from the file name without its extension: "Sprint 4.csv" gives "Sprint 4".
    EXPECT_EQ(library().board(*library().openBoardID())->title, "Sprint 4");
}

TEST_F(AppTest, FindBoardsShowsAHiddenSidebar)
{
    main->show();
    QSplitter& splitter = main->rootView().splitter();
    // QSplitter shares its real width out in proportion to these numbers, so a share of 0
    // collapses the sidebar whatever the window's width.
    splitter.setSizes({0, 1000});
    library().requestSearchFocus();
    // Read without settle(), so the sidebar has to open within the request itself.
    EXPECT_GE(splitter.sizes()[0], 200);
}

TEST_F(AppTest, ABackupThatSavedABoardReloadsTheLibrary)
{
    // Created through the service, past the view model, whose list therefore stays empty until
    // something tells it to reload.
    service->createBoard("From the backup");
    EXPECT_TRUE(library().boards().empty());
    // The event object is shared by the whole process, and the list is read right after the post,
    // so the reload has to happen during the call.
    LibraryChangeEvents::shared().postMiroBackupDidSave();
    ASSERT_EQ(library().boards().size(), 1u);
    EXPECT_EQ(library().boards()[0].title, "From the backup");
}

TEST_F(AppTest, TheImportSheetShowsWhileRequestedAndReloadsWhenItGoes)
{
    main->show();
    library().setIsImportingBoard(true);
    settle();
    QDialog* sheet = main->rootView().importSheet();
    ASSERT_NE(sheet, nullptr);
    service->createBoard("Imported meanwhile");
    // A rejected sheet must reload the library too: the board was created while the sheet was up,
    // and its result says nothing about that.
    sheet->reject();
    settle();
    EXPECT_FALSE(library().isImportingBoard());
    EXPECT_EQ(library().boards().size(), 1u);
}
