#include "ui/LibraryWindow/Sidebar/LibrarySectionsAccessible.h"

#include "ui/LibraryWindow/Sidebar/LibrarySectionsList.h"

#include <QPointer>

namespace zuvo {

namespace {

class SectionRowAccessible : public PaintedRowAccessible {
public:
    SectionRowAccessible(LibrarySectionsList* list, int row) : list_(list), row_(row) {}

    bool isValid() const override
    {
        return list_ && row_ < static_cast<int>(list_->rows().size()) && rowData().section.has_value();
    }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        if (kind == QAccessible::Name || kind == QAccessible::Description)
            return rowData().title;
        return {};
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = list_->rowRect(row_);
        return QRect(list_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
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

QAccessibleInterface* LibrarySectionsAccessible::child(int index) const
{
    const auto rows = sectionRows();
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return nullptr;
    return children_.row(index, [&] { return new SectionRowAccessible(list(), rows[static_cast<size_t>(index)]); });
}

int LibrarySectionsAccessible::indexOfChild(const QAccessibleInterface* child) const { return children_.indexOf(child); }

void LibrarySectionsAccessible::reset() { children_.reset(); }

QAccessibleInterface* LibrarySectionsAccessible::factory(const QString& className, QObject* object)
{
    if (object && object->isWidgetType() && className == QLatin1String("zuvo::LibrarySectionsList"))
        return new LibrarySectionsAccessible(static_cast<LibrarySectionsList*>(object));
    return nullptr;
}

} // namespace zuvo
