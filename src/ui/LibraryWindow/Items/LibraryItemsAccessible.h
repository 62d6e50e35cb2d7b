#pragma once
// Accessibility of the painted grid and list: the view is a list whose
// children are its boards. Each child reads as its title and subtitle, is
// selected when the board is, selects only its board by its default action and
// opens it by the action "Open". Its star button ("Star <title>" or "Remove
// star from <title>") and, in the list, its "More actions for <title>" button
// are buttons of their own inside it, focused while the keyboard is on them.
#include "ui/LibraryWindow/Items/LibraryItemsView.h"
#include "ui/Style/PaintedRowAccessible.h"

#include <QAccessibleWidget>

namespace zuvo {

class LibraryItemsAccessible : public QAccessibleWidget {
public:
    explicit LibraryItemsAccessible(LibraryItemsView* view);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // The element of a board (Part::board) or of one of its buttons; null
    // when the board does not show that button.
    QAccessibleInterface* part(int row, LibraryItemsView::Part part) const;

    // Drops the children made so far (the rows changed).
    void reset();

    // The factory that gives the grid and the list this interface.
    static QAccessibleInterface* factory(const QString& className, QObject* object);

private:
    LibraryItemsView* view() const;
    mutable PaintedRowCache children_;
};

} // namespace zuvo
