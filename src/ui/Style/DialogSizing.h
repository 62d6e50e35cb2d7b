#pragma once
// Sizes of small dialogs and alerts: wide enough for their content and for the
// whole window title in a window manager's title bar (which also holds the
// window's icon and buttons), never the tiny box a bare layout gives.
#include <QString>

class QDialog;
class QMessageBox;

namespace zuvo {

// The width a window needs for its title to show whole in a title bar.
int titleBarWidth(const QString& title);
// Gives a dialog with a layout at least `minimumWidth` and its title's width.
void fitDialogToTitle(QDialog& dialog, int minimumWidth = 360);
// Makes a small dialog (a name to type and its buttons) one of fixed size,
// without minimise and maximise buttons: the window manager offers it only
// to be moved and closed. Call it once its layout holds everything.
void makeFixedSizeDialog(QDialog& dialog);
// The same for a message box, which sizes itself from its texts when shown;
// call it after its texts are set.
void fitAlertToTitle(QMessageBox& alert, int minimumWidth = 320);

} // namespace zuvo
