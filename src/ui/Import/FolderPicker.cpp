/*
 * Shows a window-modal folder dialog and hands its outcome to a callback when the dialog finishes.
 * The call itself returns at once; the callback lives on in a shared holder, and the dialog
 * deletes itself when closed.
 */
#include "ui/Import/FolderPicker.h"

#include "ui/Style/RecentFolder.h"

#include <QFileDialog>
#include <QFileInfo>

#include <memory>

namespace zuvo {

void FileDialogFolderPicker::pick(QWidget* parent, const QString& message, Completion done)
{
    auto* dialog = new QFileDialog(parent, message);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setDirectory(RecentFolder::start());
    // Runs exactly once, whichever way the dialog ends.
    auto completion = std::make_shared<Completion>(std::move(done));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, completion](int result) {
        if (!*completion)
            return;
        // The holder is emptied before the callback runs, so a repeated finished signal stops at
        // the check above.
        const Completion run = std::exchange(*completion, nullptr);
        const QStringList files = dialog->selectedFiles();
        // An accepted dialog without a selection counts as cancelled. For /home/me/Boards the
        // folder remembered is /home/me.
        if (result == QDialog::Accepted && !files.isEmpty()) {
            // The next dialog opens beside the chosen folder, among its siblings.
            RecentFolder::remember(QFileInfo(files.front()).absolutePath());
            run(files.front());
        } else
            run(std::nullopt);
    });
    dialog->open();
}

} // namespace zuvo
