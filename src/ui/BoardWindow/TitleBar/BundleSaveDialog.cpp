/*
 * Builds a widget-based save dialog around a proposed path and closes it at once when the single
 * choice is an existing ".zuvo" folder, leaving other choices to QFileDialog.
 */
#include "ui/BoardWindow/TitleBar/BundleSaveDialog.h"

#include "ui/Style/DialogSizing.h"

#include <QFileInfo>

namespace zuvo {

BundleSaveDialog::BundleSaveDialog(QWidget* parent, const QString& proposed) : QFileDialog(parent)
{
    setWindowTitle(QStringLiteral("Save a Copy"));
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // The widget dialog, whose acceptance this class decides; the caller asks
    // about replacing, for folders too.
    setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    setLabelText(QFileDialog::Accept, QStringLiteral("Save"));
    const QFileInfo info(proposed);
    setDirectory(info.absolutePath());
    selectFile(info.fileName());
    fitDialogToTitle(*this, 640);
}

void BundleSaveDialog::accept()
{
    const QStringList chosen = selectedFiles();
    if (chosen.size() == 1 && chosen.front().endsWith(QStringLiteral(".zuvo")) && QFileInfo(chosen.front()).isDir()) {
        // Goes straight to QDialog, which closes with the accepted result. A ".zuvo" name that
        // does not exist yet fails isDir and takes the ordinary route below.
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
}

} // namespace zuvo
