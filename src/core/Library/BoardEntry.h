#pragma once
// One board of the library as everything outside the repository sees it: a
// plain copy of its catalogue row.
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace zuvo {

struct BoardEntry {
    QUuid id; // also the name of the bundle folder in the board root
    QString title;
    QDateTime createdAt;
    QDateTime modifiedAt;
    std::optional<QDateTime> lastOpenedAt; // absent: never opened
    bool isStarred = false;
    std::optional<QDateTime> trashedAt; // absent: not in Trash
    std::optional<QUuid> spaceID;
    std::optional<QUuid> previousSpaceID; // the space a trashed board left
    std::optional<QString> sourceBoardID; // the Miro board a backup came from

    // Trash membership is decided by trashedAt alone, whatever the space.
    bool isTrashed() const { return trashedAt.has_value(); }

    bool operator==(const BoardEntry&) const = default;
};

} // namespace zuvo
