#pragma once
// The title bar at the top leading corner of the board window: "Show sidebar"
// while the sidebar is hidden, the wordmark that leads back to the library
// (Ctrl+[), the board's icon and title ("Board" without a library entry), and
// the board menu: rename, duplicate, add or remove the star, back to the
// library. Every action goes through the library view model.
#include "ui/Style/FloatingPanel.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QUuid>

class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace zuvo {

class LibraryViewModel;

class BoardTitleBar final : public FloatingPanel {
    Q_OBJECT

public:
    static constexpr int barHeight = 44;

    BoardTitleBar(LibraryViewModel& library, QUuid boardID, QWidget* parent = nullptr);

    const QUuid& boardID() const { return boardID_; }
    void setBoardID(const QUuid& id);

    bool isSidebarHidden() const { return sidebarHidden_; }
    void setSidebarHidden(bool hidden);

    // The entry's title, or "Board" without an entry.
    QString title() const;
    QLabel* titleLabel() const { return titleLabel_; }
    QToolButton* showSidebarButton() const { return showSidebar_; }
    QPushButton* backButton() const { return back_; }
    QToolButton* menuButton() const { return menuButton_; }
    QMenu* boardMenu() const { return menu_; }
    // The widest the panel may be: the title is cut short (with an ellipsis)
    // to keep within it, down to its first letters.
    void setMaximumPanelWidth(int width);
    // The narrowest the panel gets: its controls and the title's first letters.
    int minimumPanelWidth() const;
    // Rebuilds the menu's star item for the entry as it is now.
    void updateMenu();

    // "Rename…": opens the rename dialog with the title as its draft.
    void beginRename();
    QDialog* renameDialog() const { return renameDialog_; }
    QLineEdit* renameField() const { return renameField_; }
    // The dialog's "Rename": stores the draft and commits it through the library.
    void commitRename();

signals:
    void showSidebarRequested();
    // The panel's size changed (a new title, the sidebar button shown or hidden).
    void panelResized();

private:
    void showEntry();
    void placeItems();
    void elideTitle();
    int shortestTitleWidth() const;

    QPointer<LibraryViewModel> library_;
    QUuid boardID_;
    bool sidebarHidden_ = false;
    int maximumPanelWidth_ = QWIDGETSIZE_MAX;
    int besideTitleWidth_ = 0; // what the panel takes beside the title
    QHBoxLayout* row_ = nullptr;
    QToolButton* showSidebar_ = nullptr;
    QPushButton* back_ = nullptr;
    QLabel* icon_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* starAction_ = nullptr;
    QPointer<QDialog> renameDialog_;
    QPointer<QLineEdit> renameField_; // the dialog's, which may go before the title bar or with it
};

} // namespace zuvo
