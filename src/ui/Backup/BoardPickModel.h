#pragma once
// The picking step's list: for each visible team and space a header row,
// tri-state checked by its tick state, followed by one checkable row per board
// (title, then the first ten characters of its modification date). The rows
// are flat, so a new filter costs one pass over the shown boards and no tree
// of indexes to expand. Checking a row calls the wizard model's toggles; the
// rows follow the model's ticks and filters.
#include "core/Backup/Wizard/BackupWizardViewModel.h"

#include <QAbstractItemModel>
#include <QPointer>

#include <vector>

namespace zuvo {

class BoardPickModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit BoardPickModel(BackupWizardViewModel* model, QObject* parent = nullptr);

    // "Acme / Product", or "Acme / No space".
    static QString groupTitle(const MiroSpaceGroup& group);
    static QString accessibleTickValue(TickState state);
    static QString symbolName(TickState state);

    // The shown spaces, each with its shown boards.
    int spaceCount() const { return int(spaces_.size()); }
    // The row of a space's header, and of the n-th board shown in a space.
    int headerRow(int space) const;
    int boardRow(int space, int board) const;
    bool isHeaderRow(int row) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // A row: its space, and its board's position in the listing (-1 for the
    // space's header).
    struct Row {
        int space;
        qsizetype board;
    };

    void rebuild();
    void ticksChanged();
    QVariant headerData(const MiroSpaceGrouping::Selection& space, int column, int role) const;
    QVariant boardData(const MiroBoardSummary& board, int column, int role) const;

    QPointer<BackupWizardViewModel> model_;
    std::vector<MiroSpaceGrouping::Selection> spaces_;
    std::vector<Row> rows_;
    std::vector<int> headers_; // the header row of each space
};

} // namespace zuvo
