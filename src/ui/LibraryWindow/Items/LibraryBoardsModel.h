#pragma once
// The boards the pane shows, in display order, as one list model that the
// grid and the list both draw from. It holds copies of the entries and the
// few library facts a tile needs (missing files, selection, space names), so
// drawing and scrolling never reach the store or the bundle folders.
#include "core/Library/BoardEntry.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <functional>
#include <vector>

namespace zuvo {

class LibraryBoardsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        IDRole = Qt::UserRole + 1, // QUuid
        SubtitleRole,              // "Modified …", "Trashed …" or the missing-files hint
        ShortSubtitleRole,         // "Files missing" where the whole hint does not fit, else empty
        MissingRole,               // bool
        SelectedRole,              // bool
        StarredRole,               // bool
        SpaceNameRole,             // the space's name, or "" outside every space
        LastOpenedRole,            // relative date or "Never"
    };

    explicit LibraryBoardsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const std::vector<BoardEntry>& boards() const { return boards_; }
    const BoardEntry& board(int row) const { return boards_[static_cast<size_t>(row)]; }
    // The row of a board, or -1.
    int rowOf(const QUuid& id) const;

    void setBoards(std::vector<BoardEntry> boards);
    void setMissing(const QSet<QUuid>& missing);
    void setSelectedIDs(const QSet<QUuid>& ids);
    void setSpaceNames(const QHash<QUuid, QString>& names);
    bool isMissing(const QUuid& id) const { return missing_.contains(id); }
    bool isSelected(const QUuid& id) const { return selected_.contains(id); }
    QString spaceName(const BoardEntry& board) const;

    // The moment dates are measured from; the current time unless a test sets it.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    QDateTime now() const { return clock_(); }
    // Time has passed: the dates relative to now read anew.
    void refreshRelativeDates();

private:
    void allRowsChanged(const QList<int>& roles);

    std::vector<BoardEntry> boards_;
    QHash<QUuid, int> rows_;
    QSet<QUuid> missing_;
    QSet<QUuid> selected_;
    QHash<QUuid, QString> spaceNames_;
    std::function<QDateTime()> clock_;
};

} // namespace zuvo
