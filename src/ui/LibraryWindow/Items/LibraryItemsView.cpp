#include "ui/LibraryWindow/Items/LibraryItemsView.h"

#include "core/LibraryWindow/BoardIDPayload.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "ui/LibraryWindow/Items/LibraryBoardInteraction.h"
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"
#include "ui/LibraryWindow/Items/LibraryDragImage.h"
#include "ui/LibraryWindow/Items/LibraryItemsAccessible.h"
#include "ui/LibraryWindow/Items/LibraryItemPainting.h"
#include "ui/LibraryWindow/LibraryWindowPalette.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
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
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const auto relayout = [this] { layoutChanged(); };
    connect(&model_, &QAbstractItemModel::modelReset, this, relayout);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, relayout);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, relayout);
    connect(&model_, &QAbstractItemModel::dataChanged, this, [this] { update(); });
}

void LibraryItemsView::setKeyboardFocusFlag(bool flag)
{
    if (flag == keyboardFocusFlag_)
        return;
    keyboardFocusFlag_ = flag;
    update();
}

int LibraryItemsView::heightForWidth(int) const { return contentHeight(); }
QSize LibraryItemsView::sizeHint() const { return {400, contentHeight()}; }
QSize LibraryItemsView::minimumSizeHint() const { return {0, contentHeight()}; }

void LibraryItemsView::layoutChanged()
{
    // The rows changed: accessible children made for the old rows go.
    if (QAccessible::isActive())
        if (auto* accessible = dynamic_cast<LibraryItemsAccessible*>(QAccessible::queryAccessibleInterface(this)))
            accessible->reset();
    hoveredRow_ = -1;
    pressedRow_ = -1;
    setFixedHeight(contentHeight());
    updateGeometry();
    update();
}

QStyleOptionViewItem LibraryItemsView::itemOption(int row) const
{
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.rect = itemRect(row);
    option.state = QStyle::State_Enabled;
    const QUuid& id = model_.board(row).id;
    if (model_.isSelected(id))
        option.state |= QStyle::State_Selected;
    if (row == hoveredRow_)
        option.state |= QStyle::State_MouseOver;
    if (keyboardFocusFlag_)
        option.state |= QStyle::State_HasFocus;
    return option;
}

void LibraryItemsView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHeader(painter);
    const auto [first, last] = rowsIn(event->rect());
    for (int row = first; row < last; ++row)
        delegate().paint(&painter, itemOption(row), model_.index(row));
    // With keyboard focus and nothing selected, the whole area shows the ring.
    if (keyboardFocusFlag_ && interaction_.viewModel().selectionState().ids.isEmpty())
        strokeRoundedRectInside(painter, rect(), 8, libraryAccentColor(), 2);
}

void LibraryItemsView::setHoveredRow(int row)
{
    if (row == hoveredRow_)
        return;
    const int previous = hoveredRow_;
    hoveredRow_ = row;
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
    pressedRow_ = -1;
    if (row < 0) {
        if (emptyClick_)
            emptyClick_();
        return;
    }
    if (clickButton(row, point))
        return;
    pressedRow_ = row;
    pressPos_ = point;
    interaction_.click(model_.board(row).id, event->modifiers());
}

void LibraryItemsView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        setHoveredRow(rowAt(point));
        return;
    }
    if (pressedRow_ >= 0 && (point - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        const int row = pressedRow_;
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
    if (clickButton(row, point))
        return;
    interaction_.doubleClick(model_.board(row).id);
}

void LibraryItemsView::startDrag(int row)
{
    const QUuid id = model_.board(row).id;
    auto* drag = new QDrag(this);
    QMimeData* data = interaction_.dragData(id);
    const int count = std::max<int>(1, static_cast<int>(decodeBoardIDPayload({data->text()}).size()));
    drag->setMimeData(data);
    drag->setPixmap(LibraryDragImage::make(id, model_.board(row).title, count, devicePixelRatioF()));
    drag->setHotSpot(LibraryDragImage::hotSpot());
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void LibraryItemsView::contextMenuEvent(QContextMenuEvent* event)
{
    const int row = rowAt(event->pos());
    if (row < 0)
        return;
    interaction_.showContextMenu(model_.board(row).id, event->globalPos(), this);
}

void LibraryItemsView::leaveEvent(QEvent* event)
{
    setHoveredRow(-1);
    QWidget::leaveEvent(event);
}

void LibraryItemsView::keyPressEvent(QKeyEvent* event)
{
    if (keyHandler_ && keyHandler_(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool LibraryItemsView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        const QString tip = row >= 0 ? toolTipAt(row, help->pos()) : QString();
        if (!tip.isEmpty())
            QToolTip::showText(help->globalPos(), tip, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace zuvo
