/*
 * Presents the sidebar's sections to assistive technology as a selectable list. The sidebar's rows
 * may include some without a section; these are left out, so a child's index and its row number
 * can differ, and sectionRows() translates between them. child() creates each item on demand with
 * its row number, registers it with QAccessible and remembers the id by child index. Items read
 * the sidebar's rows at each call, and pressing one chooses its section there.
 */
#include "ui/LibraryWindow/LibrarySectionsAccessible.h"

#include "ui/LibraryWindow/LibrarySectionsList.h"

#include <QAccessibleActionInterface>
#include <QPointer>

namespace zuvo {

namespace {

// One sidebar row that carries a section. row_ counts all rows of the sidebar, not only those
// exposed as children.
class SectionRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SectionRowAccessible(LibrarySectionsList* list, int row) : list_(list), row_(row) {}

    bool isValid() const override
    {
        // The order matters: rowData() indexes without a check, so the pointer and the bound must
        // be tested before it.
        return list_ && row_ < static_cast<int>(list_->rows().size()) && rowData().section.has_value();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        // The title serves as both name and description; other kinds of text are empty.
        if (kind == QAccessible::Name || kind == QAccessible::Description)
            return rowData().title;
        return {};
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = list_->rowRect(row_);
        // Only the corner needs mapping to the screen; the size is the same in both coordinate
        // systems.
        return QRect(list_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        // Compared at each call, so the item follows the current section without being told of a
        // change.
        state.selected = isValid() && list_->current() == rowData().section;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // isValid also guarantees that the row has a section, which the dereference below depends
        // on.
        if (isValid() && name == pressAction())
            list_->choose(*rowData().section);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Unchecked access: call it only with list_ alive and row_ within the rows.
    const LibrarySidebarRow& rowData() const { return list_->rows()[static_cast<size_t>(row_)]; }

    QPointer<LibrarySectionsList> list_;
    int row_;
};

} // namespace

LibrarySectionsAccessible::LibrarySectionsAccessible(LibrarySectionsList* list)
    : QAccessibleWidget(list, QAccessible::List)
{
}

// QAccessible's cache owns the items, so they have to be deleted explicitly when their list goes.
LibrarySectionsAccessible::~LibrarySectionsAccessible() { reset(); }

LibrarySectionsList* LibrarySectionsAccessible::list() const { return static_cast<LibrarySectionsList*>(widget()); }

// Gives the row numbers in ascending order. If rows 0 and 2 have sections and row 1 has none, the
// result is {0, 2}: two children, the second being row 2.
std::vector<int> LibrarySectionsAccessible::sectionRows() const
{
    std::vector<int> rows;
    const auto& all = list()->rows();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].section)
            rows.push_back(static_cast<int>(i));
    return rows;
}

int LibrarySectionsAccessible::childCount() const { return static_cast<int>(sectionRows().size()); }

// The index is checked against the current rows, but a cached item keeps the row number it was
// created with. When rows with sections move, reset() is what makes the mapping fresh: an item
// made as child 1 for row 2 would otherwise still read row 2.
QAccessibleInterface* LibrarySectionsAccessible::child(int index) const
{
    const auto rows = sectionRows();
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return nullptr;
    if (const auto found = children_.constFind(index); found != children_.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto* item = new SectionRowAccessible(list(), rows[static_cast<size_t>(index)]);
    children_.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

// Returns the child index, not the row number, and finds only items that child() has already
// handed out.
int LibrarySectionsAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (auto it = children_.constBegin(); it != children_.constEnd(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    return -1;
}

// Frees every item created so far, so earlier pointers from child() become invalid. Clearing the
// ids makes the next child() call build its item from the current rows.
void LibrarySectionsAccessible::reset()
{
    for (QAccessible::Id id : std::as_const(children_))
        QAccessible::deleteAccessibleInterface(id);
    children_.clear();
}

// The widget check and the exact class name come before the cast. For any other object, null
// leaves the choice to other factories.
QAccessibleInterface* LibrarySectionsAccessible::factory(const QString& className, QObject* object)
{
    if (object && object->isWidgetType() && className == QLatin1String("zuvo::LibrarySectionsList"))
        return new LibrarySectionsAccessible(static_cast<LibrarySectionsList*>(object));
    return nullptr;
}

} // namespace zuvo
