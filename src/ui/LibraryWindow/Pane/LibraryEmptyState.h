#pragma once
// The placeholder the boards pane shows when no board is visible: why the view
// is empty and, for an empty library, the three ways to a first board.
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace zuvo {

class LibraryViewModel;

class LibraryEmptyState : public QWidget {
    Q_OBJECT

public:
    LibraryEmptyState(LibraryViewModel& viewModel, std::function<void()> importBoard,
                      std::function<void()> backUpFromMiro, QWidget* parent = nullptr);

    const QString& iconName() const { return icon_; }
    QLabel& titleLabel() const { return *title_; }
    QLabel& messageLabel() const { return *message_; }
    QWidget& actions() const { return *actions_; }
    QPushButton& importButton() const { return *import_; }
    QPushButton& backUpButton() const { return *backUp_; }
    QPushButton& createButton() const { return *create_; }

private:
    void sync();

    LibraryViewModel& viewModel_;
    QString icon_;
    QLabel* iconLabel_;
    QLabel* title_;
    QLabel* message_;
    QWidget* actions_;
    QPushButton* import_;
    QPushButton* backUp_;
    QPushButton* create_;
};

} // namespace zuvo
