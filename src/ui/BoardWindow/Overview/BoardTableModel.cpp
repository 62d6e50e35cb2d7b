/*
 * Adapts the overview model's rows to Qt's table interface without copying them: cells are read
 * from the overview model on request. A sort request is turned into a comparator and stored there,
 * and rowsChanged comes back as a model reset. Row numbers are therefore valid only until the next
 * reset, while the item ID identifies an item across them.
 */
#include "ui/BoardWindow/Overview/BoardTableModel.h"

#include "core/BoardWindow/Overview/BoardOverviewViewModel.h"
#include "core/BoardWindow/Overview/ColorSwatchFill.h"
#include "core/Model/RichText/AccessibleName.h"
#include "ui/Style/PlainTextToolTip.h"

#include <QColor>

namespace zuvo {

namespace {

// Maps a column to its sort field; columnOf() is the inverse, so a new column has to be added to
// both. The text column is handled by the default case.
OverviewSortField fieldOf(int column)
{
    switch (column) {
    case BoardTableModel::typeColumn:
        return OverviewSortField::type;
    case BoardTableModel::frameColumn:
        return OverviewSortField::frame;
    case BoardTableModel::colorColumn:
        return OverviewSortField::colorName;
    default:
        return OverviewSortField::text;
    }
}

QString cellText(const BoardOverviewItem& row, int column)
{
    switch (column) {
    case BoardTableModel::textColumn:
        return row.text;
    case BoardTableModel::typeColumn:
        return row.typeLabel();
    case BoardTableModel::frameColumn:
        return row.frame;
    case BoardTableModel::colorColumn:
        return row.colorName;
    default:
        return {};
    }
}

int columnOf(OverviewSortField field)
{
    switch (field) {
    case OverviewSortField::type:
        return BoardTableModel::typeColumn;
    case OverviewSortField::frame:
        return BoardTableModel::frameColumn;
    case OverviewSortField::colorName:
        return BoardTableModel::colorColumn;
    case OverviewSortField::text:
        break;
    }
    return BoardTableModel::textColumn;
}

} // namespace

BoardTableModel::BoardTableModel(BoardOverviewViewModel& model, QObject* parent)
    : QAbstractTableModel(parent), model_(&model)
{
    connect(&model, &BoardOverviewViewModel::rowsChanged, this, [this] {
        // A full reset, rather than single row changes, makes attached views drop their selection
        // and any persistent indexes.
        beginResetModel();
        endResetModel();
    });
}

int BoardTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells in a flat table have no children, so the answer must be
    // 0 there.
    return parent.isValid() || !model_ ? 0 : int(model_->rows().size());
}

int BoardTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnCount_; }

QVariant BoardTableModel::data(const QModelIndex& index, int role) const
{
    // An index kept from before the rows shrank can point past the end, and yields an empty value.
    if (!model_ || !index.isValid() || index.row() >= int(model_->rows().size()))
        return {};
    const BoardOverviewItem& row = model_->rows()[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return cellText(row, index.column());
    // A reader reads the cell's name each time it reaches the cell: a long
    // text gives its beginning there and the rest as the description.
    case Qt::AccessibleTextRole:
        return AccessibleName::of(cellText(row, index.column())).name;
    case Qt::AccessibleDescriptionRole:
        return AccessibleName::of(cellText(row, index.column())).description;
    case Qt::ToolTipRole:
        // Only the text column has a tooltip, holding the full text that the cell may elide.
        return index.column() == textColumn ? QVariant(plainTextToolTip(row.text)) : QVariant();
    case itemIDRole:
        return QVariant::fromValue<qlonglong>(row.id);
    case swatchColorRole:
        if (const auto fill = colorSwatchFill(row.color))
            return QColor::fromRgbF(float(fill->red), float(fill->green), float(fill->blue));
        // An invalid colour means that the row has no swatch fill; the table's delegate tests for
        // it with isValid().
        return QColor();
    default:
        return {};
    }
}

QVariant BoardTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles are indexed by column number, so their order must match the Column enum.
    static const char* titles[] = {"Text", "Type", "Frame", "Color"};
    return section >= 0 && section < columnCount_ ? QString::fromLatin1(titles[section]) : QVariant();
}

void BoardTableModel::sort(int column, Qt::SortOrder order)
{
    if (!model_ || column < 0 || column >= columnCount_)
        return;
    // Replaces the whole sort order with one comparator. Sorting column 2 in descending order
    // stores the frame field with ascending false, and sortColumn() then gives back column 2 and
    // DescendingOrder.
    model_->setSortOrder({OverviewSortComparator::column(fieldOf(column), order == Qt::AscendingOrder)});
}

std::optional<std::int64_t> BoardTableModel::itemID(int row) const
{
    // Negative rows are accepted and give no ID, which lets the table view pass -1 for "no row".
    if (!model_ || row < 0 || row >= int(model_->rows().size()))
        return std::nullopt;
    return model_->rows()[std::size_t(row)].id;
}

std::optional<std::pair<int, Qt::SortOrder>> BoardTableModel::sortColumn() const
{
    if (!model_ || model_->sortOrder().empty())
        return std::nullopt;
    // Only the leading comparator is reported, since a header can mark one column.
    const OverviewSortComparator& first = model_->sortOrder().front();
    return std::pair{columnOf(first.field), first.ascending ? Qt::AscendingOrder : Qt::DescendingOrder};
}

} // namespace zuvo
