// The pane's two dialogs follow the view model: "Rename Board" shows while
// renamingBoard is set, the permanent-delete question while pendingDeletion is
// not empty. Their buttons commit; any other way of closing clears the field.
#include "ui/LibraryWindow/LibraryBoardsView.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/LibraryWindow/LibraryWindowText.h"
#include "ui/LibraryWindow/Controls/LibraryFollowedDialog.h"
#include "ui/LibraryWindow/Controls/LibraryNameDialog.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace zuvo {

// May be called repeatedly: a dialog is built only when followWanted says that a new one is due.
void LibraryBoardsView::syncRenameDialog()
{
    const auto& renaming = viewModel_.renamingBoard();
    if (!followWanted(renameDialog_, renamePresented_, renaming))
        return;
    auto* dialog = new LibraryNameDialog(QStringLiteral("Rename Board"), QStringLiteral("Rename"), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->field().setText(viewModel_.renameDraft());
    dialog->field().selectAll();
    // Connected after the field is filled, so that setting the initial text does not write the
    // draft back to the view model.
    connect(&dialog->field(), &QLineEdit::textChanged, this,
            [this](const QString& text) { viewModel_.setRenameDraft(text); });
    // A copy for the handlers, because the view model's field may name another board by the time
    // the dialog closes.
    const QUuid presented = *renaming;
    connect(dialog, &QDialog::accepted, this, [this, presented] {
        // Reset before the commit, so a sync that runs during it no longer finds this board
        // recorded as presented.
        renamePresented_.reset();
        viewModel_.commitRename(presented);
    });
    connect(dialog, &QDialog::rejected, this, [this, presented] {
        // Cancelling clears only its own request; if a different board is being renamed by now,
        // that request stays.
        if (viewModel_.renamingBoard() == presented)
            viewModel_.setRenamingBoard(std::nullopt);
    });
    renameDialog_ = dialog;
    dialog->open();
}

void LibraryBoardsView::syncDeleteDialog()
{
    const auto& pending = viewModel_.pendingDeletion();
    if (!followWanted(deleteDialog_, deletePresented_, pending))
        return;
    const DeleteQuestion question = makeDeleteQuestion(
        this, permanentDeleteTitle(static_cast<qsizetype>(pending.size())), QStringLiteral("This cannot be undone."),
        QStringLiteral("Delete Permanently"));
    QMessageBox* box = question.box;
    QPushButton* remove = question.confirm;
    // The answer applies to the boards counted in the title, even if the pending set changes while
    // the question is open.
    const std::vector<QUuid> presented = pending;
    connect(box, &QMessageBox::finished, this, [this, box, remove, presented] {
        deletePresented_.clear();
        // Comparing the clicked button separates the confirmation from every other way of closing,
        // Escape included.
        if (box->clickedButton() == remove)
            viewModel_.confirmPermanentDelete(presented);
        else if (viewModel_.pendingDeletion() == presented)
            viewModel_.setPendingDeletion({});
    });
    deleteDialog_ = box;
    // open() returns at once, so the result arrives only through the finished handler.
    box->open();
}

} // namespace zuvo
