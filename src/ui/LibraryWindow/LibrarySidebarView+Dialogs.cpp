// The three space dialogs follow the view model: "New Space" while
// isCreatingSpace, "Rename Space" while renamingSpace is set, "Delete this
// space?" while pendingSpaceDeletion is set. The name field is bound to
// spaceDraft; the name is not checked here (the service refuses a blank one).
#include "ui/LibraryWindow/LibrarySidebarView.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "ui/LibraryWindow/Controls/LibraryFollowedDialog.h"
#include "ui/LibraryWindow/Controls/LibraryNameDialog.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace zuvo {

// Create and rename share one dialog slot, so a dialog still open there is closed first. The
// caller connects the outcome and opens the new one.
LibraryNameDialog* LibrarySidebarView::makeSpaceDialog(const QString& title, const QString& confirm)
{
    if (spaceDialog_)
        spaceDialog_->close();
    auto* dialog = new LibraryNameDialog(title, confirm, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Filled before textChanged is connected, so the initial text is not written back as an edit.
    // Selecting it lets the first key typed replace it.
    dialog->field().setText(viewModel_.spaceDraft());
    dialog->field().selectAll();
    connect(&dialog->field(), &QLineEdit::textChanged, this,
            [this](const QString& text) { viewModel_.setSpaceDraft(text); });
    spaceDialog_ = dialog;
    return dialog;
}

void LibrarySidebarView::syncCreateDialog()
{
    if (!viewModel_.isCreatingSpace()) {
        // The kind is checked because the shared slot may hold a rename dialog, which must stay
        // open.
        if (spaceDialog_ && spaceDialogKind_ == SpaceDialog::create) {
            // Cleared before close(), since closing a visible dialog rejects it and its handler
            // calls into the view model; a sync triggered from there then finds nothing left to
            // close.
            spaceDialogKind_ = SpaceDialog::none;
            spaceDialog_->close();
        }
        return;
    }
    // A repeated signal keeps the open dialog and whatever has been typed in it.
    if (spaceDialog_ && spaceDialogKind_ == SpaceDialog::create)
        return;
    LibraryNameDialog* dialog = makeSpaceDialog(QStringLiteral("New Space"), QStringLiteral("Create"));
    // Set only after makeSpaceDialog, because closing the previous dialog there runs its rejected
    // handler, which puts the kind back to none.
    spaceDialogKind_ = SpaceDialog::create;
    connect(dialog, &QDialog::accepted, this, [this] {
        spaceDialogKind_ = SpaceDialog::none;
        viewModel_.commitCreateSpace();
    });
    connect(dialog, &QDialog::rejected, this, [this] {
        spaceDialogKind_ = SpaceDialog::none;
        viewModel_.setIsCreatingSpace(false);
    });
    // open() returns at once, so the outcome arrives through the two handlers connected above.
    dialog->open();
}

void LibrarySidebarView::syncRenameDialog()
{
    const auto& renaming = viewModel_.renamingSpace();
    if (!renaming) {
        renamePresented_.reset();
        if (spaceDialog_ && spaceDialogKind_ == SpaceDialog::rename) {
            spaceDialogKind_ = SpaceDialog::none;
            spaceDialog_->close();
        }
        return;
    }
    // The kind alone is not enough here: the dialog is kept only if it was opened for the same
    // space.
    if (spaceDialog_ && spaceDialogKind_ == SpaceDialog::rename && renamePresented_ == renaming)
        return;
    LibraryNameDialog* dialog = makeSpaceDialog(QStringLiteral("Rename Space"), QStringLiteral("Rename"));
    spaceDialogKind_ = SpaceDialog::rename;
    renamePresented_ = renaming;
    const QUuid presented = *renaming;
    // The id is captured by value, so the commit names the space this dialog was opened for.
    connect(dialog, &QDialog::accepted, this, [this, presented] {
        spaceDialogKind_ = SpaceDialog::none;
        viewModel_.commitRenameSpace(presented);
    });
    connect(dialog, &QDialog::rejected, this, [this] {
        spaceDialogKind_ = SpaceDialog::none;
        viewModel_.setRenamingSpace(std::nullopt);
    });
    dialog->open();
}

void LibrarySidebarView::syncDeleteDialog()
{
    const auto& pending = viewModel_.pendingSpaceDeletion();
    // The code below dereferences pending, so followWanted must return true only when a space is
    // set.
    if (!followWanted(deleteDialog_, deletePresented_, pending))
        return;
    const DeleteQuestion question = makeDeleteQuestion(this, QStringLiteral("Delete this space?"),
                                                       QStringLiteral("Its boards move to Home. No board is deleted."),
                                                       QStringLiteral("Delete Space"));
    QMessageBox* box = question.box;
    QPushButton* remove = question.confirm;
    const QUuid presented = *pending;
    // Any way out other than the confirm button counts as cancelling. Cancelling clears the
    // request only if it still names this space: if the box for space A closes after the request
    // moved to space B, B's request stays.
    connect(box, &QMessageBox::finished, this, [this, box, remove, presented] {
        deletePresented_.reset();
        if (box->clickedButton() == remove)
            viewModel_.confirmDeleteSpace(presented);
        else if (viewModel_.pendingSpaceDeletion() == presented)
            viewModel_.setPendingSpaceDeletion(std::nullopt);
    });
    // Stored before the box opens, so a later sync can find it.
    deleteDialog_ = box;
    box->open();
}

} // namespace zuvo
