#pragma once
// The sidebar of the main window while a board is open: search (back to the
// library's search field), hiding the sidebar, the open board's space with its
// board count and a button for a new board in it, rows back to the space's
// overview and to Recent, and the other boards of the space, one click away.
// Everything it shows and does goes through the library view model.
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <vector>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace zuvo {

class LibraryViewModel;
class SidebarRowButton;

class BoardSidebarView final : public QWidget {
    Q_OBJECT

public:
    explicit BoardSidebarView(LibraryViewModel& library, QWidget* parent = nullptr);

    QToolButton* searchButton() const { return search_; }
    QToolButton* hideButton() const { return hide_; }
    QLabel* spaceTitle() const { return spaceTitle_; }
    QLabel* countLabel() const { return count_; }
    QToolButton* newBoardButton() const { return newBoard_; }
    SidebarRowButton* overviewRow() const { return overviewRow_; }
    SidebarRowButton* recentRow() const { return recentRow_; }
    const std::vector<SidebarRowButton*>& boardRows() const { return boardRows_; }

signals:
    void hideSidebarRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showLibrary();
    void goToSection(bool recent);

    QPointer<LibraryViewModel> library_;
    QToolButton* search_ = nullptr;
    QToolButton* hide_ = nullptr;
    QLabel* spaceTitle_ = nullptr;
    QLabel* count_ = nullptr;
    QToolButton* newBoard_ = nullptr;
    SidebarRowButton* overviewRow_ = nullptr;
    SidebarRowButton* recentRow_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    std::vector<SidebarRowButton*> boardRows_;
    std::vector<QUuid> boardRowIDs_; // the board of each row
};

} // namespace zuvo
