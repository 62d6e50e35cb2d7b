/*
 * Flattens the wizard model's visible spaces into numbered rows and translates a view's questions
 * about a row back into that model. Titles and ticks are not kept here: reads go to the wizard
 * model, a press calls its toggles, and its announced tick changes go out to the views as
 * dataChanged. Rows hold positions in the wizard model's board listing, so they must be rebuilt
 * when that listing changes, as they are for a new search or scope.
 */
#include "ui/Backup/BoardPickModel.h"

#include <QFont>

namespace zuvo {

BoardPickModel::BoardPickModel(BackupWizardViewModel* model, QObject* parent)
    : QAbstractItemModel(parent), model_(model)
{
    for (auto signal : {&BackupWizardViewModel::boardsChanged, &BackupWizardViewModel::searchChanged,
                        &BackupWizardViewModel::scopeChanged})
        connect(model, signal, this, &BoardPickModel::rebuild);
    connect(model, &BackupWizardViewModel::tickedChanged, this, &BoardPickModel::ticksChanged);
    rebuild();
}

QString BoardPickModel::groupTitle(const MiroSpaceGroup& group)
{
    return group.teamName + QStringLiteral(" / ") + group.spaceName.value_or(QStringLiteral("No space"));
}

QString BoardPickModel::accessibleTickValue(TickState state)
{
    switch (state) {
    case TickState::none:
        return QStringLiteral("None ticked");
    case TickState::some:
        return QStringLiteral("Some ticked");
    case TickState::all:
        return QStringLiteral("All ticked");
    }
    return {};
}

QString BoardPickModel::symbolName(TickState state)
{
    switch (state) {
    case TickState::none:
        return QStringLiteral("checkbox");
    case TickState::some:
        return QStringLiteral("checkbox-mixed");
    case TickState::all:
        return QStringLiteral("checkbox-checked");
    }
    return {};
}

int BoardPickModel::headerRow(int space) const
{
    return space >= 0 && space < int(headers_.size()) ? headers_[space] : -1;
}

// `board` counts the boards shown in the space. With three boards shown in the first space, the
// headers are rows 0 and 4, so boardRow(1, 1) gives 4 + 1 + 1 = 6.
int BoardPickModel::boardRow(int space, int board) const
{
    const int header = headerRow(space);
    if (header < 0 || board < 0 || board >= int(spaces_[space].boards.size()))
        return -1;
    return header + 1 + board;
}

// A row out of range gives false too, so false alone does not prove a board row.
bool BoardPickModel::isHeaderRow(int row) const { return row >= 0 && row < int(rows_.size()) && rows_[row].board < 0; }

void BoardPickModel::rebuild()
{
    // The reset encloses every change to the rows, since views must drop their old indexes: the
    // same row number may now stand for another board.
    beginResetModel();
    spaces_ = model_ ? model_->visibleSpaces() : std::vector<MiroSpaceGrouping::Selection>{};
    rows_.clear();
    headers_.clear();
    std::size_t count = spaces_.size();
    for (const MiroSpaceGrouping::Selection& space : spaces_)
        count += space.boards.size();
    rows_.reserve(count);
    headers_.reserve(spaces_.size());
    for (int s = 0; s < int(spaces_.size()); ++s) {
        headers_.push_back(int(rows_.size()));
        rows_.push_back(Row{s, -1});
        // Keeps the position in the full listing, which data() uses to look the board up; under a
        // filter it can differ from the position among the shown boards.
        for (const std::size_t at : spaces_[s].boards)
            rows_.push_back(Row{s, qsizetype(at)});
    }
    endResetModel();
}

void BoardPickModel::ticksChanged()
{
    // Ticks change no rows, only check states and the headers' values.
    if (rows_.empty())
        return;
    // With no rows the last row would be -1, hence the return above. The whole of column 0 is
    // announced, because one tick can also change its header's state; column 1 shows no ticks.
    emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, 0), {Qt::CheckStateRole, Qt::AccessibleDescriptionRole});
}

QModelIndex BoardPickModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= int(rows_.size()) || column < 0 || column > 1)
        return {};
    return createIndex(row, column);
}

QModelIndex BoardPickModel::parent(const QModelIndex&) const { return {}; }

int BoardPickModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int BoardPickModel::columnCount(const QModelIndex&) const { return 2; }

bool BoardPickModel::hasChildren(const QModelIndex& parent) const { return !parent.isValid() && !rows_.empty(); }

QVariant BoardPickModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !model_ || index.row() >= int(rows_.size()))
        return {};
    const Row row = rows_[index.row()];
    if (row.board < 0)
        return headerData(spaces_[row.space], index.column(), role);
    return boardData(model_->boards()[row.board], index.column(), role);
}

// Shares its name with Qt's function for column headings but has other parameters, so it does not
// override it; this one answers for a space's row.
QVariant BoardPickModel::headerData(const MiroSpaceGrouping::Selection& space, int column, int role) const
{
    if (column != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return groupTitle(model_->grouping().groups[space.group]);
    case Qt::FontRole: {
        QFont font;
        font.setBold(true);
        return font;
    }
    case Qt::CheckStateRole: {
        const TickState state = model_->tickState(space);
        return state == TickState::all ? Qt::Checked : state == TickState::some ? Qt::PartiallyChecked : Qt::Unchecked;
    }
    case Qt::AccessibleDescriptionRole:
        return accessibleTickValue(model_->tickState(space));
    case Qt::ToolTipRole:
        return QStringLiteral("Ticks or unticks every board in this space");
    default:
        return {};
    }
}

QVariant BoardPickModel::boardData(const MiroBoardSummary& board, int column, int role) const
{
    // A missing date leaves the cell empty, and a text of under ten characters is shown whole.
    if (column == 1)
        return role == Qt::DisplayRole ? QVariant(board.lastModifiedAt.value_or(QString()).left(10)) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return board.title;
    case Qt::CheckStateRole:
        // Ticks are looked up by board id, so they do not depend on where a filter puts the row.
        return model_->ticked().count(board.id) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool BoardPickModel::setData(const QModelIndex& index, const QVariant&, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole || !model_
        || index.row() >= int(rows_.size()))
        return false;
    // Whatever the new value, a press toggles.
    const Row row = rows_[index.row()];
    // A header hands over its space as currently shown, a board only its id. No dataChanged is
    // sent from here; that is left to ticksChanged.
    if (row.board < 0)
        model_->toggleSpace(spaces_[row.space]);
    else
        model_->toggleBoard(model_->boards()[row.board].id);
    return true;
}

Qt::ItemFlags BoardPickModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without the selectable flag, rows can be checked but not selected.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

} // namespace zuvo
