/*
 * Drives the library sidebar with synthesized mouse, key, drag and accessibility events and checks
 * the outcome, mostly in the view model. Test data goes in first through the fixture's service and
 * repository, then show() reloads the view model and builds the sidebar over it, so the rows match
 * what was stored. From there an event reaches the sections list, the search field or a dialog,
 * changes the view model, and the widgets are read back against it. Events are sent synchronously,
 * so results can be checked on the next line.
 */
#include "ui/LibraryWindow/LibrarySidebarView.h"

#include "core/LibraryWindow/BoardIDPayload.h"
#include "ui/LibraryWindow/Sidebar/LibrarySectionsList.h"
#include "ui/Style/DialogSizing.h"

#include "AccentRing.h"
#include "LibraryWindowFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// The sidebar is a member of this class while the view model and the settings live in the base, so
// it is destroyed before the objects it was built on.
class LibrarySidebarViewTest : public ::testing::Test, public LibraryWindowFixture {
protected:
    // Null until show() runs, so list(), rowCentre(), clickRow() and drop() may only be used after
    // it.
    std::unique_ptr<LibrarySidebarView> sidebar;
    QUuid work, ideas;

    // The two spaces are stored before any view model exists, because vm() creates one on first
    // use. Their order matters: other tests expect Work directly above Ideas.
    void SetUp() override
    {
        work = space(QStringLiteral("Work"));
        ideas = space(QStringLiteral("Ideas"));
    }
    // Reloads before building, so that boards and spaces made earlier in the test are there. It
    // waits for the window to be active because hasFocus() is true only inside an active window.
    void show()
    {
        reload();
        // The third argument is the key under which this window's settings are kept;
        // SpacesExpandedIsKeptPerWindow reads the same key back.
        sidebar = std::make_unique<LibrarySidebarView>(vm(), nullptr, QStringLiteral("main"), &settings);
        sidebar->resize(260, 600);
        sidebar->show();
        sidebar->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sidebar.get()));
    }
    LibrarySectionsList& list() { return sidebar->sectionsList(); }
    // The section must have a row at the moment: indexOf() returns -1 for a space hidden by a
    // collapsed Spaces group.
    QPoint rowCentre(const LibrarySection& section) { return list().rowRect(list().indexOf(section)).center(); }
    void clickRow(const LibrarySection& section) { QTest::mouseClick(&list(), Qt::LeftButton, {}, rowCentre(section)); }
    // Runs one whole drag over a row and returns whether the list took it. The mime data can live
    // on the stack because every event is handled before sendEvent() returns.
    bool drop(const LibrarySection& section, const QString& text)
    {
        QMimeData data;
        data.setText(text);
        // As a real drag does: enter, move over the row, then drop.
        const QPoint at = rowCentre(section);
        // The enter has to come first: QApplication remembers the widget that accepts it and
        // passes the later moves and the drop to that widget.
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&list(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&list(), &move);
        // A real drag delivers no drop where the last move was refused, so a refused move already
        // is the answer. No leave event follows in that case.
        if (!move.isAccepted())
            return false;
        QDropEvent event(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&list(), &event);
        return event.isAccepted();
    }
};

} // namespace

TEST_F(LibrarySidebarViewTest, SpaceRowsTakeDroppedBoards)
{
    const BoardEntry a = make("A"), b = make("B"), c = make("C");
    show();
    // Nothing that decodes: refused, nothing moves.
    EXPECT_FALSE(drop(LibrarySection::space(work), QStringLiteral("hello\n{") + a.id.toString() + "}"));
    // QUuid::toString() already puts braces round the id, so the second line of that text reads
    // {{...}}. An id with extra wrapping must not be picked out of it.
    EXPECT_EQ(vm().board(a.id)->spaceID, std::nullopt);
    // Two ids and a line that is none: the two move.
    EXPECT_TRUE(drop(LibrarySection::space(work), encodeBoardIDPayload({a.id, b.id}) + "\nnot an id"));
    // The mixed payload is taken for its valid lines: a and b go to Work, while c, which was not
    // in it, stays without a space.
    EXPECT_EQ(vm().board(a.id)->spaceID, work);
    EXPECT_EQ(vm().board(b.id)->spaceID, work);
    EXPECT_EQ(vm().board(c.id)->spaceID, std::nullopt);
    // Section rows take nothing.
    EXPECT_FALSE(drop(LibrarySection::home(), encodeBoardIDPayload({c.id})));
    // Dropping on Trash is no way to delete a board: the move is refused, and c must not be marked
    // as trashed.
    EXPECT_FALSE(drop(LibrarySection::trash(), encodeBoardIDPayload({c.id})));
    EXPECT_FALSE(vm().board(c.id)->isTrashed());
}

