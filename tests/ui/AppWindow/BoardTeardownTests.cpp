// Menu items and buttons that leave the open board or remove the row their
// menu was opened from, chosen with real X input: each lands where the user
// expects while the menu or button that asked is still handling its event.
// Run under a memory checker (the "memcheck" label), a view deleted under its
// own running menu shows as an invalid read or write.
#include "RealInputAppTest.h"

#include "core/BoardWindow/BoardViewerViewModel.h"
#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/BoardWindow/Overview/BoardOverviewViewModel.h"
#include "core/Document/BoardDocument.h"
#include "ui/BoardWindow/Editor/BoardEditorView.h"
#include "ui/BoardWindow/Overview/BoardTableView.h"
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"
#include "ui/LibraryWindow/Items/LibraryItemsView.h"
#include "ui/LibraryWindow/LibraryBoardsView.h"
#include "ui/LibraryWindow/LibrarySidebarView.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace zuvo;
using namespace zuvo::test;

namespace {

constexpr unsigned long kKeyReturn = 0xff0d;

// Menu texts mark their shortcut letter with an ampersand, so "&Open" has to become "Open" before
// it can equal a plain title in a path. The text is taken by value because remove() changes it in
// place.
QString plainMenuText(QString text) { return text.remove(u'&'); }

// The helpers are public because the lambdas in the tests' case tables call them through a
// BoardTeardownTest reference, which protected members would not allow.
class BoardTeardownTest : public RealInputAppTest {
public:
    // Chooses the items of `path` from the menus that pop up next (a
    // submenu's title, then its item). The menu may run its own event loop,
    // so the choice is made from a timer inside it.
    void chooseFromNextMenus(QStringList path)
    {
        // Owned by the main window, so a timer whose menu never shows goes with the window at the
        // latest.
        auto* poll = new QTimer(main.get());
        // The mutable lambda carries its progress from tick to tick: `path` holds the titles still
        // to choose, `previous` the menu clicked last. As a QPointer, `previous` turns null when
        // that menu is deleted, so a new menu at the same address is not taken for the old one.
        // `path` must not be empty at the start, since front() is read from it.
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, path, previous = QPointer<QMenu>()]() mutable {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // After a click on a submenu's title its parent can still be the active popup for some
            // ticks; those are passed over. With "Move to Space" then "Projects", the second title
            // is looked for once another menu is the active popup.
            if (!menu || menu == previous || !menu->isVisible())
                return;
            for (QAction* action : menu->actions()) {
                if (plainMenuText(action->text()) != path.front())
                    continue;
                const QRect area = menu->actionGeometry(action);
                // An action without an area cannot be clicked yet. Nothing has been taken from
                // `path`, so the next tick tries the same title again.
                if (area.isEmpty())
                    return;
                path.pop_front();
                previous = menu;
                x.click(menu->mapToGlobal(area.center()));
                // The timer is running its own slot here, so it is deleted later and not on the
                // spot.
                if (path.isEmpty())
                    poll->deleteLater();
                return;
            }
        });
        poll->start(60);
    }

    void clickAndChoose(const QWidget& target, const QStringList& path, int button = 1, QRect area = {})
    {
        // The timer has to be running before the click: if the menu runs its own event loop, the
        // click's handling does not come back until the menu has closed.
        chooseFromNextMenus(path);
        x.click(centre(target, area), button);
    }

    // Answers the dialog that shows next: types `text` into its field when
    // given, then clicks the button whose text starts with `buttonText`.
    void answerDialog(const QString& buttonText, const QString& text = {})
    {
        QDialog* dialog = nullptr;
        // A failed ASSERT leaves this helper but not the test that called it; the test then goes
        // on to its own checks.
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<QDialog*>(top); shown && shown->isVisible())
                    dialog = shown;
            return dialog != nullptr;
        })) << "no dialog showed";
        // The keys and clicks go to it once the window manager made it active.
        ASSERT_TRUE(waitUntil([&] { return dialog->isActiveWindow(); })) << "the dialog did not become active";
        if (!text.isEmpty()) {
            auto* field = dialog->findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            // With the old text selected the typed text replaces it, so "Sketch" becomes "Notes"
            // and not "SketchNotes".
            field->selectAll();
            x.type(text);
            // The keys arrive through the X server a while after they are sent. The button is
            // clicked once the field holds the whole text, or the dialog could be accepted with
            // half a title.
            ASSERT_TRUE(waitUntil([&] { return field->text() == text; })) << field->text().toStdString();
        }
        QPushButton* chosen = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisible() && button->text().startsWith(buttonText))
                chosen = button;
        ASSERT_NE(chosen, nullptr) << buttonText.toStdString();
        x.click(centre(*chosen));
    }

    // The board's views have really gone, not only been hidden.
    bool boardViewsGone() { return main->findChildren<BoardEditorView*>().isEmpty(); }

    QToolButton& boardMenuButton()
    {
        QToolButton* found = nullptr;
        for (auto* button : root().detail()->findChildren<QToolButton*>())
            if (button->accessibleName() == QStringLiteral("Board menu") && button->isVisible())
                found = button;
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // Looks the board up anew at each call, so a condition polled with it sees changes as they
    // come. It is empty once the board is gone, which the "Delete Permanently…" case waits for.
    std::optional<BoardEntry> entry(const QUuid& id) { return library().board(id); }
};

} // namespace

