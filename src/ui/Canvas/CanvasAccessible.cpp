/*
 * Presents the selected board items to a screen reader as children of one canvas node. A child
 * holds only the view and an item id, and looks the item up again on each query, so it turns
 * invalid as soon as its item leaves the selection. Child interfaces are made on demand,
 * registered with Qt's accessibility cache and remembered by item id, so that repeated queries get
 * the same object back. When the selection changes, children that dropped out are deleted first,
 * then the change is announced, then the new focus.
 */
#include "ui/Canvas/CanvasAccessible.h"

#include "core/BoardWindow/Overview/BoardItemType.h"
#include "core/Document/BoardDocument.h"
#include "core/Model/Geometry/IntegerGeometry.h"
#include "core/Model/RichText/RichText.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Style/AccessibleText.h"

#include <QPointer>

#include <algorithm>

namespace zuvo {

namespace {

QString kindName(const BoardItem& item)
{
    // The label shared with the board's item types wins; the switch below only names kinds that
    // have no such type.
    if (const auto type = boardItemTypeForKind(item.kind))
        return boardItemTypeLabel(*type);
    switch (item.kind) {
    case ItemKind::frame:
        return QStringLiteral("Frame");
    case ItemKind::image:
        return QStringLiteral("Image");
    case ItemKind::line:
        return QStringLiteral("Connector");
    case ItemKind::grid:
    case ItemKind::gridText:
        return QStringLiteral("Table");
    case ItemKind::paint:
        return QStringLiteral("Drawing");
    case ItemKind::kanban:
        return QStringLiteral("Kanban");
    default:
        return QStringLiteral("Item");
    }
}

// One selected item of the canvas: a childless element read as its label.
class CanvasItemAccessible final : public QAccessibleInterface {
public:
    CanvasItemAccessible(BoardCanvasView* view, std::int64_t id) : view_(view), id_(id) {}

    bool isValid() const override { return item() != nullptr; }
    // An item is not a QObject, so Qt cannot tie this interface to an object's lifetime. The
    // canvas node has to delete it, in prune() or in its destructor.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        const BoardItem* shown = item();
        if (!shown)
            return {};
        switch (kind) {
        case QAccessible::Name:
            return accessibleText(CanvasAccessible::itemName(*shown).name);
        case QAccessible::Description:
            return accessibleText(CanvasAccessible::itemName(*shown).description);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const BoardItem* shown = item();
        BoardDocument* document = view_ ? view_->document() : nullptr;
        if (!shown || !document)
            return {};
        const auto found = document->layout().layouts.find(id_);
        if (found == document->layout().layouts.end())
            return {};
        const ItemLayout& layout = found->second;
        const Viewport& viewport = view_->viewport();
        // Each edge on its own, held within int's range: an item may lie at
        // 1e308 or be narrower than any pixel.
        const Point half{layout.size.width / 2, layout.size.height / 2};
        // Layouts are kept as centre and size in board coordinates. A centre of (100, 50) with
        // size 40 by 20 gives the corners (80, 40) and (120, 60), which the viewport then maps
        // into the view.
        const Point topLeft = viewport.viewPoint(layout.center - half);
        const Point bottomRight = viewport.viewPoint(layout.center + half);
        const int left = clampedInt(topLeft.x), top = clampedInt(topLeft.y);
        const QRect local(left, top, clampedInt(bottomRight.x) - left, clampedInt(bottomRight.y) - top);
        // Cut to the visible canvas in screen coordinates. An item scrolled wholly out of view
        // gets an empty rectangle, which childAt() can never hit.
        return QRect(view_->mapToGlobal(local.topLeft()), local.size())
            .intersected(QRect(view_->mapToGlobal(QPoint(0, 0)), view_->size()));
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        // Validity already requires the item to be selected, so the two are the same here.
        state.selected = isValid();
        state.focusable = true;
        BoardDocument* document = view_ ? view_->document() : nullptr;
        // Mirrors the conditions of focusChild(). The size test must come before begin() is
        // dereferenced, because the selection may be empty.
        state.focused = document && view_->hasFocus() && document->selection().size() == 1
                        && *document->selection().begin() == id_;
        state.invisible = !view_ || !view_->isVisible();
        return state;
    }

    std::int64_t id() const { return id_; }

private:
    const BoardItem* item() const
    {
        // The one gate for every query: a destroyed view, no document, a deselected id or an item
        // no longer found all give null. The pointer is fetched per call and not stored, so a
        // document change between two queries cannot leave it dangling.
        BoardDocument* document = view_ ? view_->document() : nullptr;
        return document && document->selection().count(id_) ? document->item(id_) : nullptr;
    }

