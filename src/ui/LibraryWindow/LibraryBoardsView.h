#pragma once
// The detail column of the main window while no board is open: the start
// panel (Home only), the header with the section's title and buttons, the
// filter / sort / view-mode controls and the boards as a grid, a list or an
// empty state, all in one vertical scroll. It owns the boards' keyboard
// handling (arrow keys, Home, End, Return, Escape, Ctrl+A, Delete /
// Ctrl+Backspace / Ctrl+Delete),
// the keyboard-focus ring, the measured content width that sets the grid's
// columns and the list's optional columns, and the rename and permanent-delete
// dialogs. Everything else it changes lives in LibraryViewModel.
#include "core/LibraryWindow/LibraryPaneLayout.h"

#include "ui/LibraryWindow/Controls/LibraryNameDialog.h"

#include <QMessageBox>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QKeyEvent;
class QScrollArea;
class QTimer;

namespace zuvo {

class LibraryBoardInteraction;
class LibraryBoardsModel;
class LibraryControls;
class LibraryEmptyState;
class LibraryGridView;
class LibraryItemsView;
class LibraryListView;
class LibraryPaneHeader;
class LibraryStartPanel;
class LibraryViewModel;

class LibraryBoardsView : public QWidget {
    Q_OBJECT

public:
    LibraryBoardsView(LibraryViewModel& viewModel, std::function<void()> importBoard,
                      std::function<void()> backUpFromMiro, QWidget* parent = nullptr);
    ~LibraryBoardsView() override;

    LibraryViewModel& viewModel() const { return viewModel_; }
    LibraryBoardsModel& model() const { return *model_; }
    LibraryBoardInteraction& interaction() const { return *interaction_; }

    // Parts, for the window's tests and screenshots.
    QScrollArea& scrollArea() const { return *scroll_; }
    LibraryStartPanel& startPanel() const { return *startPanel_; }
    LibraryPaneHeader& header() const { return *header_; }
    LibraryControls& controls() const { return *controls_; }
    LibraryEmptyState& emptyState() const { return *emptyState_; }
    LibraryGridView& gridView() const { return *grid_; }
    LibraryListView& listView() const { return *list_; }
    // The grid or the list, whichever shows; null while the empty state shows.
    LibraryItemsView* shownItemsView() const;
    QAction& trashAction() const { return *trashAction_; }
    // Ticks while the pane shows, so that "Modified 1 minute ago" and the like
    // keep up with the time: each tick repaints the rows in view.
    QTimer& relativeDateTimer() const { return *relativeDates_; }
    LibraryNameDialog* renameDialog() const { return renameDialog_.data(); }
    QMessageBox* deleteDialog() const { return deleteDialog_.data(); }

    double contentWidth() const { return contentWidth_; }
    int columnCount() const { return libraryGridColumnCount(contentWidth_); }
    LibraryColumns listColumns() const { return libraryColumns(contentWidth_); }
    bool isFocused() const;
    bool focusedByPointer() const { return focusedByPointer_; }
    bool keyboardFocusFlag() const { return isFocused() && !focusedByPointer_; }

    // The pointer-selection action that tiles and rows run after a click.
    void pointerSelected();
    // The key handling of the boards area; true when the key was handled.
    bool handleKey(QKeyEvent* event);
    // Selects the first board shown and gives the boards the keyboard, as a
    // search hands it on to its results; false when no board is shown.
    bool focusFirstBoard();
    // Gives the boards area the keyboard, as the window starts; false when no
    // board is shown.
    bool focusBoards();
    // Chooses the board and gives the boards the keyboard, as the library
    // shows again after that board closed; without that board among those
    // shown, the boards area alone. False when no board is shown.
    bool focusBoard(const QUuid& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // LibraryBoardsView.cpp
    void buildLayout(const std::function<void()>& importBoard, const std::function<void()>& backUpFromMiro);
    void connectViewModel();
    void refreshBoards();
    void refreshSection();
    void refreshMode();
    void refreshSelection();
    void refreshSpaceNames();
    void refreshFocusFlag();
    void setContentWidth(double width);
    void clearSelection();

    // LibraryBoardsView+Keyboard.cpp
    void selectAllShown();
    void scrollToCursor();
    void moveSelectedToTrash();
    void refreshTrashAction();

    // LibraryBoardsView+Dialogs.cpp
    void syncRenameDialog();
    void syncDeleteDialog();

    LibraryViewModel& viewModel_;
    std::unique_ptr<LibraryBoardsModel> model_;
    std::unique_ptr<LibraryBoardInteraction> interaction_;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    LibraryStartPanel* startPanel_ = nullptr;
    LibraryPaneHeader* header_ = nullptr;
    LibraryControls* controls_ = nullptr;
    LibraryEmptyState* emptyState_ = nullptr;
    LibraryGridView* grid_ = nullptr;
    LibraryListView* list_ = nullptr;
    QAction* trashAction_ = nullptr;
    QTimer* relativeDates_ = nullptr;
    // Cut in the destructor: the children's teardown moves the focus, and the
    // view must not answer that from within ~QWidget.
    QMetaObject::Connection focusChanges_;
    QPointer<LibraryNameDialog> renameDialog_;
    std::optional<QUuid> renamePresented_;
    QPointer<QMessageBox> deleteDialog_;
    std::vector<QUuid> deletePresented_;

    double contentWidth_ = libraryInitialContentWidth;
    bool focusedByPointer_ = true;
};

} // namespace zuvo
