#pragma once
// The rows of the table overview as an item model: one row per listed item of
// the board (the overview model's rows, in their sort order) with the columns
// Text, Type, Frame and Color. Sorting by a column stores that column's
// comparator as the overview model's sort order.
#include <QAbstractTableModel>
#include <QPointer>

#include <cstdint>
#include <optional>

namespace zuvo {

class BoardOverviewViewModel;

class BoardTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { textColumn, typeColumn, frameColumn, colorColumn, columnCount_ };
    static constexpr int itemIDRole = Qt::UserRole + 1;
    static constexpr int swatchColorRole = Qt::UserRole + 2; // QColor, invalid for none

    explicit BoardTableModel(BoardOverviewViewModel& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    std::optional<std::int64_t> itemID(int row) const;
    // The table column the model's sort order sorts by, if any.
    std::optional<std::pair<int, Qt::SortOrder>> sortColumn() const;

private:
    QPointer<BoardOverviewViewModel> model_;
};

} // namespace zuvo
