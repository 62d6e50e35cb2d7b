#pragma once
// The canvas as a screen reader meets it: a canvas node named after the board
// whose children are the selected items, each read as its kind and its text
// ("Sticky note, Offline library"), selected, and focused while it is the one
// item selected and the canvas has the keyboard. When the selection changes
// (Tab and Shift+Tab move it from item to item), the reader hears of it: the
// item that now has the focus is announced.
#include "core/Model/RichText/AccessibleName.h"

#include <QAccessibleWidget>
#include <QHash>

#include <cstdint>
#include <vector>

namespace zuvo {

class BoardCanvasView;
struct BoardItem;

class CanvasAccessible final : public QAccessibleWidget {
public:
    explicit CanvasAccessible(BoardCanvasView* view);
    ~CanvasAccessible() override;

    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // What an item reads: its kind and its plain text, when it has any, as
    // its name, a long text's beginning only (AccessibleName) and the rest of
    // it as the description. Of a huge text only the first `textCharacters`
    // are read; an ellipsis at the end says there is more.
    static AccessibleName itemName(const BoardItem& item);
    static QString itemLabel(const BoardItem& item) { return itemName(item).name; }
    // Characters of an item's text that its name and description hold at most.
    static constexpr qsizetype textCharacters = 1000;
    // Tells the reader that the canvas's selection changed.
    static void selectionChanged(BoardCanvasView* view);

    static QAccessibleInterface* factory(const QString& className, QObject* object);

private:
    BoardCanvasView* view() const;
    // The selected items' ids, in reading order.
    std::vector<std::int64_t> selectedIDs() const;
    QAccessibleInterface* itemInterface(std::int64_t id) const;
    // Lets go of the interfaces of items no longer selected.
    void prune();

    mutable QHash<std::int64_t, QAccessible::Id> items_;
};

} // namespace zuvo
