#pragma once
// The small window-modal dialog with one "Name" field and two buttons that the
// library uses to rename a board and to create and rename spaces. The field is
// plain text; the caller binds it to the view model's draft.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zuvo {

class LibraryNameDialog : public QDialog {
    Q_OBJECT

public:
    LibraryNameDialog(const QString& title, const QString& confirmTitle, QWidget* parent);

    QLineEdit& field() const { return *field_; }
    QPushButton& confirmButton() const { return *confirm_; }
    QPushButton& cancelButton() const { return *cancel_; }

private:
    QLineEdit* field_;
    QPushButton* confirm_;
    QPushButton* cancel_;
};

} // namespace zuvo