TEST_F(LibrarySidebarViewTest, TheSpaceRowUnderADragOfBoardsIsHighlightedWhileItWouldTakeIt)
{
    const BoardEntry a = make("A");
    show();
    QMimeData boards;
    boards.setText(encodeBoardIDPayload({a.id}));
    QMimeData words;
    words.setText(QStringLiteral("just words"));
    // Sends a bare move, with no enter or leave round it, so that successive calls act as one drag
    // wandering from row to row.
    const auto moveOver = [&](const LibrarySection& section, QMimeData& data) {
        QDragMoveEvent move(rowCentre(section), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&list(), &move);
        return move.isAccepted();
    };
    // The drag enters over Home, a row that takes no boards. The list must still follow the drag
    // from there, or the later moves over the spaces would not light them.
    QDragEnterEvent enter(rowCentre(LibrarySection::home()), Qt::MoveAction, &boards, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&list(), &enter);
    EXPECT_FALSE(moveOver(LibrarySection::home(), boards));
    EXPECT_EQ(list().dropTarget(), std::nullopt);
    EXPECT_TRUE(moveOver(LibrarySection::space(work), boards));
    EXPECT_EQ(list().dropTarget(), work);
    EXPECT_TRUE(moveOver(LibrarySection::space(ideas), boards));
    EXPECT_EQ(list().dropTarget(), ideas);
    // The pointer stays on Ideas and only the data changes, which shows that the highlight depends
    // on the payload as well as on the row.
    EXPECT_FALSE(moveOver(LibrarySection::space(ideas), words)); // no board in it: no drop, no highlight
    EXPECT_EQ(list().dropTarget(), std::nullopt);
    EXPECT_TRUE(moveOver(LibrarySection::space(work), boards));
    // Work is lit at this point, so the leave has something to clear.
    QDragLeaveEvent leave;
    QApplication::sendEvent(&list(), &leave);
    EXPECT_EQ(list().dropTarget(), std::nullopt);
    // A drop ends the highlight too.
    EXPECT_TRUE(drop(LibrarySection::space(work), encodeBoardIDPayload({a.id})));
    EXPECT_EQ(list().dropTarget(), std::nullopt);
    EXPECT_EQ(vm().board(a.id)->spaceID, work);
}

TEST_F(LibrarySidebarViewTest, TheHeaderSaysTheLibraryIsOnThisComputer)
{
    show();
    QStringList names;
    // Looks through all descendants, so the check does not depend on which widget carries the
    // name. The names found are printed if it fails.
    for (QWidget* child : sidebar->findChildren<QWidget*>())
        names << child->accessibleName();
    EXPECT_TRUE(names.contains("On this computer, My library")) << names.join(" | ").toStdString();
}

// A well-formed id of a board that does not exist differs from text that does not decode: the drop
// is accepted, and the failure is then reported through the view model's error message.
TEST_F(LibrarySidebarViewTest, DroppedIDsThatLeftTheLibraryReportAndMoveNothingElse)
{
    const BoardEntry a = make("A");
    show();
    const QUuid gone = QUuid::createUuid();
    EXPECT_TRUE(drop(LibrarySection::space(ideas), encodeBoardIDPayload({gone})));
    EXPECT_EQ(vm().errorMessage(), "That item no longer exists.");
    EXPECT_EQ(vm().board(a.id)->spaceID, std::nullopt);
}

