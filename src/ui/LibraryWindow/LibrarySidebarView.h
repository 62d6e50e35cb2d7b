#pragma once
// The sidebar column of the main window while the library is shown: the
// product header, the search field and the sections list (Home, Recent,
// Starred, the spaces under a collapsible "Spaces" group, Trash). It keeps no
// library state: only whether the Spaces group is expanded (stored per window
// under "library.spacesExpanded"), which part has the keyboard focus, and
// whether the selected row hides its keyboard ring. It also shows the three
// space dialogs and moves boards dropped on a space.
#include "ui/LibraryWindow/Controls/LibraryNameDialog.h"

#include <QMessageBox>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;
class QScrollArea;
class QToolButton;

namespace zuvo {

class AppSettings;
class LibrarySectionsList;
class LibraryViewModel;
class LibrarySection;

class LibrarySidebarView : public QWidget {
    Q_OBJECT

public:
    enum class Focus { search, sections };

    // `sceneID` names the window whose state this is; the expanded flag is
    // kept for that window in `settings` (the application's settings when
    // none is given).
    LibrarySidebarView(LibraryViewModel& viewModel, QWidget* parent = nullptr, const QString& sceneID = {},
                       AppSettings* settings = nullptr);
    ~LibrarySidebarView() override;

    bool spacesExpanded() const { return spacesExpanded_; }
    bool hidesFocusRing() const { return hidesFocusRing_; }
    std::optional<Focus> focus() const { return focus_; }

    QLineEdit& searchField() const { return *search_; }
    QToolButton& clearButton() const { return *clear_; }
    QWidget& searchRow() const { return *searchRow_; }
    LibrarySectionsList& sectionsList() const { return *sections_; }
    LibraryNameDialog* spaceDialog() const { return spaceDialog_.data(); }
    QMessageBox* deleteSpaceDialog() const { return deleteDialog_.data(); }

    // The gestures, as the widgets run them.
    void select(const LibrarySection& section);
    void step(int delta);
    void toggleSpaces();
    void beginNewSpace();
    void beginRenameSpace(const QUuid& id);
    void beginDeleteSpace(const QUuid& id);
    // Moves the boards of the dropped texts to the space; false (nothing
    // changed) when the texts hold no board id.
    bool dropBoards(const QUuid& space, const QStringList& texts);

signals:
    // Down or Return in the search field: the keyboard goes on to the results.
    void resultsRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // LibrarySidebarView.cpp
    QWidget* makeHeader();
    QWidget* makeSearchRow();
    void connectViewModel();
    void refreshRows();
    void refreshSearch();
    void setFocusPart(std::optional<Focus> focus);
    void refreshRing();

    // LibrarySidebarView+Dialogs.cpp
    void syncCreateDialog();
    void syncRenameDialog();
    void syncDeleteDialog();
    LibraryNameDialog* makeSpaceDialog(const QString& title, const QString& confirm);

    LibraryViewModel& viewModel_;
    QString sceneID_;
    AppSettings* settings_;
    std::unique_ptr<AppSettings> ownSettings_;
    bool spacesExpanded_ = true;
    bool hidesFocusRing_ = true;
    std::optional<Focus> focus_;

    QWidget* searchRow_ = nullptr;
    QLineEdit* search_ = nullptr;
    QToolButton* clear_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    LibrarySectionsList* sections_ = nullptr;

    QPointer<LibraryNameDialog> spaceDialog_;
    enum class SpaceDialog { none, create, rename } spaceDialogKind_ = SpaceDialog::none;
    std::optional<QUuid> renamePresented_;
    QPointer<QMessageBox> deleteDialog_;
    std::optional<QUuid> deletePresented_;
};

} // namespace zuvo
