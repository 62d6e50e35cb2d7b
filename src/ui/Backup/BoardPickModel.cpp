#include "ui/Backup/BoardPickModel.h"

#include <QFont>

namespace zuvo {

BoardPickModel::BoardPickModel(BackupWizardViewModel* model, QObject* parent) : QAbstractItemModel(parent), model_(model)
{
    for (auto signal : {&BackupWizardViewModel::boardsChanged, &BackupWizardViewModel::searchChanged,
                        &BackupWizardViewModel::scopeChanged})
        connect(model, signal, this, &BoardPickModel::rebuild);
    connect(model, &BackupWizardViewModel::tickedChanged, this, &BoardPickModel::ticksChanged);
    groups_ = model->visibleGroups();
}

QString BoardPickModel::groupTitle(const MiroSpaceGroup& group)
{
    return group.teamName + QStringLiteral(" / ") + group.spaceName.value_or(QStringLiteral("No space"));
}

QString BoardPickModel::accessibleTickValue(TickState state)
{
    switch (state) {
    case TickState::none: return QStringLiteral("None ticked");
    case TickState::some: return QStringLiteral("Some ticked");
    case TickState::all: return QStringLiteral("All ticked");
    }
    return {};
}

QString BoardPickModel::symbolName(TickState state)
{
    switch (state) {
    case TickState::none: return QStringLiteral("square");
    case TickState::some: return QStringLiteral("minus.square.fill");
    case TickState::all: return QStringLiteral("checkmark.square.fill");
    }
    return {};
}

void BoardPickModel::rebuild()
{
    beginResetModel();
    groups_ = model_ ? model_->visibleGroups() : std::vector<MiroSpaceGroup>{};
    endResetModel();
}

void BoardPickModel::ticksChanged()
{
    // Ticks change no rows, only check states.
    for (int g = 0; g < int(groups_.size()); ++g) {
        const QModelIndex group = index(g, 0);
        emit dataChanged(group, group, {Qt::CheckStateRole, Qt::AccessibleDescriptionRole});
        const int boards = int(groups_[g].boards.size());
        if (boards > 0)
            emit dataChanged(index(0, 0, group), index(boards - 1, 0, group), {Qt::CheckStateRole});
    }
}

QModelIndex BoardPickModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column > 1)
        return {};
    if (!parent.isValid())
        return row < int(groups_.size()) ? createIndex(row, column, groupRow) : QModelIndex();
    if (parent.internalId() != groupRow || row >= int(groups_[parent.row()].boards.size()))
        return {};
    return createIndex(row, column, quintptr(parent.row()));
}

QModelIndex BoardPickModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == groupRow)
        return {};
    return createIndex(int(child.internalId()), 0, groupRow);
}

int BoardPickModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(groups_.size());
    if (parent.internalId() == groupRow && parent.column() == 0)
        return int(groups_[parent.row()].boards.size());
    return 0;
}

int BoardPickModel::columnCount(const QModelIndex&) const { return 2; }

QVariant BoardPickModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !model_)
        return {};
    if (index.internalId() == groupRow) {
        const MiroSpaceGroup& group = groups_[index.row()];
        const TickState state = model_->tickState(group);
        if (index.column() != 0)
            return {};
        switch (role) {
        case Qt::DisplayRole: return groupTitle(group);
        case Qt::FontRole: {
            QFont font;
            font.setBold(true);
            return font;
        }
        case Qt::CheckStateRole:
            return state == TickState::all ? Qt::Checked : state == TickState::some ? Qt::PartiallyChecked : Qt::Unchecked;
        case Qt::AccessibleDescriptionRole: return accessibleTickValue(state);
        case Qt::ToolTipRole: return QStringLiteral("Ticks or unticks every board in this space");
        default: return {};
        }
    }
    const MiroBoardSummary& board = groups_[index.internalId()].boards[index.row()];
    if (index.column() == 1)
        return role == Qt::DisplayRole ? QVariant(board.lastModifiedAt.value_or(QString()).left(10)) : QVariant();
    switch (role) {
    case Qt::DisplayRole: return board.title;
    case Qt::CheckStateRole: return model_->ticked().count(board.id) ? Qt::Checked : Qt::Unchecked;
    default: return {};
    }
}

bool BoardPickModel::setData(const QModelIndex& index, const QVariant&, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole || !model_)
        return false;
    // Whatever the new value, a press toggles.
    if (index.internalId() == groupRow)
        model_->toggleSpace(groups_[index.row()]);
    else
        model_->toggleBoard(groups_[index.internalId()].boards[index.row()].id);
    return true;
}

Qt::ItemFlags BoardPickModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

} // namespace zuvo
