/*
 * Answers the views from stored copies of the boards and of the facts about them, which are looked
 * up by board id when data() is called. Each setter compares the new value with the stored one and
 * stays silent when they are equal. setBoards resets the model, while the other setters announce
 * just the roles they affect over all rows. Texts with dates are built at read time from now(), so
 * nothing stored goes stale when time passes.
 */
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"

#include "core/LibraryWindow/LibraryBoardSubtitle.h"

namespace zuvo {

LibraryBoardsModel::LibraryBoardsModel(QObject* parent)
    : QAbstractListModel(parent), clock_([] { return QDateTime::currentDateTime(); })
{
}

int LibraryBoardsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(boards_.size());
}

QVariant LibraryBoardsModel::data(const QModelIndex& index, int role) const
{
    // board() indexes without a check, so a stale or foreign row has to stop here.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const BoardEntry& entry = board(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return entry.title;
    case IDRole:
        return entry.id;
    case SubtitleRole:
        return libraryBoardSubtitle(entry, missing_.contains(entry.id), now());
    case ShortSubtitleRole:
        return missing_.contains(entry.id) ? QStringLiteral("Files missing") : QString();
    case MissingRole:
        return missing_.contains(entry.id);
    case SelectedRole:
        return selected_.contains(entry.id);
    case StarredRole:
        return entry.isStarred;
    case SpaceNameRole:
        return spaceName(entry);
    case LastOpenedRole:
        return libraryLastOpenedText(entry, now());
    default:
        return {};
    }
}

// An id that is not shown gives -1, which callers test with row < 0.
int LibraryBoardsModel::rowOf(const QUuid& id) const { return rows_.value(id, -1); }

QString LibraryBoardsModel::spaceName(const BoardEntry& board) const
{
    // A space whose name is not known yet reads the same as no space: an empty string.
    return board.spaceID ? spaceNames_.value(*board.spaceID) : QString();
}

void LibraryBoardsModel::setBoards(std::vector<BoardEntry> boards)
{
    // A reset makes the views drop hover, press and accessible children, so an equal list must not
    // cause one.
    if (boards == boards_)
        return;
    beginResetModel();
    boards_ = std::move(boards);
    rows_.clear();
    rows_.reserve(static_cast<qsizetype>(boards_.size()));
    // With a duplicate id the first row wins: ids A, B, A give A at 0 and B at 1, and rowOf(A)
    // stays 0.
    for (size_t row = 0; row < boards_.size(); ++row)
        if (!rows_.contains(boards_[row].id))
            rows_.insert(boards_[row].id, static_cast<int>(row));
    endResetModel();
}

void LibraryBoardsModel::setMissing(const QSet<QUuid>& missing)
{
    if (missing == missing_)
        return;
    missing_ = missing;
    // The subtitles are built from the missing set too, so they change along with the flag.
    allRowsChanged({MissingRole, SubtitleRole, ShortSubtitleRole});
}

void LibraryBoardsModel::setSelectedIDs(const QSet<QUuid>& ids)
{
    if (ids == selected_)
        return;
    selected_ = ids;
    allRowsChanged({SelectedRole});
}

void LibraryBoardsModel::setSpaceNames(const QHash<QUuid, QString>& names)
{
    if (names == spaceNames_)
        return;
    spaceNames_ = names;
    allRowsChanged({SpaceNameRole});
}

void LibraryBoardsModel::refreshRelativeDates() { allRowsChanged({SubtitleRole, LastOpenedRole}); }

void LibraryBoardsModel::allRowsChanged(const QList<int>& roles)
{
    // With no boards the last row would be -1 and the range invalid.
    if (!boards_.empty())
        emit dataChanged(index(0), index(rowCount() - 1), roles);
}

} // namespace zuvo
