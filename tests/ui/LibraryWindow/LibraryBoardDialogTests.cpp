// The boards pane's dialogs: renaming and the question before a permanent
// delete.
#include "LibraryBoardsViewFixture.h"

#include "support/EventWait.h"
#include "ui/Style/DialogSizing.h"

using namespace zuvo;
using namespace zuvo::test;

// The view model's rename state drives the dialog: beginning a rename brings it up, typing is
// written back to the draft as it stands, and confirming or cancelling ends the rename. Only a
// confirmed draft reaches the board.
TEST_F(LibraryBoardsViewTest, RenameDialogFollowsTheViewModel)
{
    makeBoards(2);
    show(ViewMode::list);
    vm().beginRename(boards[0].id);
    LibraryNameDialog* dialog = pane->renameDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Rename Board");
    EXPECT_EQ(dialog->field().text(), "Board 1");
    // keyClicks inserts at the cursor, so without this the typed text would join "Board 1".
    dialog->field().clear();
    // The outer spaces stay in the draft and are dropped only on confirming, while the tags
    // survive both steps as ordinary characters.
    QTest::keyClicks(&dialog->field(), QStringLiteral("  Plan <b>Q3</b> "));
    EXPECT_EQ(vm().renameDraft(), "  Plan <b>Q3</b> ");
    dialog->confirmButton().click();
    EXPECT_EQ(vm().board(boards[0].id)->title, "Plan <b>Q3</b>");
    EXPECT_EQ(vm().renamingBoard(), std::nullopt);

    vm().beginRename(boards[1].id);
    // The pane is asked for its dialog again, because the earlier pointer belongs to the rename
    // that has ended.
    ASSERT_NE(pane->renameDialog(), nullptr);
    pane->renameDialog()->cancelButton().click();
    EXPECT_EQ(vm().renamingBoard(), std::nullopt);
    EXPECT_EQ(vm().board(boards[1].id)->title, "Board 2");
}

TEST_F(LibraryBoardsViewTest, PermanentDeleteAsksAndDeletes)
{
    makeBoards(4);
    show(ViewMode::list);
    // Three of the four boards go to the trash, so the later question counts 3 and one board must
    // outlive the delete.
    vm().moveToTrash(rows({0, 1, 2}));
    vm().setSection(LibrarySection::trash());
    vm().requestPermanentDelete(rows({0}));
    ASSERT_NE(pane->deleteDialog(), nullptr);
    EXPECT_EQ(pane->deleteDialog()->text(), "Delete this board permanently?");
    EXPECT_EQ(pane->deleteDialog()->informativeText(), "This cannot be undone.");
    // Refusing drops the pending request but keeps all three boards in the trash, which the next
    // question relies on.
    pane->deleteDialog()->reject();
    EXPECT_TRUE(vm().pendingDeletion().empty());
    EXPECT_EQ(vm().trashCount(), 3);

    pane->header().emptyTrashButton().click();
    ASSERT_NE(pane->deleteDialog(), nullptr);
    EXPECT_EQ(pane->deleteDialog()->text(), "Delete 3 boards permanently?");
    QPushButton* confirm = nullptr;
    // The button is looked up by its label, so a changed wording leaves confirm null and stops the
    // test before the click.
    for (QAbstractButton* button : pane->deleteDialog()->buttons())
        if (button->text() == "Delete Permanently")
            confirm = static_cast<QPushButton*>(button);
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    EXPECT_EQ(vm().trashCount(), 0);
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
    // The same question can be reached from the header's button or from a request for chosen
    // boards. As each pass must leave both boards in the trash, the second starts from the same
    // state as the first.
    const std::function<void()> asks[] = {[&] { pane->header().emptyTrashButton().click(); },
                                          [&] { vm().requestPermanentDelete(rows({0})); }};
    for (const auto& ask : asks) {
        ask();
        QMessageBox* question = pane->deleteDialog();
        ASSERT_NE(question, nullptr);
        ASSERT_NE(question->defaultButton(), nullptr);
        EXPECT_EQ(question->defaultButton()->text(), "Cancel");
        // The key goes to the message box itself rather than to a button, so the dialog has to
        // pick its default button.
        QTest::keyClick(question, Qt::Key_Return);
        // Answered once the question has gone; what it answered has run by then.
        ASSERT_TRUE(waitUntil([&] { return pane->deleteDialog() == nullptr; }));
        // Anything still queued runs before the counts are read, so a delete that came late would
        // show up here.
        drainEvents();
        EXPECT_TRUE(vm().pendingDeletion().empty());
        EXPECT_EQ(vm().trashCount(), 2);
    }
}

// Shown dialogs are wide enough for their whole title beside the title bar's
// buttons, not the small box their bare layout would give.
TEST_F(LibraryBoardsViewTest, TheDialogsShowTheirWholeTitles)
{
    makeBoards(2);
    show(ViewMode::list);
    vm().beginRename(boards[0].id);
    LibraryNameDialog* rename = pane->renameDialog();
    ASSERT_NE(rename, nullptr);
    rename->show();
    EXPECT_GE(rename->width(), titleBarWidth(rename->windowTitle()));
    // The width has a floor of 360 as well, whatever the length of the title.
    EXPECT_GE(rename->width(), 360);
    rename->cancelButton().click();

    // The question needs a trashed board, so the board whose rename was just cancelled is moved
    // there first.
    vm().moveToTrash(rows({0}));
    vm().setSection(LibrarySection::trash());
    vm().requestPermanentDelete(rows({0}));
    QMessageBox* question = pane->deleteDialog();
    ASSERT_NE(question, nullptr);
    question->show();
    EXPECT_GE(question->width(), titleBarWidth(question->windowTitle()));
    question->reject();
}

// These dialogs are built directly, without a pane or view model, once for each pair of title and
// main button.
TEST(LibraryNameDialogTest, NameDialogsAreFixedSizeWithTheirMainButtonTheDefault)
{
    for (const auto& [title, confirm] :
         {std::pair{"New Space", "Create"}, std::pair{"Rename Board", "Rename"}, std::pair{"Rename Space", "Rename"}}) {
        SCOPED_TRACE(title);
        // Declared before the dialog so that it is destroyed after it; otherwise the parent would
        // try to delete a child that lives on the stack.
        QWidget window;
        window.show();
        LibraryNameDialog dialog(QString::fromUtf8(title), QString::fromUtf8(confirm), &window);
        bool accepted = false;
        QObject::connect(&dialog, &QDialog::accepted, [&] { accepted = true; });
        // open() returns at once, unlike exec(), so the test can go on to type, and the result
        // arrives through the accepted signal.
        dialog.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        // Equal minimum and maximum sizes are how Qt expresses a window that cannot be resized.
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        EXPECT_GE(dialog.width(), titleBarWidth(dialog.windowTitle()));
        EXPECT_TRUE(dialog.confirmButton().isDefault());
        EXPECT_FALSE(dialog.cancelButton().isDefault());
        QTest::keyClicks(&dialog.field(), QStringLiteral("Plans"));
        // Return is pressed in the text field, from where the dialog hands it to its default
        // button.
        QTest::keyClick(&dialog.field(), Qt::Key_Return);
        EXPECT_TRUE(accepted);
    }
}
