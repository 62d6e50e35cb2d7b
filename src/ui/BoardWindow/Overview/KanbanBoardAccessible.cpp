/*
 * Exposes the painted strip to screen readers as a tree: the strip, its columns, and in each
 * column a header followed by cards. The elements hold a canvas pointer and indices, not texts or
 * rectangles, and look those up in the canvas at each query, so a scroll needs no update here.
 * Indices go stale when the columns are replaced, which is why the canvas calls reset from
 * setColumns. Elements are created on request by child and kept in a cache at the level above
 * them. The factory ties the tree to the canvas class.
 */
#include "ui/BoardWindow/Overview/KanbanBoardAccessible.h"

#include "core/BoardWindow/Overview/KanbanTexts.h"
#include "core/Model/RichText/AccessibleName.h"
#include "ui/BoardWindow/Overview/KanbanBoardCanvas.h"
#include "ui/BoardWindow/Text/BoardWindowText.h"
#include "ui/Style/AccessibleText.h"

#include <QMenu>
#include <QPointer>

namespace zuvo {

namespace {

// A rectangle of the strip's viewport on the screen.
QRect onScreen(const KanbanBoardCanvas& canvas, const QRect& local)
{
    // Column and card rectangles are in viewport coordinates, so the viewport does the mapping,
    // not the canvas widget.
    return QRect(canvas.viewport()->mapToGlobal(local.topLeft()), local.size());
}

// Finds the first child under a screen point. Asking for a child may create its element on the
// way.
QAccessibleInterface* childContaining(const QAccessibleInterface& parent, int x, int y)
{
    for (int i = 0; i < parent.childCount(); ++i)
        if (QAccessibleInterface* child = parent.child(i); child && child->rect().contains(x, y))
            return child;
    return nullptr;
}

// A text of an element named after a column's title: its name is `label` of
// the title (of the beginning of a long one), its description the rest.
template <typename Label> QString titledText(QAccessible::Text kind, const QString& title, Label label)
{
    const AccessibleName read = AccessibleName::of(title);
    switch (kind) {
    case QAccessible::Name:
        return accessibleText(label(read.name));
    case QAccessible::Description:
        return accessibleText(read.description);
    default:
        return {};
    }
}

// A part of one column: its header or one of its cards.
class ColumnPartAccessible : public PaintedRowAccessible {
public:
    ColumnPartAccessible(KanbanBoardCanvas* canvas, QAccessibleInterface* column, std::size_t columnIndex)
        : canvas_(canvas), column_(column), columnIndex_(columnIndex)
    {
    }
    QAccessibleInterface* parent() const override { return column_; }

protected:
    QWidget* owner() const override { return canvas_; }
    // The pointer turns null when the canvas is destroyed and the index can outlast its column, so
    // both are checked before column() may be called.
    bool hasColumn() const { return canvas_ && columnIndex_ < canvas_->columns().size(); }
    const KanbanColumn& column() const { return canvas_->columns()[columnIndex_]; }

    QPointer<KanbanBoardCanvas> canvas_;
    QAccessibleInterface* column_; // deletes this part before it goes
    std::size_t columnIndex_;
};

class KanbanHeaderAccessible final : public ColumnPartAccessible {
public:
    using ColumnPartAccessible::ColumnPartAccessible;

    bool isValid() const override { return hasColumn(); }
    QAccessible::Role role() const override { return QAccessible::Heading; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        return titledText(kind, column().title, [&](const QString& title) {
            return title + QStringLiteral(", ") + KanbanTexts::cardCount(column());
        });
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect box = canvas_->columnRect(columnIndex_);
        // The header covers the column's full width from its top edge down to the end of the title
        // row; the small gap above the cards belongs to neither.
        return onScreen(*canvas_, QRect(box.left(), box.top(), box.width(),
                                        KanbanBoardCanvas::columnPadding + KanbanBoardCanvas::headerHeight));
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !canvas_ || !canvas_->isVisible();
        return state;
    }
    QStringList actionNames() const override { return {}; }
    void doAction(const QString&) override {}
};

class KanbanCardAccessible final : public ColumnPartAccessible {
public:
    KanbanCardAccessible(KanbanBoardCanvas* canvas, QAccessibleInterface* column, std::size_t columnIndex,
                         std::size_t card)
        : ColumnPartAccessible(canvas, column, columnIndex), card_(card)
    {
    }

    // The column is checked first because column() indexes without a bounds check.
    bool isValid() const override { return hasColumn() && card_ < column().cards.size(); }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        if (kind == QAccessible::Description)
            return accessibleText(KanbanTexts::cardDescription(card()));
        if (kind != QAccessible::Name)
            return {};
        return accessibleText(KanbanTexts::cardLabel(card(), column().title));
    }
    QRect rect() const override
    {
        return isValid() ? onScreen(*canvas_, canvas_->cardRect({columnIndex_, card_})) : QRect();
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.invisible = !canvas_ || !canvas_->isVisible();
        // The canvas keeps the focus as an item id, so ids are compared, and a card counts as
        // focused only while the strip itself has keyboard focus.
        state.focused = isValid() && canvas_->hasFocus() && canvas_->focusedCard() == card().id;
        return state;
    }
    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }
    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        // Both actions take the same route as the mouse: reveal for a double-click, the card's own
        // context menu for a right-click. The menu opens at the centre of the card, which rect()
        // already gives in screen coordinates.
        if (name == pressAction())
            canvas_->reveal(card().id);
        else if (name == showMenuAction())
            canvas_->contextMenuFor(KanbanBoardCanvas::CardPosition{columnIndex_, card_})->popup(rect().center());
    }

