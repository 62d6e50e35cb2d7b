#pragma once
// The library's dialogs follow fields of the view model: a dialog shows while
// its field holds a value (a board, a space, a list of boards) and closes when
// the field is cleared or names something else.
#include "ui/Style/DialogSizing.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace zuvo {

// Brings the shown dialog in step with `wanted` (nothing when it equals an
// empty Key): closes it when nothing or something other than `presented` is
// wanted. Returns whether a new dialog for `wanted` is to be opened, and then
// `presented` already holds it.
template <typename Dialog, typename Key>
bool followWanted(const QPointer<Dialog>& dialog, Key& presented, const Key& wanted)
{
    if (wanted == Key{}) {
        presented = Key{};
        if (dialog)
            dialog->close();
        return false;
    }
    if (dialog && presented == wanted)
        return false;
    if (dialog)
        dialog->close();
    presented = wanted;
    return true;
}

struct DeleteQuestion {
    QMessageBox* box = nullptr;
    QPushButton* confirm = nullptr;
};

// A window-modal warning that deletes itself once closed, with a destructive
// `confirm` button and Cancel, the default: Return never destroys. The caller
// connects it and opens it.
inline DeleteQuestion makeDeleteQuestion(QWidget* parent, const QString& title, const QString& detail,
                                         const QString& confirm)
{
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(detail);
    QPushButton* button = box->addButton(confirm, QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    fitAlertToTitle(*box);
    return {box, button};
}

} // namespace zuvo
