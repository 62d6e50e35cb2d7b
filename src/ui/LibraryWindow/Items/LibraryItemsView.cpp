/*
 * Carries what the grid and the list share: painting, mouse, keyboard, dragging, tooltips and the
 * focus inside a board. Subclasses supply the geometry through itemRect, rowAt, rowsIn, partRect
 * and contentHeight, and this code asks them anew each time. Clicks, stars and menus go to the
 * interaction object; selection and cursor are read back from its view model, so the view keeps
 * just the hovered row, the pressed row and the focused part. Those three belong to the current
 * rows, which is why a model reset runs layoutChanged(). A part with an empty rectangle counts as
 * not shown throughout.
 */
#include "ui/LibraryWindow/Items/LibraryItemsView.h"

#include "core/LibraryWindow/BoardIDPayload.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/LibraryWindow/LibraryWindowText.h"
#include "ui/LibraryWindow/Items/BoardStarButton.h"
#include "ui/LibraryWindow/Items/LibraryBoardInteraction.h"
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"
#include "ui/LibraryWindow/Items/LibraryDragImage.h"
#include "ui/LibraryWindow/Items/LibraryItemsAccessible.h"
#include "ui/LibraryWindow/Painting/LibraryItemPainting.h"
#include "ui/LibraryWindow/Painting/LibraryWindowPalette.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace zuvo {

LibraryItemsView::LibraryItemsView(LibraryBoardsModel& model, LibraryBoardInteraction& interaction, QWidget* parent)
    : QWidget(parent), model_(model), interaction_(interaction)
{
    // Once per process: the painted boards are the view's accessible children.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&LibraryItemsAccessible::factory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Without tracking, move events arrive just while a button is held, and hovering would not
    // work.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const auto relayout = [this] { layoutChanged(); };
    connect(&model_, &QAbstractItemModel::modelReset, this, relayout);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, relayout);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, relayout);
    // Changed data leaves the number of rows as it was, so a repaint is enough; the other signals
    // need a new height.
    connect(&model_, &QAbstractItemModel::dataChanged, this, [this] { update(); });
}

void LibraryItemsView::setKeyboardFocusFlag(bool flag)
{
    if (flag == keyboardFocusFlag_)
        return;
    keyboardFocusFlag_ = flag;
    update();
}

// The width plays no part: the height comes from the subclass's count of lines.
int LibraryItemsView::heightForWidth(int) const { return contentHeight(); }
QSize LibraryItemsView::sizeHint() const { return {400, contentHeight()}; }
// A minimum width of 0 lets the surrounding layout make the view as narrow as it needs.
QSize LibraryItemsView::minimumSizeHint() const { return {0, contentHeight()}; }

void LibraryItemsView::resetAccessibility()
{
    // Asking for the interface can create it, so nothing is asked while no accessibility client is
    // active.
    if (QAccessible::isActive())
        if (auto* accessible = dynamic_cast<LibraryItemsAccessible*>(QAccessible::queryAccessibleInterface(this)))
            accessible->reset();
}

void LibraryItemsView::buttonsChanged()
{
    resetAccessibility();
    const int row = focusRow();
    // The focus falls back to the board when its button vanished or the cursor's board is no
    // longer shown; otherwise Return would act on something invisible.
    if (focusedPart_ != Part::board && (row < 0 || partRect(row, focusedPart_).isEmpty()))
        focusedPart_ = Part::board;
    update();
}

void LibraryItemsView::layoutChanged()
{
    // The rows changed: accessible children made for the old rows go.
    buttonsChanged();
    // Both are row numbers of the old layout and could now point at another board or past the end.
    hoveredRow_ = -1;
    pressedRow_ = -1;
    // The view does not scroll by itself, it is as tall as its content, so each change of rows
    // must set the height again.
    setFixedHeight(contentHeight());
    updateGeometry();
    update();
}

QStyleOptionViewItem LibraryItemsView::itemOption(int row) const
{
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.rect = itemRect(row);
    // Replaces the state that initFrom() took from the widget, so that hover and focus of the
    // whole view do not leak into each board.
    option.state = QStyle::State_Enabled;
    const QUuid& id = model_.board(row).id;
    if (model_.isSelected(id))
        option.state |= QStyle::State_Selected;
    if (row == hoveredRow_)
        option.state |= QStyle::State_MouseOver;
    // Set on each board while the flag is on, not just on the cursor's board.
    if (keyboardFocusFlag_)
        option.state |= QStyle::State_HasFocus;
    return option;
}