private:
    // Call this only after isValid(), as both indices are used unchecked.
    const BoardOverviewItem& card() const { return column().cards[card_]; }

    std::size_t card_;
};

class KanbanColumnAccessible final : public QAccessibleInterface {
public:
    KanbanColumnAccessible(KanbanBoardCanvas* canvas, std::size_t column) : canvas_(canvas), column_(column) {}

    bool isValid() const override { return canvas_ && column_ < canvas_->columns().size(); }
    // A painted column has no QObject behind it; its link to the widget tree is parent().
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return canvas_ ? canvas_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(canvas_.data()); }
    // The header, then the cards.
    int childCount() const override { return isValid() ? 1 + int(column().cards.size()) : 0; }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // The parts keep a non-const pointer to their parent, while child() is const in Qt's
        // interface.
        auto* self = const_cast<KanbanColumnAccessible*>(this);
        // Index 0 is the header and index i is card i - 1, so a column of three cards has children
        // 0 to 3 and its last card is child 3. card() relies on this shift.
        return parts_.row(index, [&]() -> QAccessibleInterface* {
            if (index == 0)
                return new KanbanHeaderAccessible(canvas_, self, column_);
            return new KanbanCardAccessible(canvas_, self, column_, std::size_t(index - 1));
        });
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return parts_.indexOf(child); }
    QAccessibleInterface* childAt(int x, int y) const override { return childContaining(*this, x, y); }
    // The strip's focusChild returns the focused card directly, without going through the column.
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        return titledText(kind, column().title, [&](const QString& title) {
            return BoardWindowText::kanbanColumnLabel(title, qlonglong(column().cards.size()));
        });
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return isValid() ? onScreen(*canvas_, canvas_->columnRect(column_)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::List; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !canvas_ || !canvas_->isVisible();
        return state;
    }

    // The card's element, made on first use.
    QAccessibleInterface* card(std::size_t index) const { return child(int(index) + 1); }

private:
    const KanbanColumn& column() const { return canvas_->columns()[column_]; }

    QPointer<KanbanBoardCanvas> canvas_;
    std::size_t column_;
    // Mutable because the const child() fills it on demand.
    mutable PaintedRowCache parts_;
};

} // namespace

KanbanBoardAccessible::KanbanBoardAccessible(KanbanBoardCanvas* canvas)
    : QAccessibleWidget(canvas, QAccessible::Grouping)
{
}

// The cast holds because the constructor accepts no other widget type.
KanbanBoardCanvas* KanbanBoardAccessible::canvas() const { return static_cast<KanbanBoardCanvas*>(widget()); }

int KanbanBoardAccessible::childCount() const { return int(canvas()->columns().size()); }

QAccessibleInterface* KanbanBoardAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return columns_.row(index, [&] { return new KanbanColumnAccessible(canvas(), std::size_t(index)); });
}

int KanbanBoardAccessible::indexOfChild(const QAccessibleInterface* child) const { return columns_.indexOf(child); }

QAccessibleInterface* KanbanBoardAccessible::childAt(int x, int y) const { return childContaining(*this, x, y); }

// Searches by id, since the canvas stores no position for the focused card. The result is null
// when no card is focused or when the id is not among the present columns, which can happen
// because setColumns leaves the focused id alone.
QAccessibleInterface* KanbanBoardAccessible::focusedCard() const
{
    const std::optional<std::int64_t> focused = canvas()->focusedCard();
    if (!focused)
        return nullptr;
    const auto& columns = canvas()->columns();
    // child() creates the column element if needed, and as it makes KanbanColumnAccessible objects
    // only, the cast is valid.
    for (std::size_t c = 0; c < columns.size(); ++c)
        for (std::size_t k = 0; k < columns[c].cards.size(); ++k)
            if (columns[c].cards[k].id == *focused)
                return static_cast<KanbanColumnAccessible*>(child(int(c)))->card(k);
    return nullptr;
}

QAccessibleInterface* KanbanBoardAccessible::focusChild() const
{
    return canvas()->hasFocus() ? focusedCard() : nullptr;
}

void KanbanBoardAccessible::reset() { columns_.reset(); }

QAccessibleInterface* KanbanBoardAccessible::factory(const QString& className, QObject* object)
{
    // The name must equal the canvas's meta-object class name, namespace included. A null result
    // tells Qt to go on looking for another factory.
    if (object && object->isWidgetType() && className == QLatin1String("zuvo::KanbanBoardCanvas"))
        return new KanbanBoardAccessible(static_cast<KanbanBoardCanvas*>(object));
    return nullptr;
}

} // namespace zuvo
