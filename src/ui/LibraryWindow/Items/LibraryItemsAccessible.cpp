#include "ui/LibraryWindow/Items/LibraryItemsAccessible.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "ui/LibraryWindow/Items/LibraryBoardInteraction.h"
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"
#include "ui/LibraryWindow/Items/LibraryItemsView.h"

#include <QPointer>

namespace zuvo {

namespace {

// One board of the grid or the list.
class LibraryItemAccessible : public PaintedRowAccessible {
public:
    LibraryItemAccessible(LibraryItemsView* view, int row) : view_(view), row_(row) {}

    bool isValid() const override { return view_ && row_ < view_->model().rowCount(); }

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
        return QRect(view_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.selected = isValid() && view_->model().isSelected(view_->model().board(row_).id);
        return state;
    }

    QStringList actionNames() const override { return {pressAction(), openAction()}; }
    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        const QUuid id = view_->model().board(row_).id;
        LibraryViewModel& viewModel = view_->interaction().viewModel();
        if (name == pressAction())
            viewModel.click(id, LibrarySelection::Mode::replace);
        else if (name == openAction())
            viewModel.open(id);
    }
    QString localizedActionName(const QString& name) const override { return name == openAction() ? openAction() : QAccessibleActionInterface::localizedActionName(name); }

    static QString openAction() { return QStringLiteral("Open"); }

protected:
    QWidget* owner() const override { return view_; }

private:
    QPointer<LibraryItemsView> view_;
    int row_;
};

} // namespace

LibraryItemsAccessible::LibraryItemsAccessible(LibraryItemsView* view) : QAccessibleWidget(view, QAccessible::List) {}

LibraryItemsView* LibraryItemsAccessible::view() const { return static_cast<LibraryItemsView*>(widget()); }

int LibraryItemsAccessible::childCount() const { return view()->model().rowCount(); }

QAccessibleInterface* LibraryItemsAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_.row(index, [&] { return new LibraryItemAccessible(view(), index); });
}

int LibraryItemsAccessible::indexOfChild(const QAccessibleInterface* child) const { return children_.indexOf(child); }

QAccessibleInterface* LibraryItemsAccessible::childAt(int x, int y) const
{
    const int row = view()->rowAt(view()->mapFromGlobal(QPoint(x, y)));
    return row < 0 ? nullptr : child(row);
}

void LibraryItemsAccessible::reset() { children_.reset(); }

QAccessibleInterface* LibraryItemsAccessible::factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("zuvo::LibraryGridView") || className == QLatin1String("zuvo::LibraryListView"))
        return new LibraryItemsAccessible(static_cast<LibraryItemsView*>(object));
    return nullptr;
}

} // namespace zuvo