void LibraryItemsView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHeader(painter);
    // Just the rows that touch the exposed area are painted; last is one past the final row.
    const auto [first, last] = rowsIn(event->rect());
    for (int row = first; row < last; ++row)
        delegate().paint(&painter, itemOption(row), model_.index(row));
    // With keyboard focus and nothing selected, the whole area shows the ring.
    if (keyboardFocusFlag_ && interaction_.viewModel().selectionState().ids.isEmpty())
        strokeRoundedRectInside(painter, rect(), 8, libraryAccentColor(), 2);
    // A button of the cursor's board that has the keyboard focus.
    if (const int row = focusRow(); hasFocus() && row >= 0 && focusedPart_ != Part::board)
        strokeRoundedRectInside(painter, partRect(row, focusedPart_), 6, libraryAccentColor(), 2);
}

std::vector<LibraryItemsView::Part> LibraryItemsView::buttons(int row) const
{
    std::vector<Part> shown;
    // This order is also the order of Tab and of the accessible children.
    for (Part part : {Part::star, Part::more})
        if (!partRect(row, part).isEmpty())
            shown.push_back(part);
    return shown;
}

// The view has no cursor of its own. The result is -1 both when there is no cursor and when its
// board is not among those shown.
int LibraryItemsView::focusRow() const
{
    const auto& cursor = interaction_.viewModel().selectionState().cursor;
    return cursor ? model_.rowOf(*cursor) : -1;
}

void LibraryItemsView::setFocusedPart(Part part)
{
    if (part == focusedPart_)
        return;
    // Stored before the announcement, because announceFocus() reads it to find the element to
    // report.
    focusedPart_ = part;
    update();
    announceFocus();
}

void LibraryItemsView::announceFocus()
{
    if (!QAccessible::isActive() || !hasFocus())
        return;
    auto* accessible = dynamic_cast<LibraryItemsAccessible*>(QAccessible::queryAccessibleInterface(this));
    const int row = focusRow();
    if (!accessible || row < 0)
        return;
    // Null when the part is not shown, in which case nothing is announced.
    if (QAccessibleInterface* focused = accessible->part(row, focusedPart_)) {
        QAccessibleEvent event(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

std::optional<LibraryItemsView::Part> LibraryItemsView::buttonAt(int row, const QPoint& point) const
{
    for (Part part : buttons(row))
        if (partRect(row, part).contains(point))
            return part;
    return std::nullopt;
}

void LibraryItemsView::pressButton(int row, Part part)
{
    // Keyboard and accessibility calls arrive without a hit test, so the row and the button are
    // checked here again.
    if (row < 0 || row >= model_.rowCount() || partRect(row, part).isEmpty())
        return;
    // A copy, since toggling a star may change the boards while the call runs.
    const QUuid id = model_.board(row).id;
    if (part == Part::star)
        interaction_.toggleStar(id);
    else if (part == Part::more)
        interaction_.showMoreActions(id, mapToGlobal(partRect(row, part).bottomLeft()), this);
}

void LibraryItemsView::setHoveredRow(int row)
{
    if (row == hoveredRow_)
        return;
    const int previous = hoveredRow_;
    hoveredRow_ = row;
    // Repaints just the two boards concerned; the check skips an old row that no longer exists.
    if (previous >= 0 && previous < model_.rowCount())
        update(itemRect(previous));
    if (row >= 0)
        update(itemRect(row));
}

void LibraryItemsView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point);
    // Cleared first, so that a press on a button or on empty space cannot turn into a drag.
    pressedRow_ = -1;
    if (row < 0) {
        if (emptyClick_)
            emptyClick_();
        return;
    }
    if (const auto button = buttonAt(row, point)) {
        pressButton(row, *button);
        return;
    }
    // Set before the click is passed on: if the click leads to a model reset, layoutChanged() can
    // still clear it.
    pressedRow_ = row;
    pressPos_ = point;
    interaction_.click(model_.board(row).id, event->modifiers());
}

void LibraryItemsView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // While the left button is held the hover stays where it was, and the movement counts towards
    // a drag instead.
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        setHoveredRow(rowAt(point));
        return;
    }
    // The distance is the sum of both directions: with a threshold of 10, moving 6 across and 4
    // down starts the drag.
    if (pressedRow_ >= 0 && (point - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        const int row = pressedRow_;
        // Cleared before the drag, which runs its own event loop, so later moves cannot start a
        // second one.
        pressedRow_ = -1;
        startDrag(row);
    }
}

void LibraryItemsView::mouseReleaseEvent(QMouseEvent* event)
{
    pressedRow_ = -1;
    QWidget::mouseReleaseEvent(event);
}

