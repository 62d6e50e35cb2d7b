// The boards area's keys: arrows move the selection (by a row of the grid or
// the list, Shift extends), Home and End go to the first and the last board
// (Shift extends), the search hands the keyboard to the first board, Return opens the one selected board, Escape clears
// the selection, Ctrl+A selects every shown board, and Delete, Ctrl+Backspace or Ctrl+Delete trash the selection
// outside the Trash.
#include "ui/LibraryWindow/LibraryBoardsView.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"
#include "ui/LibraryWindow/Items/LibraryItemsView.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QKeyEvent>
#include <QScrollArea>

#include <algorithm>

namespace zuvo {

namespace {

std::optional<LibraryArrowKey> arrowKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return LibraryArrowKey::up;
    case Qt::Key_Down:
        return LibraryArrowKey::down;
    case Qt::Key_Left:
        return LibraryArrowKey::left;
    case Qt::Key_Right:
        return LibraryArrowKey::right;
    default:
        return std::nullopt;
    }
}

} // namespace

// Returns true when the key was used and false to let it travel on. Arrows, Home and End are
// handled before the auto-repeat check, so holding them keeps moving; Return, Escape and Ctrl+A
// act once per press.
bool LibraryBoardsView::handleKey(QKeyEvent* event)
{
    const auto& ids = viewModel_.selectionState().ids;
    if (const auto arrow = arrowKey(event->key())) {
        const bool grid = viewModel_.viewMode() == LibraryViewModel::ViewMode::grid;
        // The step depends on the layout and the current column count; an arrow that has no step
        // there is left unhandled.
        const auto step = libraryArrowStep(*arrow, grid, columnCount());
        if (!step)
            return false;
        // Marks the focus as keyboard-driven before the move, so that refreshFocusFlag below works
        // from the new state.
        focusedByPointer_ = false;
        viewModel_.moveSelection(*step, event->modifiers().testFlag(Qt::ShiftModifier));
        scrollToCursor();
        refreshFocusFlag();
        return true;
    }
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) {
        const int count = model_->rowCount();
        // Without this check End would ask an empty model for board -1.
        if (count == 0)
            return false;
        focusedByPointer_ = false;
        const QUuid id = model_->board(event->key() == Qt::Key_Home ? 0 : count - 1).id;
        // Goes through the same click call as focusFirstBoard, so the view model alone decides how
        // the selection and cursor change.
        viewModel_.click(id, event->modifiers().testFlag(Qt::ShiftModifier) ? LibrarySelection::Mode::extend
                                                                            : LibrarySelection::Mode::replace);
        scrollToCursor();
        refreshFocusFlag();
        return true;
    }
    if (event->isAutoRepeat())
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With none or several selected there is no single board to open, so the key passes on.
        if (ids.size() != 1)
            return false;
        viewModel_.open(*ids.begin());
        return true;
    case Qt::Key_Escape:
        // With nothing to clear, Escape stays available to whoever handles it next.
        if (ids.isEmpty())
            return false;
        viewModel_.setSelectionState({});
        return true;
    case Qt::Key_A:
        // Only the presence of Ctrl counts; other modifiers are not examined.
        if (!event->modifiers().testFlag(Qt::ControlModifier))
            return false;
        selectAllShown();
        return true;
    default:
        return false;
    }
}

// Selects the first board before moving the focus, so the view already has a cursor when the focus
// arrives. False means there was no board to go to and nothing changed.
bool LibraryBoardsView::focusFirstBoard()
{
    LibraryItemsView* view = shownItemsView();
    if (!view || model_->rowCount() == 0)
        return false;
    focusedByPointer_ = false;
    viewModel_.click(model_->board(0).id, LibrarySelection::Mode::replace);
    view->setFocus(Qt::OtherFocusReason);
    scrollToCursor();
    refreshFocusFlag();
    return true;
}

// Moves only the focus and leaves the selection alone, unlike focusFirstBoard.
bool LibraryBoardsView::focusBoards()
{
    LibraryItemsView* view = shownItemsView();
    if (!view || model_->rowCount() == 0)
        return false;
    view->setFocus(Qt::OtherFocusReason);
    refreshFocusFlag();
    return true;
}

// The result tells whether the focus moved, not whether the board was found: for an id that is not
// shown, the boards still get the focus and the old selection stays.
bool LibraryBoardsView::focusBoard(const QUuid& id)
{
    if (!focusBoards())
        return false;
    const std::vector<BoardEntry>& shown = model_->boards();
    if (std::any_of(shown.begin(), shown.end(), [&](const BoardEntry& board) { return board.id == id; })) {
        focusedByPointer_ = false;
        viewModel_.click(id, LibrarySelection::Mode::replace);
        scrollToCursor();
        refreshFocusFlag();
    }
    return true;
}

// Replaces the selection instead of adding to it, so ids that are not shown drop out.
void LibraryBoardsView::selectAllShown()
{
    LibrarySelection all;
    for (const BoardEntry& board : model_->boards())
        all.ids.insert(board.id);
    viewModel_.setSelectionState(all);
}

void LibraryBoardsView::scrollToCursor()
{
    const auto& cursor = viewModel_.selectionState().cursor;
    LibraryItemsView* view = shownItemsView();
    if (!cursor || !view)
        return;
    const int row = model_->rowOf(*cursor);
    if (row < 0)
        return;
    const QRect rect = view->itemRect(row);
    // itemRect is in the view's coordinates, while the scroll area expects those of its content
    // widget.
    const QPoint centre = view->mapTo(scroll_->widget(), rect.center());
    // The margin of half the height plus one brings in the whole item, not just its centre: a row
    // 60 high at 40 to 99 has its centre at 69, and a margin of 31 covers 38 to 100.
    scroll_->ensureVisible(centre.x(), centre.y(), 0, rect.height() / 2 + 1);
}

void LibraryBoardsView::moveSelectedToTrash()
{
    // The action's enabled state is the only guard here, so it has to be current;
    // refreshTrashAction works it out.
    if (!trashAction_->isEnabled())
        return;
    viewModel_.moveToTrash(viewModel_.selectionState().ids);
}

namespace {

// A widget the user types into: it keeps Delete, Ctrl+Backspace and
// Ctrl+Delete for deleting characters and words.
bool isTextInput(const QWidget* widget)
{
    // QPlainTextEdit does not derive from QTextEdit and needs its own test. A null widget fails
    // every cast and gives false, which covers the case of no focused widget.
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
           || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

} // namespace

// Depends on the selection, the section and the application's focus widget, so it must run again
// after a change to one of them. While the action is disabled its shortcuts do not fire, which
// leaves the keys to the text field.
void LibraryBoardsView::refreshTrashAction()
{
    trashAction_->setEnabled(!viewModel_.selectionState().ids.isEmpty()
                             && viewModel_.section().kind() != LibrarySection::Kind::trash
                             && !isTextInput(QApplication::focusWidget()));
}

} // namespace zuvo