TEST_F(BoardTeardownTest, BackToLibraryFromTheBoardMenuLandsInTheLibrary)
{
    newBoardFromTheKeyboard();
    clickAndChoose(boardMenuButton(), {QStringLiteral("Back to Library")});
    EXPECT_TRUE(waitUntil([&] { return inLibrary(); })) << "the library did not show";
    // A wait of its own, as the views may be deleted some time after the library has shown.
    EXPECT_TRUE(waitUntil([&] { return boardViewsGone(); }));
}

TEST_F(BoardTeardownTest, TheBoardSidebarSearchButtonLandsInTheLibraryWithTheSearchFieldFocused)
{
    newBoardFromTheKeyboard();
    QToolButton* search = nullptr;
    for (auto* button : root().sidebar()->findChildren<QToolButton*>())
        if (button->accessibleName() == QStringLiteral("Search boards"))
            search = button;
    ASSERT_NE(search, nullptr);
    x.click(centre(*search));
    ASSERT_TRUE(waitUntil([&] { return inLibrary(); })) << "the library did not show";
    // Asked for after the switch: while the board is open, root().sidebar() is the board's own
    // sidebar, as the search for the button above relies on, and this cast would give null.
    auto* sidebar = qobject_cast<LibrarySidebarView*>(root().sidebar());
    ASSERT_NE(sidebar, nullptr);
    EXPECT_TRUE(waitUntil([&] {
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return field && sidebar->isAncestorOf(field) && field->placeholderText() == QStringLiteral("Search by title");
    })) << "the search field has no focus";
    EXPECT_TRUE(waitUntil([&] { return boardViewsGone(); }));
}

