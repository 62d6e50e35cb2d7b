#pragma once
// Alerts whose texts come from users, boards or the file system: the title in
// bold and the message below it, both shown exactly as written, never as markup.
#include <QMessageBox>

namespace zuvo {

// A window-modal warning with the title, the message and no buttons yet.
QMessageBox* makePlainTextAlert(const QString& title, const QString& message, QWidget* parent);
// The alert above with an OK button, opened over the parent's window and
// deleted once closed; its message (a path, say) can be selected and copied.
QMessageBox* openPlainTextNotice(const QString& title, const QString& message, QWidget* parent);
// Replaces the message of an alert made above, keeping it plain.
void setPlainTextAlertMessage(QMessageBox& alert, const QString& message);

} // namespace zuvo