void LibraryItemsView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, so the cases of mousePressEvent are
    // handled here again.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point);
    if (row < 0) {
        if (emptyClick_)
            emptyClick_();
        return;
    }
    // The first click has selected the board already; a button's second click is its own.
    if (const auto button = buttonAt(row, point)) {
        pressButton(row, *button);
        return;
    }
    interaction_.doubleClick(model_.board(row).id);
}

void LibraryItemsView::startDrag(int row)
{
    const QUuid id = model_.board(row).id;
    auto* drag = new QDrag(this);
    QMimeData* data = interaction_.dragData(id);
    // The payload decides how many boards go, and the picture shows that number; at least 1 keeps
    // the title of the dragged board when nothing decodes.
    const int count = std::max<int>(1, static_cast<int>(decodeBoardIDPayload({data->text()}).size()));
    // The drag owns the data from here on.
    drag->setMimeData(data);
    drag->setPixmap(LibraryDragImage::make(id, model_.board(row).title, count, devicePixelRatioF()));
    drag->setHotSpot(LibraryDragImage::hotSpot());
    // Blocks until the drop or its cancellation, so all that is read from the model is read before
    // it. A move is proposed unless the target or the modifier keys choose a copy.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void LibraryItemsView::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard (the Menu key, Shift+F10) the menu is the cursor
    // board's and opens at it, wherever the pointer is.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const int row = focusRow();
        // With no cursor board in sight no menu opens.
        if (row >= 0)
            interaction_.showContextMenu(model_.board(row).id, mapToGlobal(itemRect(row).center()), this);
        return;
    }
    const int row = rowAt(event->pos());
    if (row < 0)
        return;
    interaction_.showContextMenu(model_.board(row).id, event->globalPos(), this);
}

void LibraryItemsView::leaveEvent(QEvent* event)
{
    // No move event reports that the pointer has gone, so the hover is taken off here.
    setHoveredRow(-1);
    QWidget::leaveEvent(event);
}

void LibraryItemsView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool press = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // Tested before the key handler, which would otherwise get Return or Space meant for the
    // focused button.
    if (press && focusedPart_ != Part::board && focusRow() >= 0) {
        // Holding the key presses the button once; the repeats are still accepted, so they do not
        // reach the key handler.
        if (!event->isAutoRepeat())
            pressButton(focusRow(), focusedPart_);
        event->accept();
        return;
    }
    if (keyHandler_ && keyHandler_(event)) {
        // A key that moved the cursor leaves the buttons of the board it left.
        setFocusedPart(Part::board);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LibraryItemsView::focusInEvent(QFocusEvent* event)
{
    // Tab arrives on the board itself, Shift+Tab on the cursor board's last
    // button; a menu or another window giving the keyboard back keeps the part.
    const int row = focusRow();
    // Without a cursor board there are no buttons, and each way of arriving ends on the board
    // part.
    const auto shown = row >= 0 ? buttons(row) : std::vector<Part>{};
    if (event->reason() == Qt::BacktabFocusReason)
        focusedPart_ = shown.empty() ? Part::board : shown.back();
    else if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        focusedPart_ = Part::board;
    else if (std::find(shown.begin(), shown.end(), focusedPart_) == shown.end())
        focusedPart_ = Part::board;
    QWidget::focusInEvent(event);
    update();
}

bool LibraryItemsView::focusNextPrevChild(bool next)
{
    if (hasFocus()) {
        const int row = focusRow();
        // Tab walks through this list before it leaves the view: with both buttons shown, board,
        // star, more, then the next widget; Shift+Tab goes the other way.
        std::vector<Part> order{Part::board};
        if (row >= 0)
            for (Part part : buttons(row))
                order.push_back(part);
        const auto at = std::find(order.begin(), order.end(), focusedPart_);
        if (at != order.end()) {
            if (next && at + 1 != order.end()) {
                setFocusedPart(*(at + 1));
                return true;
            }
            if (!next && at != order.begin()) {
                setFocusedPart(*(at - 1));
                return true;
            }
        }
        // Reached when the walk is at its end or the focused part is no longer shown; the ring
        // goes from the button as the focus moves on.
        focusedPart_ = Part::board;
        update();
    }
    return QWidget::focusNextPrevChild(next);
}

bool LibraryItemsView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        // A button's tooltip takes precedence over the board's, since the button lies inside it.
        const auto button = row >= 0 ? buttonAt(row, help->pos()) : std::nullopt;
        QString tip;
        if (button == Part::star)
            tip = BoardStarButton::toolTip(model_.board(row).isStarred);
        else if (button == Part::more)
            tip = moreActionsToolTip();
        else if (row >= 0)
            tip = itemToolTip(row);
        // An empty tip also hides one still open from a neighbouring board or button.
        if (!tip.isEmpty())
            QToolTip::showText(help->globalPos(), tip, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace zuvo
