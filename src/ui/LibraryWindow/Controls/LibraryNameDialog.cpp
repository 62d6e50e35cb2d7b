/*
 * Builds the name prompt entirely in its constructor and maps its two buttons to accept and
 * reject. It neither checks nor reads what is typed, so an empty name is accepted unless the
 * caller disables the confirm button.
 */
#include "ui/LibraryWindow/Controls/LibraryNameDialog.h"

#include "ui/Style/DialogSizing.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zuvo {

LibraryNameDialog::LibraryNameDialog(const QString& title, const QString& confirmTitle, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    // Otherwise QLabel would guess the format and might render a title containing tags as markup.
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    field_ = new QLineEdit(this);
    field_->setPlaceholderText(QStringLiteral("Name"));
    field_->setAccessibleName(QStringLiteral("Name"));
    layout->addWidget(field_);
    auto* buttons = new QDialogButtonBox(this);
    confirm_ = buttons->addButton(confirmTitle, QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // Return in the field presses the default button, so it confirms the name.
    confirm_->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    fitDialogToTitle(*this);
    makeFixedSizeDialog(*this);
}

} // namespace zuvo
