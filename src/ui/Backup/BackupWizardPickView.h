#pragma once
// The wizard's picking step: the account's boards by team and space in a list
// with a tri-state header row per space, the scope picker and search field, the tick count
// with "Untick All", and "Back Up…", which asks the window for a folder. All
// state is the wizard model's.
#include "core/Backup/Wizard/BackupWizardViewModel.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeView;

namespace zuvo {

class BoardPickModel;

class BackupWizardPickView final : public QWidget {
    Q_OBJECT

public:
    BackupWizardPickView(BackupWizardViewModel* viewModel, std::function<void()> chooseFolder,
                         QWidget* parent = nullptr);

    QTreeView* tree() const { return tree_; }
    BoardPickModel* pickModel() const { return pickModel_; }
    QLineEdit* searchField() const { return search_; }
    QPushButton* untickAllButton() const { return untickAll_; }
    QPushButton* backUpButton() const { return backUp_; }
    QLabel* footerLabel() const { return footer_; }
    // "boards", "empty" or "noMatch": what the board area shows.
    QString boardAreaState() const;

private:
    QWidget* makePlaceholder(const QString& symbol, const QString& title);
    void refresh();

    BackupWizardViewModel* viewModel_;
    std::function<void()> chooseFolder_;
    BoardPickModel* pickModel_;
    QButtonGroup* scope_;
    QLineEdit* search_;
    QStackedWidget* area_;
    QTreeView* tree_;
    QLabel* footer_;
    QPushButton* untickAll_;
    QPushButton* backUp_;
};

} // namespace zuvo
