/*
 * Builds a tree of accessible elements for boards that are painted and have no widgets of their
 * own: the view, its boards, and the buttons of each board. Elements are made on request and kept
 * in caches, keyed by row for boards and by part for buttons. They hold a row number rather than a
 * board and read the model and the view's geometry anew at each question. The view must therefore
 * call reset() when rows or buttons change, and isValid() guards the questions that arrive for a
 * row that is gone. Actions go through the view or the view model, as mouse and keyboard input
 * does.
 */
#include "ui/LibraryWindow/Items/LibraryItemsAccessible.h"

#include "core/LibraryWindow/LibraryWindowText.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "ui/LibraryWindow/Items/BoardStarButton.h"
#include "ui/LibraryWindow/Items/LibraryBoardInteraction.h"
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"
#include "ui/Style/AccessibleText.h"

#include <QPointer>

namespace zuvo {

namespace {

using Part = LibraryItemsView::Part;

// Accessibility clients ask in screen coordinates, while the view's rectangles are local to it.
QRect onScreen(const LibraryItemsView& view, const QRect& local)
{
    return QRect(view.mapToGlobal(local.topLeft()), local.size());
}

// The star or "More actions" button of one board.
class LibraryItemButtonAccessible : public PaintedRowAccessible {
public:
    LibraryItemButtonAccessible(LibraryItemsView* view, QAccessibleInterface* item, int row, Part part)
        : view_(view), item_(item), row_(row), part_(part)
    {
    }

    bool isValid() const override
    {
        // The view may be destroyed, the rows may shrink, or the button may be hidden while a
        // client still holds this element. The order matters: the view pointer is tested before it
        // is used, and the row before its geometry.
        return view_ && row_ < view_->model().rowCount() && !view_->partRect(row_, part_).isEmpty();
    }
    QAccessibleInterface* parent() const override { return item_; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        // Safe to index, since isValid() has checked the row against the model.
        const BoardEntry& board = view_->model().board(row_);
        const QString title = accessibleText(board.title);
        if (kind == QAccessible::Name)
            return part_ == Part::star ? BoardStarButton::accessibleName(board.isStarred, title)
                                       : moreActionsAccessibleName(title);
        if (kind == QAccessible::Description)
            return part_ == Part::star ? BoardStarButton::toolTip(board.isStarred) : moreActionsToolTip();
        return {};
    }
    QRect rect() const override { return isValid() ? onScreen(*view_, view_->partRect(row_, part_)) : QRect(); }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.invisible = !view_ || !view_->isVisible();
        // Four things must agree: the button is shown, the view has the keyboard, the cursor is on
        // this board, and the focused part is this button.
        state.focused = isValid() && view_->hasFocus() && view_->focusRow() == row_ && view_->focusedPart() == part_;
        if (part_ == Part::more)
            state.hasPopup = true;
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // Takes the same path as a mouse press or the Return key, so the star and the menu behave
        // alike from all three.
        if (isValid() && name == pressAction())
            view_->pressButton(row_, part_);
    }

protected:
    QWidget* owner() const override { return view_; }

private:
    QPointer<LibraryItemsView> view_;
    QAccessibleInterface* item_; // deletes this button before it goes
    int row_;
    Part part_;
};

// One board of the grid or the list.
class LibraryItemAccessible : public PaintedRowAccessible {
public:
    LibraryItemAccessible(LibraryItemsView* view, int row) : view_(view), row_(row) {}

    // Checked before each use of the row, because the model's board() does not check its range.
    bool isValid() const override { return view_ && row_ < view_->model().rowCount(); }

    QString text(QAccessible::Text kind) const override
    {
        // Just the name is given; other kinds of text are empty.
        if (!isValid() || kind != QAccessible::Name)
            return {};
        const QModelIndex index = view_->model().index(row_);
        // Title and subtitle are joined with a comma, so a board named Plan reads as "Plan, "
        // followed by its date or its missing-files hint.
        return accessibleText(index.data(Qt::DisplayRole).toString()) + QStringLiteral(", ")
               + index.data(LibraryBoardsModel::SubtitleRole).toString();
    }
    QRect rect() const override { return isValid() ? onScreen(*view_, view_->itemRect(row_)) : QRect(); }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        state.invisible = !view_ || !view_->isVisible();
        // Selection and focus need the board, so an element without one stops with the general
        // flags.
        if (!isValid())
            return state;
        state.selected = view_->model().isSelected(view_->model().board(row_).id);
        // Part::board is required so that the board and one of its buttons do not both claim the
        // focus.
        state.focused = view_->hasFocus() && view_->focusRow() == row_ && view_->focusedPart() == Part::board;
        return state;
    }

