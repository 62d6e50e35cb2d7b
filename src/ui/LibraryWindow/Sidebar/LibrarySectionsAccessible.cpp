/*
 * Presents the rows painted by a LibrarySectionsList as accessible children, mixed with the two
 * real buttons of the Spaces header. entries() works out the order of the children from the list's
 * current rows, and childCount, child and indexOfChild all go through it, so their numbers agree.
 * Row children are made on demand and kept in children_ until reset; they hold a row number and
 * read the list at each query. The factory connects this class to Qt's accessibility.
 */
#include "ui/LibraryWindow/Sidebar/LibrarySectionsAccessible.h"

#include "ui/LibraryWindow/Sidebar/LibrarySectionsList.h"
#include "ui/Style/AccessibleText.h"

#include <QAbstractButton>
#include <QPointer>

namespace zuvo {

namespace {

// Keeps a row number, not a copy of the row, so answers follow the list's present content. The
// QPointer turns null when the list is destroyed.
class SectionRowAccessible : public PaintedRowAccessible {
public:
    SectionRowAccessible(LibrarySectionsList* list, int row) : list_(list), row_(row) {}

    bool isValid() const override
    {
        // The order of the tests matters: rowData() uses the list and the index unchecked, so both
        // must be proved good first.
        return list_ && row_ < static_cast<int>(list_->rows().size()) && rowData().section.has_value();
    }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        if (kind == QAccessible::Name || kind == QAccessible::Description)
            return accessibleText(rowData().title);
        return {};
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // rowRect is in the list's coordinates, while accessibility expects screen coordinates.
        const QRect local = list_->rowRect(row_);
        return QRect(list_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.invisible = !list_ || !list_->isVisible();
        // isValid() comes first because rowData() must not be reached with a dead list or an
        // outdated row number.
        state.selected = isValid() && list_->current() == rowData().section;
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (isValid() && name == pressAction())
            list_->choose(*rowData().section);
    }

protected:
    QWidget* owner() const override { return list_; }

private:
    const LibrarySidebarRow& rowData() const { return list_->rows()[static_cast<size_t>(row_)]; }

    QPointer<LibrarySectionsList> list_;
    int row_;
};

} // namespace

LibrarySectionsAccessible::LibrarySectionsAccessible(LibrarySectionsList* list)
    : QAccessibleWidget(list, QAccessible::List)
{
}

LibrarySectionsList* LibrarySectionsAccessible::list() const { return static_cast<LibrarySectionsList*>(widget()); }

// Child numbers differ from row numbers. Rows Home, divider, Spaces header, a space, divider,
// Trash give the children Home, disclosure, New Space, the space, Trash: Trash is row 5 but child
// 4.
std::vector<LibrarySectionsAccessible::Entry> LibrarySectionsAccessible::entries() const
{
    std::vector<Entry> entries;
    const auto& all = list()->rows();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].section)
            entries.push_back({int(i), nullptr});
        else if (all[i].kind == LibrarySidebarRow::Kind::spacesHeader)
            for (QWidget* button : {list()->disclosureButton(), list()->newSpaceButton()})
                entries.push_back({-1, button});
    }
    return entries;
}

int LibrarySectionsAccessible::childCount() const { return static_cast<int>(entries().size()); }

QAccessibleInterface* LibrarySectionsAccessible::child(int index) const
{
    const auto all = entries();
    if (index < 0 || index >= static_cast<int>(all.size()))
        return nullptr;
    const Entry& entry = all[static_cast<size_t>(index)];
    // The buttons are real widgets and bring their own interfaces; painted rows get one from the
    // cache, keyed by row number.
    if (entry.button)
        return QAccessible::queryAccessibleInterface(entry.button);
    return children_.row(entry.row, [&] { return new SectionRowAccessible(list(), entry.row); });
}

int LibrarySectionsAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto all = entries();
    for (size_t i = 0; i < all.size(); ++i) {
        const Entry& entry = all[i];
        // Buttons are recognised by their QObject, painted rows by the number the cache holds for
        // them.
        if (entry.button ? child->object() == entry.button : children_.indexOf(child) == entry.row)
            return static_cast<int>(i);
    }
    return -1;
}

void LibrarySectionsAccessible::reset() { children_.reset(); }

QAccessibleInterface* LibrarySectionsAccessible::factory(const QString& className, QObject* object)
{
    // The name must match the meta-object's, namespace included. Returning null leaves other
    // objects to Qt's other factories.
    if (object && object->isWidgetType() && className == QLatin1String("zuvo::LibrarySectionsList"))
        return new LibrarySectionsAccessible(static_cast<LibrarySectionsList*>(object));
    return nullptr;
}

} // namespace zuvo
