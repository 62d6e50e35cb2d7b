#pragma once
// Accessibility of the painted kanban strip: one element per column, read as
// "Ideas, 3 cards", holding its header (a heading of the title and the count)
// and one element per card, read as "Buy milk, Yellow, in Ideas", whose
// default action shows the card's item on the canvas.
#include "ui/Style/PaintedRowAccessible.h"

#include <QAccessibleWidget>

namespace zuvo {

class KanbanBoardCanvas;

class KanbanBoardAccessible : public QAccessibleWidget {
public:
    explicit KanbanBoardAccessible(KanbanBoardCanvas* canvas);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // The interface of the focused card, if a card has the focus.
    QAccessibleInterface* focusedCard() const;
    // Drops the elements made so far (the columns changed).
    void reset();

    static QAccessibleInterface* factory(const QString& className, QObject* object);

private:
    KanbanBoardCanvas* canvas() const;
    mutable PaintedRowCache columns_;
};

} // namespace zuvo