    int childCount() const override { return isValid() ? int(view_->buttons(row_).size()) : 0; }
    QAccessibleInterface* child(int index) const override
    {
        if (!isValid() || index < 0 || index >= childCount())
            return nullptr;
        // The index counts the shown buttons, not the parts: where the star is hidden, child 0 is
        // the "More actions" button.
        return button(view_->buttons(row_)[std::size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Comparing pointers works because child() hands out the cached element for a part instead
        // of a new one each time.
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // A null answer means that the point is on none of the buttons, thus on the board itself
        // or outside it.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* button = child(i); button->rect().contains(x, y))
                return button;
        return nullptr;
    }

    // The board's button, made on first use (by its part, so a button that
    // comes and goes keeps its element).
    QAccessibleInterface* button(Part part) const
    {
        // The button keeps a non-const pointer to its parent, while this method is called from
        // const ones.
        auto* self = const_cast<LibraryItemAccessible*>(this);
        return buttons_.row(int(part), [&] { return new LibraryItemButtonAccessible(view_, self, row_, part); });
    }

    QStringList actionNames() const override { return {pressAction(), openAction()}; }
    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        // A copy, so the id stays good even if the action changes the model's boards.
        const QUuid id = view_->model().board(row_).id;
        LibraryViewModel& viewModel = view_->interaction().viewModel();
        // Replace mode makes this board the whole selection, whatever was selected before.
        if (name == pressAction())
            viewModel.click(id, LibrarySelection::Mode::replace);
        else if (name == openAction())
            viewModel.open(id);
    }
    QString localizedActionName(const QString& name) const override
    {
        // "Open" is not one of Qt's predefined actions, so its name is supplied here; the press
        // action keeps Qt's translation.
        return name == openAction() ? openAction() : QAccessibleActionInterface::localizedActionName(name);
    }

    static QString openAction() { return QStringLiteral("Open"); }

protected:
    QWidget* owner() const override { return view_; }

private:
    QPointer<LibraryItemsView> view_;
    int row_;
    // Mutable because the const accessors fill it on first use.
    mutable PaintedRowCache buttons_;
};

} // namespace

LibraryItemsAccessible::LibraryItemsAccessible(LibraryItemsView* view) : QAccessibleWidget(view, QAccessible::List) {}

// The unchecked cast relies on this interface being made for a LibraryItemsView, as the
// constructor demands and factory() ensures.
LibraryItemsView* LibraryItemsAccessible::view() const { return static_cast<LibraryItemsView*>(widget()); }

int LibraryItemsAccessible::childCount() const { return view()->model().rowCount(); }

QAccessibleInterface* LibraryItemsAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // The element is made when first asked for, so a large library costs nothing until a client
    // walks through it.
    return children_.row(index, [&] { return new LibraryItemAccessible(view(), index); });
}

int LibraryItemsAccessible::indexOfChild(const QAccessibleInterface* child) const { return children_.indexOf(child); }

QAccessibleInterface* LibraryItemsAccessible::childAt(int x, int y) const
{
    // rowAt() gives -1 for gaps between boards, which becomes a null child here.
    const int row = view()->rowAt(view()->mapFromGlobal(QPoint(x, y)));
    return row < 0 ? nullptr : child(row);
}

QAccessibleInterface* LibraryItemsAccessible::part(int row, LibraryItemsView::Part part) const
{
    // The cast holds because child() makes no other type; a row out of range stays null and is
    // returned as such below.
    auto* item = static_cast<LibraryItemAccessible*>(child(row));
    if (!item || part == Part::board)
        return item;
    // The rectangle is tested first, so no element is made for a button that the board does not
    // show.
    return view()->partRect(row, part).isEmpty() ? nullptr : item->button(part);
}

QAccessibleInterface* LibraryItemsAccessible::focusChild() const
{
    const int row = view()->focusRow();
    // Null when the view lacks the keyboard or the cursor's board is not among the shown ones.
    return view()->hasFocus() && row >= 0 ? part(row, view()->focusedPart()) : nullptr;
}

// Pointers to the old children must not be used after this.
void LibraryItemsAccessible::reset() { children_.reset(); }

QAccessibleInterface* LibraryItemsAccessible::factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // Qt passes the class name from the meta-object, which includes the namespace. Returning null
    // for other classes lets Qt try its other factories.
    if (className == QLatin1String("zuvo::LibraryGridView") || className == QLatin1String("zuvo::LibraryListView"))
        return new LibraryItemsAccessible(static_cast<LibraryItemsView*>(object));
    return nullptr;
}

} // namespace zuvo
