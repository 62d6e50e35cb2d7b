#pragma once
// Accessibility of the painted grid and list: the view is a list whose
// children are its boards. Each child reads as its title and subtitle, is
// selected when the board is, selects only its board by its default action and
// opens it by the action "Open". The star button and the other controls of a
// card or row are drawn, so they are left to the board menu here.
#include "ui/Style/PaintedRowAccessible.h"

#include <QAccessibleWidget>

namespace zuvo {

class LibraryItemsView;

class LibraryItemsAccessible : public QAccessibleWidget {
public:
    explicit LibraryItemsAccessible(LibraryItemsView* view);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Drops the children made so far (the rows changed).
    void reset();

    // The factory that gives the grid and the list this interface.
    static QAccessibleInterface* factory(const QString& className, QObject* object);

private:
    LibraryItemsView* view() const;
    mutable PaintedRowCache children_;
};

} // namespace zuvo
