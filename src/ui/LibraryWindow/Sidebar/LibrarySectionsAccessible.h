#pragma once
// Accessibility of the painted sections list: one child per section row
// (Home, Recent, Starred, each space, Trash), named by its title, selected
// while its section is shown, choosing it by its default action.
#include "ui/Style/PaintedRowAccessible.h"

#include <QAccessibleWidget>

namespace zuvo {

class LibrarySectionsList;

class LibrarySectionsAccessible : public QAccessibleWidget {
public:
    explicit LibrarySectionsAccessible(LibrarySectionsList* list);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    // Drops the children made so far (the rows changed).
    void reset();

    static QAccessibleInterface* factory(const QString& className, QObject* object);

private:
    LibrarySectionsList* list() const;
    // Indexes into the list's rows of the section rows, in order.
    std::vector<int> sectionRows() const;
    mutable PaintedRowCache children_;
};

} // namespace zuvo