// The selection moves with the keys, and the focus ring follows the input used: a click hides it,
// an arrow key brings it back.
TEST_F(LibrarySidebarViewTest, ArrowKeysStepThroughSectionsAndSpaces)
{
    show();
    clickRow(LibrarySection::starred());
    EXPECT_EQ(vm().section(), LibrarySection::starred());
    EXPECT_FALSE(list().showsFocusRing()); // a click hides the ring
    QTest::keyClick(&list(), Qt::Key_Down);
    EXPECT_EQ(vm().section(), LibrarySection::space(work));
    EXPECT_TRUE(list().showsFocusRing());
    QTest::keyClick(&list(), Qt::Key_Down);
    EXPECT_EQ(vm().section(), LibrarySection::space(ideas));

    // Collapsed: the spaces are out of the step order and out of the list.
    sidebar->toggleSpaces();
    EXPECT_EQ(list().indexOf(LibrarySection::space(work)), -1);
    // The selected space, Ideas, no longer has a row. The next Down lands on Recent, the second
    // row, and two more go by way of Starred to Trash.
    QTest::keyClick(&list(), Qt::Key_Down);
    EXPECT_EQ(vm().section(), LibrarySection::recent());
    QTest::keyClick(&list(), Qt::Key_Down);
    QTest::keyClick(&list(), Qt::Key_Down);
    EXPECT_EQ(vm().section(), LibrarySection::trash());
    // Trash is the last step: Down stays there and does not wrap round to Home.
    QTest::keyClick(&list(), Qt::Key_Down);
    EXPECT_EQ(vm().section(), LibrarySection::trash());
}

TEST_F(LibrarySidebarViewTest, SpacesExpandedIsKeptPerWindow)
{
    show();
    EXPECT_TRUE(sidebar->spacesExpanded());
    sidebar->toggleSpaces();
    // Read straight from the settings, so the toggle must have stored the state at once and not
    // only when the sidebar goes away.
    EXPECT_FALSE(settings.spacesExpanded(QStringLiteral("main")));
    LibrarySidebarView same(vm(), nullptr, QStringLiteral("main"), &settings);
    EXPECT_FALSE(same.spacesExpanded());
    // A key with nothing stored under it starts expanded, whatever the other window has saved.
    LibrarySidebarView other(vm(), nullptr, QStringLiteral("second"), &settings);
    EXPECT_TRUE(other.spacesExpanded());
}

// Home is already the selected section, so the click changes no section. It must still close the
// open board, which also enables the search row again.
TEST_F(LibrarySidebarViewTest, ClickingTheCurrentSectionClosesTheOpenBoard)
{
    const BoardEntry a = make("A");
    show();
    vm().open(a.id);
    ASSERT_EQ(vm().openBoardID(), a.id);
    EXPECT_FALSE(sidebar->searchRow().isEnabled());
    clickRow(LibrarySection::home());
    EXPECT_EQ(vm().openBoardID(), std::nullopt);
    EXPECT_EQ(vm().section(), LibrarySection::home());
    EXPECT_TRUE(sidebar->searchRow().isEnabled());
    EXPECT_EQ(sidebar->focus(), LibrarySidebarView::Focus::sections);
}

TEST_F(LibrarySidebarViewTest, SearchFieldFocusEscapeAndClear)
{
    show();
    // The click gives the list the keyboard and hides its ring, which the last check of this test
    // depends on.
    clickRow(LibrarySection::recent());
    vm().requestSearchFocus();
    EXPECT_TRUE(sidebar->searchField().hasFocus());
    EXPECT_EQ(sidebar->focus(), LibrarySidebarView::Focus::search);
    QTest::keyClicks(&sidebar->searchField(), QStringLiteral("plan"));
    EXPECT_EQ(vm().search(), "plan");
    EXPECT_FALSE(sidebar->clearButton().isHidden());
    // Escape empties the search but leaves the keyboard in the field, so typing can go on.
    QTest::keyClick(&sidebar->searchField(), Qt::Key_Escape);
    EXPECT_EQ(vm().search(), "");
    EXPECT_TRUE(sidebar->searchField().hasFocus());
    EXPECT_TRUE(sidebar->clearButton().isHidden());
    // Two blanks are still search text: they are shown untrimmed and keep the clear button
    // visible. The text is set on the view model here, so this also covers the way from model to
    // field.
    vm().setSearch(QStringLiteral("  "));
    EXPECT_EQ(sidebar->searchField().text(), "  ");
    EXPECT_FALSE(sidebar->clearButton().isHidden());
    sidebar->clearButton().click();
    EXPECT_EQ(vm().search(), "");
    // Leaving the list re-armed the ring for the next visit.
    list().setFocus();
    EXPECT_TRUE(list().showsFocusRing());
}