TEST_F(BoardTeardownTest, TheBoardMenuItemsThatStayOnTheBoardChangeItsEntry)
{
    // `answer` is empty for an item that asks nothing, and is then not called; `done` is polled
    // until the item has had its effect.
    struct Case {
        QString item;
        std::function<void(BoardTeardownTest&)> answer;
        std::function<bool(BoardTeardownTest&, const QUuid&)> done;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Add Star"), nullptr,
         [](BoardTeardownTest& t, const QUuid& id) { return t.entry(id) && t.entry(id)->isStarred; }},
        {QStringLiteral("Duplicate"), nullptr,
         [](BoardTeardownTest& t, const QUuid&) { return t.library().boards().size() == 2; }},
        {QStringLiteral("Rename…"), [](BoardTeardownTest& t) { t.answerDialog(QStringLiteral("Rename"), "Plans"); },
         [](BoardTeardownTest& t, const QUuid& id) { return t.entry(id) && t.entry(id)->title == "Plans"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        // Each case starts without the boards of the one before. "Duplicate" counts on it: one new
        // board and its copy make exactly 2.
        for (const BoardEntry& board : library().boards())
            service->repository().deleteBoard(board.id);
        library().closeBoard();
        const QUuid id = newBoardFromTheKeyboard();
        clickAndChoose(boardMenuButton(), {c.item});
        if (c.answer)
            c.answer(*this);
        EXPECT_TRUE(waitUntil([&] { return c.done(*this, id); }));
        // The same board must still be open, so after "Duplicate" the original is expected here
        // and not its copy.
        EXPECT_EQ(library().openBoardID(), id);
        EXPECT_TRUE(root().detail()->isVisible());
    }
}

TEST_F(BoardTeardownTest, TheLibraryRowMenuItemsLandWhereTheUserExpects)
{
    struct Case {
        QString section; // "home" or "trash"
        QStringList path;
        std::function<void(BoardTeardownTest&)> answer;
        std::function<bool(BoardTeardownTest&, const QUuid&)> done;
    };
    const std::vector<Case> cases = {
        {"trash",
         {QStringLiteral("Delete Permanently…")},
         [](BoardTeardownTest& t) { t.answerDialog("Delete"); },
         [](BoardTeardownTest& t, const QUuid& id) { return !t.entry(id).has_value(); }},
        {"home",
         {QStringLiteral("Open")},
         nullptr,
         [](BoardTeardownTest& t, const QUuid& id) {
             // The open board's id alone is not enough; the viewer must have finished loading it
             // as well.
             return t.library().openBoardID() == id && t.library().viewer().state().isLoaded();
         }},
        {"home",
         {QStringLiteral("Rename…")},
         [](BoardTeardownTest& t) { t.answerDialog("Rename", "Notes"); },
         [](BoardTeardownTest& t, const QUuid& id) { return t.entry(id) && t.entry(id)->title == "Notes"; }},
        {"home",
         {QStringLiteral("Duplicate")},
         nullptr,
         [](BoardTeardownTest& t, const QUuid&) { return t.library().boards().size() == 2; }},
        {"home",
         {QStringLiteral("Add Star")},
         nullptr,
         [](BoardTeardownTest& t, const QUuid& id) { return t.entry(id) && t.entry(id)->isStarred; }},
        {"home",
         {QStringLiteral("Move to Space"), QStringLiteral("Projects")},
         nullptr,
         [](BoardTeardownTest& t, const QUuid& id) { return t.entry(id) && t.entry(id)->spaceID.has_value(); }},
        {"home",
         {QStringLiteral("Move to Trash")},
         nullptr,
         [](BoardTeardownTest& t, const QUuid& id) { return t.entry(id) && t.entry(id)->isTrashed(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.join(" > ").toStdString());
        library().closeBoard();
        for (const BoardEntry& board : library().boards())
            service->repository().deleteBoard(board.id);
        // Spaces go too, so that the submenu offers a single "Projects" in each round.
        for (const SpaceEntry& space : library().spaces())
            service->repository().deleteSpace(space.id);
        BoardEntry board = service->createBoard(QStringLiteral("Sketch"), std::nullopt);
        service->createSpace(QStringLiteral("Projects"));
        if (c.section == "trash") {
            // The board is put in the trash through the repository and not through the menu, so
            // the case tests nothing but the permanent deletion.
            board.trashedAt = service->now();
            service->repository().saveBoard(board);
        }
        library().setSection(c.section == "trash" ? LibrarySection::trash() : LibrarySection::home());
        // Boards and space were made behind the library's back; the reload comes before the row's
        // place is asked for.
        library().reload();
        LibraryItemsView& items = libraryItems();
        // Button 3 is the right button, which opens the row's menu. Row 0 is the new board, the
        // one board left after the clearing above.
        clickAndChoose(items, c.path, 3, items.itemRect(0));
        if (c.answer)
            c.answer(*this);
        EXPECT_TRUE(waitUntil([&] { return c.done(*this, board.id); }));
        EXPECT_TRUE(root().detail()->isVisible());
    }
}

TEST_F(BoardTeardownTest, ShowOnCanvasFromTheTableOverviewReturnsToTheCanvas)
{
    newBoardFromTheKeyboard();
    BoardDocument* document = library().viewer().state().document;
    ASSERT_NE(document, nullptr);
    BoardItem note = noteAt(7, 0, 0);
    note.text = QStringLiteral("Agenda");
    document->insertItem(note);
    CanvasController* controller = root().canvasController();
    ASSERT_NE(controller, nullptr);
    controller->overview().setMode(BoardViewMode::table);
    BoardTableView* table = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        table = root().detail()->findChild<BoardTableView*>();
        return table && table->isVisible() && table->model()->rowCount() > 0;
    })) << "no table overview";
    QRect row;
    // The row has an empty rectangle until the table has laid it out. The assignment inside the
    // condition keeps the rectangle that ended the wait for the click below.
    ASSERT_TRUE(waitUntil([&] { return !(row = table->visualRect(table->model()->index(0, 0))).isEmpty(); }));
    // The two steps of clickAndChoose are done by hand here, because visualRect() counts from the
    // table's viewport and not from the table itself. The order is the same: first the timer, then
    // the click.
    chooseFromNextMenus({QStringLiteral("Show on Canvas")});
    x.click(table->viewport()->mapToGlobal(row.center()), 3);
    EXPECT_TRUE(waitUntil([&] { return controller->overview().mode() == BoardViewMode::canvas; }));
    EXPECT_TRUE(root().detail()->isVisible());
}