    QPointer<BoardCanvasView> view_;
    std::int64_t id_;
};

} // namespace

CanvasAccessible::CanvasAccessible(BoardCanvasView* view) : QAccessibleWidget(view, QAccessible::Canvas) {}

CanvasAccessible::~CanvasAccessible()
{
    // Registration handed these interfaces to Qt's cache, which would otherwise keep them after
    // the canvas node is gone.
    for (QAccessible::Id id : std::as_const(items_))
        QAccessible::deleteAccessibleInterface(id);
}

BoardCanvasView* CanvasAccessible::view() const { return static_cast<BoardCanvasView*>(widget()); }

AccessibleName CanvasAccessible::itemName(const BoardItem& item)
{
    QString text;
    if (item.text) {
        // Only the beginning is read: a note of a million letters is not
        // read whole each time a reader asks for its name.
        const RichText::Prefix read = RichText::leadingRuns(*item.text, textCharacters);
        for (const TextRun& run : read.runs)
            text += run.text;
        // Line breaks and runs of spaces become single spaces, so "To  do\nlist" reads "To do
        // list". Text of nothing but whitespace ends up empty and falls back to the kind alone.
        // The ellipsis is added afterwards, so it sits directly behind the last word.
        text = text.simplified();
        if (read.continues)
            text += QChar(0x2026);
    }
    if (text.isEmpty())
        return {kindName(item), {}};
    AccessibleName read = AccessibleName::of(text);
    // The kind is prefixed after the text has been split into name and description, so it takes no
    // part in where the split falls.
    read.name = kindName(item) + QStringLiteral(", ") + read.name;
    return read;
}

std::vector<std::int64_t> CanvasAccessible::selectedIDs() const
{
    BoardDocument* document = view()->document();
    if (!document || document->selection().empty())
        return {};
    // In the order the board lists its items, which is the order they are drawn in.
    std::vector<std::int64_t> ids;
    // Walking the board instead of the selection fixes the order that child indexes refer to, and
    // leaves out selected ids that have no item on the board.
    for (const BoardItem& item : document->board().items)
        if (document->selection().count(item.id))
            ids.push_back(item.id);
    return ids;
}

QAccessibleInterface* CanvasAccessible::itemInterface(std::int64_t id) const
{
    // An id may be remembered although Qt no longer knows its interface; then a new one is made
    // and its id replaces the stale entry. Handing out the same object each time is what lets
    // indexOfChild() compare pointers.
    if (const auto found = items_.constFind(id); found != items_.constEnd())
        if (QAccessibleInterface* made = QAccessible::accessibleInterface(*found))
            return made;
    auto* made = new CanvasItemAccessible(view(), id);
    items_.insert(id, QAccessible::registerAccessibleInterface(made));
    return made;
}

void CanvasAccessible::prune()
{
    BoardDocument* document = view()->document();
    // Without a document every entry goes. erase() already returns the next entry, so only the
    // branch that keeps one advances the iterator.
    for (auto it = items_.begin(); it != items_.end();) {
        if (document && document->selection().count(it.key())) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it.value());
        it = items_.erase(it);
    }
}

QAccessible::State CanvasAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.multiSelectable = true;
    return state;
}

int CanvasAccessible::childCount() const { return int(selectedIDs().size()); }

QAccessibleInterface* CanvasAccessible::child(int index) const
{
    const std::vector<std::int64_t> ids = selectedIDs();
    return index >= 0 && index < int(ids.size()) ? itemInterface(ids[std::size_t(index)]) : nullptr;
}

int CanvasAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const std::vector<std::int64_t> ids = selectedIDs();
    // Looks only among interfaces already made and creates none: a child never handed out cannot
    // be the one asked about.
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (items_.contains(ids[i]) && QAccessible::accessibleInterface(items_.value(ids[i])) == child)
            return int(i);
    return -1;
}

QAccessibleInterface* CanvasAccessible::childAt(int x, int y) const
{
    for (const std::int64_t id : selectedIDs())
        if (QAccessibleInterface* item = itemInterface(id); item && item->rect().contains(x, y))
            return item;
    return nullptr;
}

QAccessibleInterface* CanvasAccessible::focusChild() const
{
    BoardDocument* document = view()->document();
    if (!view()->hasFocus() || !document || document->selection().size() != 1)
        return nullptr;
    // The selection can name an id the document has no item for; no child is made for it.
    return document->item(*document->selection().begin()) ? itemInterface(*document->selection().begin()) : nullptr;
}

void CanvasAccessible::selectionChanged(BoardCanvasView* view)
{
    // With no assistive client listening, nothing is pruned or announced. Leftover children do no
    // harm until the next call, since they look up the selection themselves.
    if (!QAccessible::isActive())
        return;
    // The cast holds only while factory() is what supplies the interface for this view.
    auto* canvas = static_cast<CanvasAccessible*>(QAccessible::queryAccessibleInterface(view));
    if (!canvas)
        return;
    canvas->prune();
    QAccessibleEvent changed(view, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&changed);
    // Null unless exactly one item is selected and the canvas has the keyboard, so selecting
    // several items announces the selection change but no focus.
    if (QAccessibleInterface* focused = canvas->focusChild()) {
        QAccessibleEvent focus(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

QAccessibleInterface* CanvasAccessible::factory(const QString& className, QObject* object)
{
    // The name must match the class's namespace-qualified meta-object name, so renaming the class
    // or its namespace means changing this string too. Null tells Qt that this factory does not
    // handle the object.
    if (object && object->isWidgetType() && className == QLatin1String("zuvo::BoardCanvasView"))
        return new CanvasAccessible(static_cast<BoardCanvasView*>(object));
    return nullptr;
}

} // namespace zuvo