TEST_F(LibrarySidebarViewTest, NewSpaceDialog)
{
    show();
    sidebar->beginNewSpace();
    ASSERT_NE(sidebar->spaceDialog(), nullptr);
    EXPECT_EQ(sidebar->spaceDialog()->windowTitle(), "New Space");
    sidebar->spaceDialog()->show();
    // Compares the dialog with the width its title needs, so it has to be shown first to have its
    // real size.
    EXPECT_GE(sidebar->spaceDialog()->width(), titleBarWidth("New Space")) << "the title bar cuts the title";
    QTest::keyClicks(&sidebar->spaceDialog()->field(), QStringLiteral("  <b>Plans</b>  "));
    sidebar->spaceDialog()->confirmButton().click();
    // Two spaces from SetUp() and the new one make three. The blanks round the typed name are
    // trimmed, its tags are kept as plain characters, and the new space becomes the selected
    // section.
    ASSERT_EQ(vm().spaces().size(), 3u);
    EXPECT_EQ(vm().spaces().back().name, "<b>Plans</b>");
    EXPECT_EQ(vm().section(), LibrarySection::space(vm().spaces().back().id));
    EXPECT_FALSE(vm().isCreatingSpace());

    sidebar->beginNewSpace();
    ASSERT_NE(sidebar->spaceDialog(), nullptr);
    EXPECT_EQ(sidebar->spaceDialog()->field().text(), "");
    // Confirming an empty name reports an error and creates nothing, so the count stays at three.
    sidebar->spaceDialog()->confirmButton().click();
    EXPECT_EQ(vm().errorMessage(), "Enter a name.");
    EXPECT_EQ(vm().spaces().size(), 3u);
}

TEST_F(LibrarySidebarViewTest, TheMenuKeyOpensTheSelectedSpacesMenuAtItsRow)
{
    make("A", work);
    show();
    // The pointer's place says nothing: the menu is the selected row's.
    const QPoint far(1, list().height() - 2);
    // With Home selected the key must open nothing, although the event carries a position inside
    // the list.
    QContextMenuEvent home(QContextMenuEvent::Keyboard, far, list().mapToGlobal(far));
    QApplication::sendEvent(&list(), &home);
    EXPECT_EQ(list().shownMenu(), nullptr) << "Home has no menu";
    vm().setSection(LibrarySection::space(work));
    QContextMenuEvent event(QContextMenuEvent::Keyboard, far, list().mapToGlobal(far));
    QApplication::sendEvent(&list(), &event);
    // The menu has to open without blocking: sendEvent() must return while it is still up for
    // these checks to run.
    ASSERT_NE(list().shownMenu(), nullptr);
    EXPECT_EQ(list().shownMenu()->actions().size(), 2);
    // A menu's pos() is in screen coordinates, so the row is mapped to the screen before the two
    // are compared.
    const QRect row(list().mapToGlobal(list().rowRect(list().indexOf(LibrarySection::space(work))).topLeft()),
                    list().rowRect(list().indexOf(LibrarySection::space(work))).size());
    EXPECT_TRUE(row.contains(list().shownMenu()->pos())) << "the menu opens away from its row";
    list().shownMenu()->close();
}

TEST_F(LibrarySidebarViewTest, RenameAndDeleteFromASpaceRowsMenu)
{
    const BoardEntry a = make("A", work);
    show();
    const QPoint at = rowCentre(LibrarySection::space(work));
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list().mapToGlobal(at));
    QApplication::sendEvent(&list(), &event);
    ASSERT_NE(list().shownMenu(), nullptr);
    const auto actions = list().shownMenu()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QString::fromUtf8("Rename\u2026"));
    actions[0]->trigger();
    ASSERT_NE(sidebar->spaceDialog(), nullptr);
    EXPECT_EQ(sidebar->spaceDialog()->field().text(), "Work");
    sidebar->spaceDialog()->field().setText(QStringLiteral("Kept"));
    // QLineEdit emits textEdited for the user's edits but not for setText(), so the signal is sent
    // by hand to stand for typing.
    emit sidebar->spaceDialog()->field().textEdited(QStringLiteral("Kept"));
    sidebar->spaceDialog()->cancelButton().click();
    // Cancel ends the renaming and leaves the stored name alone, but the typed draft stays in the
    // view model.
    EXPECT_EQ(vm().renamingSpace(), std::nullopt);
    EXPECT_EQ(vm().spaceDraft(), "Kept");
    EXPECT_EQ(vm().spaceName(work), "Work");

    sidebar->beginRenameSpace(work);
    sidebar->spaceDialog()->field().setText(QStringLiteral("Job"));
    emit sidebar->spaceDialog()->field().textEdited(QStringLiteral("Job"));
    sidebar->spaceDialog()->confirmButton().click();
    EXPECT_EQ(vm().spaceName(work), "Job");

    // The space is selected before it is deleted, so that the fall back to Home can be seen at the
    // end. Board A was made in it and must end up with no space.
    vm().setSection(LibrarySection::space(work));
    sidebar->beginDeleteSpace(work);
    ASSERT_NE(sidebar->deleteSpaceDialog(), nullptr);
    EXPECT_EQ(sidebar->deleteSpaceDialog()->informativeText(), "Its boards move to Home. No board is deleted.");
    for (QAbstractButton* button : sidebar->deleteSpaceDialog()->buttons())
        if (button->text() == "Delete Space")
            button->click();
    EXPECT_EQ(vm().spaceName(work), std::nullopt);
    EXPECT_EQ(vm().board(a.id)->spaceID, std::nullopt);
    EXPECT_EQ(vm().section(), LibrarySection::home());
}

