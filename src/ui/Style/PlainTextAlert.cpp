/*
 * Builds message boxes that show their title and message as plain text. makePlainTextAlert() sets
 * up the box and leaves the buttons to its caller; openPlainTextNotice() adds OK and shows it.
 * Both set the message through setPlainTextAlertMessage().
 */
#include "ui/Style/PlainTextAlert.h"

#include "ui/Style/DialogSizing.h"

#include <QLabel>

namespace zuvo {

QMessageBox* makePlainTextAlert(const QString& title, const QString& message, QWidget* parent)
{
    auto* alert = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, parent);
    alert->setTextFormat(Qt::PlainText);
    alert->setWindowModality(Qt::WindowModal);
    setPlainTextAlertMessage(*alert, message);
    fitAlertToTitle(*alert);
    return alert;
}

QMessageBox* openPlainTextNotice(const QString& title, const QString& message, QWidget* parent)
{
    QMessageBox* alert = makePlainTextAlert(title, message, parent);
    alert->addButton(QMessageBox::Ok);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* label = alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // open() returns at once, and the box deletes itself on closing, so callers must not keep the
    // pointer beyond that.
    alert->open();
    return alert;
}

void setPlainTextAlertMessage(QMessageBox& alert, const QString& message)
{
    // Set before the search below: the message box creates this label when it first gets a text
    // that is not empty.
    alert.setInformativeText(message);
    // The message box decides the format of its second text by guessing; this
    // text must never be read as markup.
    if (auto* label = alert.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
}

} // namespace zuvo
