/*
 * Presents the grid or the list to assistive technology as a list with one item per board. The
 * factory creates the list object for a view; child() then creates items on demand, registers them
 * with QAccessible and remembers their ids by row. An item stores only its view and row and reads
 * the model afresh on each call, so it needs no update when a board's text or selection changes.
 * Its actions go to the view model, as selecting or opening the board.
 */
#include "ui/LibraryWindow/LibraryItemsAccessible.h"

#include "core/Library/LibraryViewModel.h"
#include "ui/LibraryWindow/LibraryBoardInteraction.h"
#include "ui/LibraryWindow/LibraryBoardsModel.h"
#include "ui/LibraryWindow/LibraryItemsView.h"

#include <QAccessibleActionInterface>
#include <QPointer>

namespace zuvo {

namespace {

// One board of the grid or the list.
class LibraryItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Holds a position, not a board: after a reorder the same item speaks for whichever board now
    // sits in that row.
    LibraryItemAccessible(LibraryItemsView* view, int row) : view_(view), row_(row) {}

    // The guarded pointer turns null when the view is destroyed, and the row can fall off the end
    // when boards go: row 4 is invalid once only 4 boards remain. Methods that read the row's
    // board check this first.
    bool isValid() const override { return view_ && row_ < view_->model().rowCount(); }
    // No QObject stands behind an item, which is why child() has to register it by hand.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    // Joins title and subtitle into one name: "Plan" and "Today" read as "Plan, Today". Other
    // kinds of text come back empty.
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid() || kind != QAccessible::Name)
            return {};
        const QModelIndex index = view_->model().index(row_);
        return index.data(Qt::DisplayRole).toString() + QStringLiteral(", ") +
               index.data(LibraryBoardsModel::SubtitleRole).toString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = view_->itemRect(row_);
        // Accessibility works in screen coordinates, so the corner is mapped while the size stays
        // as it is.
        return QRect(view_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        // isValid comes first so that board() is not asked for a row that is gone.
        state.selected = isValid() && view_->model().isSelected(view_->model().board(row_).id);
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast adjusts the pointer to the action base before it becomes void*; returning plain
        // this would point at the wrong base.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), openAction()}; }
    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        // Copied out before the call, so the id holds even if selecting or opening changes the
        // model's rows.
        const QUuid id = view_->model().board(row_).id;
        LibraryViewModel& viewModel = view_->interaction().viewModel();
        if (name == pressAction())
            viewModel.click(id, LibrarySelection::Mode::replace);
        else if (name == openAction())
            viewModel.open(id);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    // "Open" is this class's own action name, so it is returned directly; other names go to Qt's
    // own lookup.
    QString localizedActionName(const QString& name) const override { return name == openAction() ? openAction() : QAccessibleActionInterface::localizedActionName(name); }

    static QString openAction() { return QStringLiteral("Open"); }

private:
    QPointer<LibraryItemsView> view_;
    int row_;
};

} // namespace

LibraryItemsAccessible::LibraryItemsAccessible(LibraryItemsView* view) : QAccessibleWidget(view, QAccessible::List) {}

// The registered items belong to QAccessible's cache and would outlive this object if they were
// not deleted here.
LibraryItemsAccessible::~LibraryItemsAccessible() { reset(); }

LibraryItemsView* LibraryItemsAccessible::view() const { return static_cast<LibraryItemsView*>(widget()); }

int LibraryItemsAccessible::childCount() const { return view()->model().rowCount(); }

// Returns the same object for an index each time, which indexOfChild relies on when it compares
// pointers. The range is checked before the cache: after shrinking from 3 rows to 2, child(2) is
// null though its entry remains.
QAccessibleInterface* LibraryItemsAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto found = children_.constFind(index); found != children_.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto* item = new LibraryItemAccessible(view(), index);
    children_.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

// Finds only items that child() has already created; anything else gives -1.
int LibraryItemsAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (auto it = children_.constBegin(); it != children_.constEnd(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    return -1;
}

// The point arrives in screen coordinates; a negative row means no board lies under it.
QAccessibleInterface* LibraryItemsAccessible::childAt(int x, int y) const
{
    const int row = view()->rowAt(view()->mapFromGlobal(QPoint(x, y)));
    return row < 0 ? nullptr : child(row);
}

// Deletes the items themselves, so pointers obtained earlier from child() must not be used
// afterwards. The ids are dropped with them, and later calls create fresh items.
void LibraryItemsAccessible::reset()
{
    for (QAccessible::Id id : std::as_const(children_))
        QAccessible::deleteAccessibleInterface(id);
    children_.clear();
}

// Returning null lets Qt try other factories. The names carry the namespace because Qt passes the
// meta-object's full class name.
QAccessibleInterface* LibraryItemsAccessible::factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("zuvo::LibraryGridView") || className == QLatin1String("zuvo::LibraryListView"))
        return new LibraryItemsAccessible(static_cast<LibraryItemsView*>(object));
    return nullptr;
}

} // namespace zuvo