TEST_F(LibrarySidebarViewTest, RowsShowSpaceNamesAsStoredAndTheTrashCount)
{
    // Made after Work and Ideas, so it is the last of the three spaces.
    space(QStringLiteral("<i>odd</i> & co"));
    const BoardEntry a = make("A");
    make("B");
    vm().moveToTrash({a.id});
    show();
    const auto& rows = list().rows();
    const auto trash = rows.back();
    EXPECT_EQ(trash.title, "Trash");
    EXPECT_EQ(trash.count, 1);
    // Counted from the end: Trash is the last row, and the last space stands two rows before it.
    // Its name must come through with tags and ampersand unchanged.
    EXPECT_EQ(rows[rows.size() - 3].title, "<i>odd</i> & co");
}

TEST_F(LibrarySidebarViewTest, SectionRowsAreAccessibleChildren)
{
    show();
    QAccessibleInterface* sections = QAccessible::queryAccessibleInterface(&list());
    ASSERT_NE(sections, nullptr);
    // Home, Recent, Starred, the Spaces header's two buttons, two spaces, Trash
    ASSERT_EQ(sections->childCount(), 8);
    EXPECT_EQ(sections->child(0)->text(QAccessible::Name), "Home");
    EXPECT_TRUE(sections->child(0)->state().selected);
    // Three sections and the two header buttons take indexes 0 to 4, so Work is 5 and Ideas is 6.
    EXPECT_EQ(sections->child(6)->text(QAccessible::Name), "Ideas");
    sections->child(6)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(vm().section(), LibrarySection::space(ideas));
    EXPECT_TRUE(sections->child(6)->state().selected);
    EXPECT_FALSE(sections->child(0)->state().selected);
    // Index and child must agree in both directions, since assistive tools use both to find their
    // place among the rows.
    for (int i = 0; i < sections->childCount(); ++i)
        EXPECT_EQ(sections->indexOfChild(sections->child(i)), i);
}

