/*
 * Builds the About box completely but does not show it, so the caller decides when to open it. The
 * version comes from a build-time macro.
 */
#include "ui/App/AboutBox.h"

#include "ui/Style/DialogSizing.h"
#include "ui/Style/PlainTextAlert.h"

#include <QMessageBox>

namespace zuvo {

// QStringLiteral works on literals only, so ZUVO_VERSION must expand to a quoted string.
QString AboutBox::version() { return QStringLiteral(ZUVO_VERSION); }

QMessageBox* AboutBox::make(QWidget* parent)
{
    auto* box = new QMessageBox(parent);
    // The box frees itself on closing, so a caller must not keep the raw pointer beyond that.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(QStringLiteral("About Zuvo"));
    // Without a parent there is no window icon to borrow, and the empty pixmap leaves the box
    // without one.
    box->setIconPixmap(parent ? parent->windowIcon().pixmap(64) : QPixmap());
    box->setTextFormat(Qt::PlainText);
    box->setText(QStringLiteral("Zuvo"));
    setPlainTextAlertMessage(*box, QStringLiteral("Version %1\n\nAn offline library of your Miro boards: backed up to "
                                                  "this computer, opened and edited here.")
                                       .arg(version()));
    box->addButton(QMessageBox::Ok);
    fitAlertToTitle(*box, 380);
    return box;
}

} // namespace zuvo
