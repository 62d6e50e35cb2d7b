// Which views the two columns show: the library's while no board is open, the
// board's while one is. The board's views are made when a board opens and go
// when the window returns to the library, so each open gets a fresh editor.
// They go later, not at once: the request that closed the board usually comes
// from inside them (a menu item of the title bar, a sidebar button, a
// shortcut), and the menu or button is still running its own event handling.
#include "ui/App/RootView.h"

#include "core/BoardWindow/BoardViewerViewModel.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "ui/BoardWindow/Editor/BoardEditorView.h"
#include "ui/BoardWindow/Sidebar/BoardSidebarView.h"
#include "ui/LibraryWindow/LibraryBoardsView.h"
#include "ui/LibraryWindow/LibrarySidebarView.h"

#include <QSplitter>
#include <QStackedWidget>

#include <utility>

namespace zuvo {

void RootView::showFaces()
{
    const std::optional<QUuid> open = library_.openBoardID();
    if (open) {
        if (!boardEditor_)
            makeBoardFaces();
        shownBoard_ = open;
        sidebarStack_->setCurrentWidget(boardSidebar_);
        detailStack_->setCurrentWidget(boardEditor_);
        applySidebarState();
        return;
    }
    if (!libraryBoards_)
        makeLibraryFaces();
    sidebarStack_->setCurrentWidget(librarySidebar_);
    detailStack_->setCurrentWidget(libraryBoards_);
    window()->setWindowTitle(libraryBoards_->windowTitle());
    editorController_ = nullptr;
    applySidebarState();
    // Whichever way the board closed, the keyboard goes to its row: the
    // board's views that held it are on their way out.
    const std::optional<QUuid> closed = std::exchange(shownBoard_, std::nullopt);
    if (closed)
        focusLibrary(closed);
    retireBoardFaces();
}

void RootView::focusLibrary(const std::optional<QUuid>& closedBoard)
{
    auto* boards = qobject_cast<LibraryBoardsView*>(libraryBoards_.data());
    if (boards && (closedBoard ? boards->focusBoard(*closedBoard) : boards->focusBoards()))
        return;
    if (auto* sidebar = qobject_cast<LibrarySidebarView*>(librarySidebar_.data()))
        sidebar->searchField().setFocus(Qt::OtherFocusReason);
}

void RootView::retireBoardFaces()
{
    retireFace(boardSidebar_, *sidebarStack_);
    retireFace(boardEditor_, *detailStack_);
}

void RootView::retireFace(QPointer<QWidget>& face, QStackedWidget& stack)
{
    QWidget* widget = face.data();
    face = nullptr;
    if (!widget)
        return;
    // Until it is deleted the view hears nothing more from the library: a
    // board opened meanwhile belongs to the next editor alone.
    const QList<QObject*> parts = widget->findChildren<QObject*>();
    for (const QObject* sender :
         {static_cast<const QObject*>(&library_), static_cast<const QObject*>(&library_.viewer())}) {
        disconnect(sender, nullptr, widget, nullptr);
        for (QObject* part : parts)
            disconnect(sender, nullptr, part, nullptr);
    }
    disconnect(widget, nullptr, this, nullptr);
    stack.removeWidget(widget);
    widget->hide();
    widget->deleteLater();
}

void RootView::makeLibraryFaces()
{
    auto* sidebar = new LibrarySidebarView(library_, sidebarStack_, QStringLiteral("main"), &settings_);
    auto* boards = new LibraryBoardsView(
        library_, [this] { library_.setIsImportingBoard(true); }, [this] { emit backupWindowRequested(); },
        detailStack_);
    librarySidebar_ = sidebar;
    libraryBoards_ = boards;
    connect(sidebar, &LibrarySidebarView::resultsRequested, boards, &LibraryBoardsView::focusFirstBoard);
    // The window is named after the section the library shows.
    connect(libraryBoards_, &QWidget::windowTitleChanged, this, [this](const QString& title) {
        if (!library_.openBoardID())
            window()->setWindowTitle(title);
    });
    sidebarStack_->addWidget(librarySidebar_);
    detailStack_->addWidget(libraryBoards_);
}

void RootView::makeBoardFaces()
{
    auto* sidebar = new BoardSidebarView(library_, sidebarStack_);
    auto* editor = new BoardEditorView(library_, detailStack_);
    boardSidebar_ = sidebar;
    boardEditor_ = editor;
    editorController_ = [editor] { return editor->canvasController(); };
    editor->setSidebarHidden(isSidebarHidden());
    connect(editor, &BoardEditorView::canvasControllerChanged, this, &RootView::focusedValuesChanged);
    connect(editor, &BoardEditorView::showSidebarRequested, this, [this] { setSidebarHidden(false); });
    connect(sidebar, &BoardSidebarView::hideSidebarRequested, this, [this] { setSidebarHidden(true); });
    sidebarStack_->addWidget(boardSidebar_);
    detailStack_->addWidget(boardEditor_);
}

bool RootView::isSidebarHidden() const { return splitter_->sizes().value(0) == 0; }

bool& RootView::shownFaceHidesSidebar() { return library_.openBoardID() ? boardHidesSidebar_ : libraryHidesSidebar_; }

void RootView::setSidebarHidden(bool hidden)
{
    shownFaceHidesSidebar() = hidden;
    applySidebarState();
}

void RootView::sidebarHiddenChanged()
{
    if (auto* editor = qobject_cast<BoardEditorView*>(boardEditor_.data()))
        editor->setSidebarHidden(isSidebarHidden());
    emit sidebarShownChanged();
}

} // namespace zuvo