TEST_F(LibrarySidebarViewTest, TheSpacesDisclosureAndNewSpaceAreButtonsForTheKeyboardAndScreenReaders)
{
    show();
    QAccessibleInterface* sections = QAccessible::queryAccessibleInterface(&list());
    QAccessibleInterface* disclosure = sections->child(3);
    QAccessibleInterface* newSpace = sections->child(4);
    ASSERT_NE(disclosure, nullptr);
    ASSERT_NE(newSpace, nullptr);
    EXPECT_EQ(disclosure->role(), QAccessible::Button);
    EXPECT_EQ(disclosure->text(QAccessible::Name), "Spaces");
    EXPECT_EQ(disclosure->text(QAccessible::Value), "Expanded");
    EXPECT_TRUE(disclosure->state().expandable);
    EXPECT_TRUE(disclosure->state().expanded);
    EXPECT_EQ(disclosure->parent(), sections);
    EXPECT_EQ(newSpace->role(), QAccessible::Button);
    EXPECT_EQ(newSpace->text(QAccessible::Name), "New Space");
    EXPECT_EQ(list().newSpaceButton()->toolTip(), "New Space");
    // The buttons are real child widgets, and they must cover exactly the rectangles the list
    // reports for them.
    EXPECT_EQ(list().newSpaceButton()->geometry(), list().newSpaceRect());
    EXPECT_EQ(list().disclosureButton()->geometry(), list().disclosureRect());

    disclosure->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(sidebar->spacesExpanded());
    // The same interface is asked again after the press, so it must report the present state and
    // not the one it was fetched in.
    EXPECT_EQ(disclosure->text(QAccessible::Value), "Collapsed");
    EXPECT_FALSE(disclosure->state().expanded);
    EXPECT_EQ(sections->childCount(), 6); // the spaces folded away

    // By keys: Tab goes from the list to the disclosure, then to New Space;
    // the one with the keyboard shows the accent ring.
    const auto ringed = [&](const QWidget* button) {
        return showsAccentRing(list().grab().toImage(), button->geometry());
    };
    list().setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(ringed(list().disclosureButton()));
    EXPECT_FALSE(ringed(list().newSpaceButton()));
    QTest::keyClick(&list(), Qt::Key_Tab);
    ASSERT_TRUE(list().disclosureButton()->hasFocus());
    EXPECT_TRUE(ringed(list().disclosureButton()));
    EXPECT_FALSE(ringed(list().newSpaceButton()));
    // With the keyboard on a header button, the sidebar counts neither the search nor the sections
    // as focused.
    EXPECT_EQ(sidebar->focus(), std::nullopt);
    // The accessible press above left the group collapsed, so Return expands it and Space then
    // folds it again. Both keys must work.
    QTest::keyClick(list().disclosureButton(), Qt::Key_Return);
    EXPECT_TRUE(sidebar->spacesExpanded());
    QTest::keyClick(list().disclosureButton(), Qt::Key_Space);
    EXPECT_FALSE(sidebar->spacesExpanded());
    QTest::keyClick(list().disclosureButton(), Qt::Key_Tab);
    ASSERT_TRUE(list().newSpaceButton()->hasFocus());
    EXPECT_TRUE(ringed(list().newSpaceButton()));
    EXPECT_FALSE(ringed(list().disclosureButton()));
    QTest::keyClick(list().newSpaceButton(), Qt::Key_Return);
    EXPECT_TRUE(vm().isCreatingSpace());
    // Cleared by hand so that the accessible press that follows has to set the flag itself.
    vm().setIsCreatingSpace(false);
    newSpace->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(vm().isCreatingSpace());
    vm().setIsCreatingSpace(false);

    // A click on either does not take the keyboard from where it was.
    list().setFocus(Qt::MouseFocusReason);
    // The group is collapsed here, so the click expands it, while the list keeps the focus it was
    // given just before.
    QTest::mouseClick(list().disclosureButton(), Qt::LeftButton);
    EXPECT_TRUE(list().hasFocus());
    EXPECT_TRUE(sidebar->spacesExpanded());
}

TEST_F(LibrarySidebarViewTest, TextThatAScreenReaderWritesIntoTheFieldsIsTaken)
{
    show();
    // An assistive tool sets a field's whole text, as no keystroke would.
    const auto write = [](QLineEdit& field, const QString& text) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&field);
        ASSERT_NE(accessible, nullptr);
        accessible->setText(QAccessible::Value, text);
    };
    write(sidebar->searchField(), QStringLiteral("plan"));
    // The written text must reach the view model and not merely appear in the field. The dialog is
    // checked the same way, through the name of the space it creates.
    EXPECT_EQ(vm().search(), "plan");
    sidebar->beginNewSpace();
    ASSERT_NE(sidebar->spaceDialog(), nullptr);
    write(sidebar->spaceDialog()->field(), QStringLiteral("Roadmap"));
    sidebar->spaceDialog()->confirmButton().click();
    ASSERT_EQ(vm().spaces().size(), 3u);
    EXPECT_EQ(vm().spaces().back().name, "Roadmap");
}

TEST_F(LibrarySidebarViewTest, SpaceNamesReadAsPlainText)
{
    const QUuid odd = space(QStringLiteral("<i>Team</i> &amp;\u0007 co\nop"));
    show();
    QAccessibleInterface* sections = QAccessible::queryAccessibleInterface(&list());
    QStringList names;
    for (int i = 0; i < sections->childCount(); ++i)
        names << sections->child(i)->text(QAccessible::Name);
    // Control characters become blanks: the bell before " co" gives two blanks in a row, and the
    // line break gives the one in "co op". The tags and the entity are read out as they were
    // typed.
    EXPECT_TRUE(names.contains(QStringLiteral("<i>Team</i> &amp;  co op"))) << names.join('|').toStdString();
    Q_UNUSED(odd);
}
