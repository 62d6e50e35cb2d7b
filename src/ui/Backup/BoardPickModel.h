#pragma once
// The picking step's tree: one row per visible team and space, tri-state
// checked by its tick state, with one checkable row per board under it
// (title, then the first ten characters of its modification date). Checking
// a row calls the wizard model's toggles; the tree follows the model's ticks
// and filters.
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

    const std::vector<MiroSpaceGroup>& groups() const { return groups_; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    static constexpr quintptr groupRow = ~quintptr(0);

    void rebuild();
    void ticksChanged();

    QPointer<BackupWizardViewModel> model_;
    std::vector<MiroSpaceGroup> groups_;
};

} // namespace zuvo
