#pragma once
// Accessibility of the painted sections list: one child per section row
// (Home, Recent, Starred, each space, Trash), named by its title, selected
// while its section is shown, choosing it by its default action; in the place
// of the Spaces header, its two buttons (the disclosure and "New Space").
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
    // The children in order: a section row (its index into the list's rows)
    // or a header button.
    struct Entry {
        int row = -1;
        QWidget* button = nullptr;
    };
    std::vector<Entry> entries() const;
    mutable PaintedRowCache children_;
};

} // namespace zuvo
