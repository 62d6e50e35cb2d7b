/*
 * Moves the item's rectangle before the standard delegate sees it, for painting and for input
 * events alike, so that a click is tested against the place where the checkbox was drawn.
 */
#include "ui/Backup/BoardPickDelegate.h"

#include "ui/Backup/BoardPickModel.h"

namespace zuvo {

BoardPickDelegate::BoardPickDelegate(const BoardPickModel* model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model)
{
}

QStyleOptionViewItem BoardPickDelegate::indented(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem shifted(option);
    // Only the leading edge moves: x from 0 to 199 becomes 20 to 199, or 0 to 179 right to left.
    // The date column stays put.
    if (index.column() == 0 && !model_->isHeaderRow(index.row()))
        shifted.rect.adjust(option.direction == Qt::RightToLeft ? 0 : boardIndent, 0,
                            option.direction == Qt::RightToLeft ? -boardIndent : 0, 0);
    return shifted;
}

void BoardPickDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, indented(option, index), index);
}

bool BoardPickDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    return QStyledItemDelegate::editorEvent(event, model, indented(option, index), index);
}

} // namespace zuvo
